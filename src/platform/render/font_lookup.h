#pragma once

#include <filesystem>
#include <string>

namespace platform::render {

// The widgets' font file: what fontconfig matches for DejaVu Sans (a TrueType or OpenType file, so
// that the font atlas can read it), else the packaged DejaVu Sans at its Debian path
// (fonts-dejavu-core). Empty when neither is there; `tried` then says what was looked for.
std::filesystem::path FindUiFont(std::string& tried);

}  // namespace platform::render
