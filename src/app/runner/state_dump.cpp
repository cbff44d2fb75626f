#include "runner/state_dump.h"

#include <optional>
#include <string_view>

#include <algorithm>

#include "ads/ads_mediation_manager.h"
#include "ads/direct_ads_controller.h"
#include "ads/mediation_ads_controller.h"
#include "core/career.h"
#include "core/game_controller.h"
#include "core/player_state.h"
#include "core/sound_controller.h"
#include "persistence/player_data.h"
#include "platform/ads/consent_controller.h"
#include "platform/ads/local_ad_network.h"
#include "platform/harness/harness.h"
#include "platform/input/first_person_controller.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "runner/service_state.h"
#include "ui/game_options.h"
#include "ui/ui_controller.h"

namespace runner {
namespace {

using Json = nlohmann::json;

// The kitchen item ids that key the grocery stock.
constexpr int kGroceryIds[] = {1, 2, 3, 4, 5, 6};

Json Ids(const std::optional<game::RestaurantPlacedItems>& list) {
  // A missing list gives null and an empty one gives [], a difference that Occupied below does not
  // make. Entries are copied slot by slot, negative ones included, so position i in the output is
  // slot i.
  if (!list) return nullptr;
  Json out = Json::array();
  for (std::size_t i = 0; i < list->itemIds.size(); ++i) out.push_back(list->itemIds[i]);
  return out;
}

// Slot indexes that hold something.
Json Occupied(const std::optional<game::RestaurantPlacedItems>& list) {
  Json out = Json::array();
  if (!list) return out;
  // A negative id counts as an empty slot: ids {4, -1, 7} give [0, 2].
  for (std::size_t i = 0; i < list->itemIds.size(); ++i)
    if (list->itemIds[i] >= 0) out.push_back(static_cast<int>(i));
  return out;
}

Json TextOr(platform::Harness& harness, std::string_view path, bool shownOnly) {
  // With shownOnly, a path that is not shown gives "" without its text being read, so text left
  // over in a hidden label stays out of the dump. Null is kept for a read that yields nothing.
  if (shownOnly && !harness.IsShown(path)) return "";
  const auto text = harness.ReadText(path);
  return text ? Json(*text) : Json(nullptr);
}

template <class Surface>
int Finished(const std::vector<platform::ObjectRef<Surface>>& surfaces) {
  int n = 0;
  // The conditional operator binds more loosely than &&, so the whole test decides between 1 and
  // 0, and an empty reference adds 0 without being dereferenced.
  for (const auto& s : surfaces) n += s && s->isPaintApplied ? 1 : 0;
  return n;
}

// Only direct children are counted. A null container gives 0, so callers may pass a raw pointer
// unchecked.
int ShownChildren(const platform::SceneObject* container) {
  if (!container) return 0;
  int n = 0;
  for (int i = 0; i < container->childCount(); ++i) n += container->GetChild(i)->activeSelf() ? 1 : 0;
  return n;
}

// The settings as the game reads them (a stored value out of range reads as the nearest allowed
// one), by their keys in settings.json. AdsConsent is null until the consent form is answered.
Json SettingsState() {
  using game::GameOptions;
  using game::SoundController;
  using game::UIController;
  platform::storage::Settings& store = platform::storage::Settings::Shared();
  return {
      {SoundController::kSoundKey, store.GetInt(SoundController::kSoundKey, 1) == 1 ? 1 : 0},
      {UIController::kSensitivityKey,
       std::clamp(store.GetInt(UIController::kSensitivityKey, UIController::kDefaultSensitivity),
                  UIController::kMinSensitivity, UIController::kMaxSensitivity)},
      {SoundController::kMusicVolumeKey, SoundController::StoredVolume(SoundController::kMusicVolumeKey)},
      {SoundController::kEffectsVolumeKey, SoundController::StoredVolume(SoundController::kEffectsVolumeKey)},
      {GameOptions::kInvertLookKey, GameOptions::StoredInvertLook()},
      {GameOptions::kFloatingJoystickKey, GameOptions::StoredFloatingJoystick()},
      {GameOptions::kDeadZoneKey, GameOptions::StoredDeadZone()},
      {GameOptions::kLeftHandedKey, GameOptions::StoredLeftHanded()},
      {GameOptions::kButtonScaleKey, GameOptions::StoredButtonScale()},
      {GameOptions::kFrameRateCapKey, GameOptions::StoredFrameRateCap()},
      {game::AdsMediationManager::kRemoveAdsKey, store.GetInt(game::AdsMediationManager::kRemoveAdsKey, 0) == 1 ? 1 : 0},
      {platform::ads::kConsentSettingKey, store.HasKey(platform::ads::kConsentSettingKey)
                                              ? Json(store.GetInt(platform::ads::kConsentSettingKey, 0))
                                              : Json(nullptr)},
      {"Tutorial", store.GetInt("Tutorial", 0)},
      {game::career::kGameModeKey, static_cast<int>(game::career::StoredMode())},
  };
}

// The front end of advertising, its two networks and what is on screen; null before the ads
// object exists. Read without side effects: the network is only asked once the front end has
// created it.
Json AdNetworkState(platform::World& world) {
  const game::AdsMediationManager* manager = game::AdsMediationManager::instance.get();
  platform::ads::LocalAdNetwork* network = world.GetService<platform::ads::LocalAdNetwork>();
  if (!manager || !network) return nullptr;
  const platform::ads::ConsentController* consent = manager->consentController.get();
  const game::DirectAdsController* direct = manager->directAds.get();
  const game::MediationAdsController* mediation = manager->mediationAds.get();
  using platform::ads::AdKind;
  return {
      {"canRequestAds", consent && consent->CanRequestAds()},
      {"consentFormShowing", network->consentFormShowing()},
      {"adsRemoved", manager->isAdsRemoved},
      {"interstitialDelay", manager->interAdDelayTimer},
      {"direct",
       direct ? Json{{"initialized", direct->isInitialized},
                     {"interstitialReady", direct->IsInterstitialLoaded()},
                     {"rewardedReady", direct->CanShowRewaredVideo()}}
              : Json(nullptr)},
      {"mediation",
       mediation ? Json{{"initialized", mediation->isInitialized},
                        {"interstitialReady", mediation->IsInterstitialLoaded()},
                        {"rewardedReady", mediation->CanShowRewardedVideo()}}
                 : Json(nullptr)},
      {"advertShowing", network->advertShowing()},
      {"interstitialsShown", network->ShowCount(AdKind::Interstitial)},
      {"rewardedShown", network->ShowCount(AdKind::Rewarded)},
  };
}

}  // namespace

Json StateJson(platform::Harness& harness, const RunInfo& info) {
  platform::World& world = harness.world();
  Json s;
  s["seed"] = info.seed;
  s["frames"] = info.frames;
  s["gameTime"] = world.time();
  s["scene"] = world.activeSceneName();

  game::PlayerData* player = game::PlayerData::instance.get();
  s["cash"] = player ? Json(player->GetPlayerCash()) : Json(nullptr);
  s["level"] = player ? Json(player->GetPlayerLevel()) : Json(nullptr);

  game::PlayerController* hands = game::PlayerController::instance.get();
  s["hand"] = hands ? Json(std::string(game::PlayerStateName(hands->playerState))) : Json(nullptr);
  game::GameController* controller = game::GameController::instance.get();
  const platform::SceneObject* held = controller ? controller->GetCurrentPickedItem() : nullptr;
  s["held"] = held ? Json(held->name()) : Json(nullptr);

  // Where the player stands (the feet) and looks (degrees; a negative pitch looks up).
  const platform::FirstPersonController* body = platform::FirstPersonController::instance();
  if (body) {
    const glm::vec3 feet = body->object()->position();
    s["player"] = {{"position", {feet.x, feet.y, feet.z}}, {"yaw", body->yaw()}, {"pitch", body->pitch()}};
  } else {
    s["player"] = nullptr;
  }

  s["steps"] = TextOr(harness, "HUD/Steps Panel/Steps Text", false);
  s["instruction"] = TextOr(harness, "HUD/Instruction Line", true);
  s["hover"] = TextOr(harness, "HUD/Hover Label", true);

  game::RestaurantManager* r = game::ActiveRestaurant();
  Json tasks = Json::array();
  Json current = nullptr;
  if (r && r->taskManager) {
    for (const game::Task& t : r->taskManager->restaurantTasks)
      tasks.push_back({{"description", t.taskDescription},
                       {"count", t.taskObjectCount},
                       {"total", t.totalTaskObjects},
                       {"completed", t.isCompleted}});
    current = r->taskManager->currentTaskIndex;
  }
  s["tasks"] = std::move(tasks);
  s["currentTask"] = current;

  Json stock = Json::object();
  if (r && r->restaurantData.restaurantProps)
    for (int id : kGroceryIds) stock[std::to_string(id)] = r->GetGroceryItemValue(id);
  s["stock"] = std::move(stock);

  if (r) {
    const game::Restaurant& d = r->restaurantData;
    s["placed"] = {{"tables", Ids(d.placedItemIndexes)},
                   {"tableSlots", Occupied(d.placedItemIndexes)},
                   {"kitchen", Ids(d.placedKitchenEquipments)},
                   {"kitchenSlots", Occupied(d.placedKitchenEquipments)}};
    s["surfaces"] = {{"walls", Ids(d.wallIndexes)},          {"floors", Ids(d.floorIndexes)},
                     {"ceilings", Ids(d.ceilingIndexes)},    {"wallsFinished", Finished(d.walls)},
                     {"floorsFinished", Finished(d.floors)}, {"ceilingsFinished", Finished(d.ceilings)}};
    const bool props = d.restaurantProps.has_value();
    s["trash"] = {{"removed", props ? Json(d.restaurantProps->trashCleanCount) : Json(nullptr)},
                  {"lying", ShownChildren(d.trashObjectsPrefab.get())}};
    s["stains"] = {{"washed", props ? Json(d.restaurantProps->stainsCleanCount) : Json(nullptr)},
                   {"showing", ShownChildren(d.wallStainsPrefab.get())}};
  } else {
    s["placed"] = nullptr;
    s["surfaces"] = nullptr;
    s["trash"] = nullptr;
    s["stains"] = nullptr;
  }
  AddServiceState(world, s);

  // The interstitial timer of the gameplay scene and the HUD's countdown before the advert.
  s["adTimer"] = controller ? Json(controller->adTimer) : Json(nullptr);
  s["adShowTime"] = controller ? Json(controller->adShowTime) : Json(nullptr);
  const game::UIController* hud = game::UIController::instance.get();
  s["adCountdown"] = hud ? Json(std::max(hud->val, 0)) : Json(nullptr);
  s["adNetwork"] = AdNetworkState(world);
  s["settings"] = SettingsState();
  s["customersServed"] = info.customersPaid;
  return s;
}

bool WriteStateJson(const Json& state, const std::filesystem::path& file, std::string& error) {
  // The added newline ends the last line of the indented text. The error string is written only on
  // failure, so callers must go by the return value.
  if (!platform::storage::WriteFileAtomically(file, state.dump(2) + "\n")) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace runner
