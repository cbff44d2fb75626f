/*
 * Passes frame-end, pause and focus callbacks on to SerializationManager's static functions; the
 * service keeps no state of its own.
 */
#include "persistence/save_service.h"

#include "persistence/serialization_manager.h"
#include "platform/log/log.h"

namespace game {
namespace {

// Waits up to FlushSaves' default of 3000 ms, so the calling thread can stall that long before the
// warning.
void FlushOrWarn() {
  if (!SerializationManager::FlushSaves()) {
    platform::log::Warn("the saves could not all be written in time; the writer goes on trying");
  }
}

}  // namespace

SaveService::~SaveService() { SerializationManager::CommitSaves(); }

void SaveService::LateStep() { SerializationManager::CommitSaves(); }

void SaveService::AfterApplicationPause(bool paused) {
  if (paused) FlushOrWarn();
}

void SaveService::AfterApplicationFocus(bool focused) {
  if (!focused) FlushOrWarn();
}

SaveService& EnsureSaveService(platform::World& world) { return world.EnsureService<SaveService>(); }

}  // namespace game
