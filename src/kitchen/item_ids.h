#pragma once

namespace game {

// The kitchen's item ids. They also key the grocery stock and the shelf templates.
inline constexpr int kBunId = 1;
inline constexpr int kPotatoId = 2;
inline constexpr int kOnionId = 3;
inline constexpr int kTomatoId = 4;
inline constexpr int kPattyId = 5;
inline constexpr int kCheeseId = 6;

}  // namespace game
