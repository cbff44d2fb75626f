#pragma once

#include <filesystem>

namespace desktop {

// Renders the pictures of what the store sells and of the dishes from their own looks: each
// furniture, kitchen equipment and grocery record's template, and each dish's plate with its
// finished dish, framed in a three-quarter view on a transparent background, written as
// `<folder>/<picture name>.png` (the names the store records and the menu give). The finishes'
// swatches and the interface's glyphs are drawn by tools/sprites instead. Needs a window: a
// display, or SDL's offscreen driver, which it picks itself when there is no display. Returns the
// process exit code (0 done, 1 failed).
int BakeIcons(const std::filesystem::path& folder, int size);

}  // namespace desktop
