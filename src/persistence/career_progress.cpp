/*
 * Loads and saves the Career record through SerializationManager, both under the same directory
 * and item name, so a load looks where a save puts it.
 */
#include "persistence/career_progress.h"

#include <string>

#include "persistence/serialization_manager.h"
#include "platform/log/log.h"

namespace game {

CareerProgress LoadCareerProgress() {
  CareerProgress progress =
      SerializationManager::LoadRecord<CareerProgress>(kCareerDirectory, kCareerProgressItem).value_or(CareerProgress{});
  if (progress.daysPlayed < 0) {
    platform::log::Warn("the Career's day count " + std::to_string(progress.daysPlayed) + " is below 0 (" +
                        SerializationManager::FilePath(kCareerDirectory, kCareerProgressItem).string() + "); using 0");
    // Only the returned copy changes: a stored -3 comes back as 0, and nothing is written here.
    progress.daysPlayed = 0;
  }
  return progress;
}

bool SaveCareerProgress(const CareerProgress& progress) {
  // The count goes out as given; the floor of 0 is applied on load.
  return SerializationManager::Save(kCareerDirectory, kCareerProgressItem, progress);
}

}  // namespace game
