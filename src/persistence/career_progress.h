#pragma once

#include "persistence/saved_records.h"

namespace game {

// Where the Career mode keeps its day count: Career/CareerProgress.meta. Classic never touches it.
inline constexpr const char* kCareerDirectory = "Career";
inline constexpr const char* kCareerProgressItem = "CareerProgress";

// The saved progress, or a fresh one (no day played yet) when the file is missing or damaged (a
// damaged file is kept aside, as every save file is). A count below zero, which no play leaves,
// is read as 0.
CareerProgress LoadCareerProgress();
// Stages the file with the save writer; false when it could not be encoded or must not be
// written over (see SerializationManager::Load).
bool SaveCareerProgress(const CareerProgress& progress);

}  // namespace game
