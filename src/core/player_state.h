#pragma once

#include <array>
#include <string_view>

namespace game {

// What the player holds in hand. The values index the tool table and the tool panel's buttons,
// and the names are the hands' animator states.
enum class PlayerState {
  EmptyHand = 0,
  waterShower = 1,
  Dustbin = 2,
  WallBrush = 3,
  FloorHammer = 4,
  CeilingBrushRod = 5,
};

inline constexpr std::array<std::string_view, 6> kPlayerStateNames{
    "EmptyHand", "waterShower", "Dustbin", "WallBrush", "FloorHammer", "CeilingBrushRod"};

// The state's name, or "" for a value outside the enumeration.
constexpr std::string_view PlayerStateName(PlayerState state) {
  const auto index = static_cast<std::size_t>(state);
  return index < kPlayerStateNames.size() ? kPlayerStateNames[index] : std::string_view{};
}

}  // namespace game
