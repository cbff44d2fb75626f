/*
 * Trades a rewarded video for a share of renovation work. A trigger volume opens its kind's panel
 * when the player enters; the panel's button goes through OnWatchedPressed to ShowRewardedVideoAd,
 * and the outcome returns to OnSuccessRV or OnRVFailure. Success runs DoShortcutJob on the active
 * restaurant, while both outcomes put the kind's triggers away and restart the ad timer. The value
 * of kind() selects the panel, the event name, the trigger list and the work, so a new kind needs
 * a case in each of those switches.
 */
#include "renovation/rv_request.h"

#include <cmath>
#include <span>
#include <vector>

#include "ads/ads_mediation_manager.h"
#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/hud.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "renovation/rv_panels.h"

namespace game {
namespace {

using Triggers = std::span<const platform::ObjectRef<platform::SceneObject>>;

const char* SuccessEvent(RvKind kind) {
  switch (kind) {
    case RvKind::walls: return "RvGranted_wallPaint";
    case RvKind::floors: return "RvGranted_floorPaint";
    case RvKind::ceilings: return "RvGranted_ceilPaint";
    case RvKind::trash: return "RvGranted_trashRemove";
    case RvKind::stains: return "RvGranted_stainRemove";
  }
  // Reached only by a value outside the five enumerators, since each case returns.
  return "";
}

// The span is a view of the restaurant's own list, not a copy, so it must be used before that list
// is resized or the restaurant goes away.
Triggers TriggersOf(const Restaurant& r, RvKind kind) {
  switch (kind) {
    case RvKind::walls: return r.wallRvTrigger;
    case RvKind::floors: return r.floorRvTriggers;
    case RvKind::ceilings: return r.ceillingRvTrigger;
    case RvKind::trash: return r.trashRvTriggers;
    case RvKind::stains: return r.wallStainsRvTrigger;
  }
  return {};
}

// The live container of trash or stains; before start-up has instantiated it the field holds the
// template, which counts as nothing.
platform::SceneObject* Container(const platform::ObjectRef<platform::SceneObject>& field) {
  return field && !field->isTemplate() ? field.get() : nullptr;
}

// Finishing a surface goes through its ordinary interaction: it takes the finish selected for the
// tool in hand, is counted, advances its task and is recorded for saving, and does nothing unless
// the kind's tool is in hand.
template <class Surface>
void FinishSurfaces(const std::vector<platform::ObjectRef<Surface>>& surfaces, std::int32_t k) {
  // The unfinished surfaces are gathered before any is worked on, because OnIntract sets
  // isPaintApplied and so changes what this test would find.
  std::vector<Surface*> unfinished;
  for (const auto& s : surfaces)
    if (s && !s->isPaintApplied) unfinished.push_back(s.get());
  // Stops at whichever is smaller, the quota or the number left: with k = 4 and 3 unfinished
  // surfaces, 3 are tried.
  for (std::int32_t i = 0; i < k && i < static_cast<std::int32_t>(unfinished.size()); ++i)
    unfinished[static_cast<std::size_t>(i)]->OnIntract();
}

// The shown children of a container, in child order.
std::vector<platform::SceneObject*> ShownChildren(platform::SceneObject* container) {
  std::vector<platform::SceneObject*> shown;
  // A missing container gives an empty list, so the loops in DoShortcutJob simply do nothing.
  if (!container) return shown;
  for (int c = 0; c < container->childCount(); ++c)
    if (platform::SceneObject* child = container->GetChild(c); child && child->activeSelf()) shown.push_back(child);
  return shown;
}

}  // namespace

std::int32_t RvRequest::TwentyPercentOf(std::int32_t n) {
  // The product must be rounded to float before the ceiling is taken. 5 x 0.2f rounds to exactly 1
  // and gives 1, while the same constant multiplied in double lands just above 1 and would give 2.
  // For 11 the product is about 2.2 and the result 3; for 0 it is 0.
  const float product = static_cast<float>(n) * 0.2f;
  return static_cast<std::int32_t>(std::ceil(product));
}

void RvRequest::OnEnable() {
  // Every trigger volume starts hidden; the restaurant shows one when it makes an offer.
  if (hiddenOnce_) return;
  hiddenOnce_ = true;
  object()->SetActive(false);
}

void RvRequest::OnTriggerEnter(platform::Collider* other) {
  // Only a collider on an object tagged Player opens an offer; anything else passing through is
  // ignored.
  if (!other || !other->object() || !other->object()->CompareTag("Player")) return;
  ShortcutPanels* panels = ShortcutPanels::instance.get();
  if (!panels) {
    platform::log::Warn(object()->name() + ": no shortcut panels in the scene; the offer cannot be opened");
    return;
  }
  // Each call hands over this volume's own object, from which the panel takes the RvRequest its
  // button will call.
  switch (kind()) {
    case RvKind::walls: panels->OpenWallRvPanel(object()); break;
    case RvKind::floors: panels->OpenFloorRVPanel(object()); break;
    case RvKind::ceilings: panels->OpenCeillingRvPanel(object()); break;
    case RvKind::trash: panels->OpenTrashRvPanel(object()); break;
    case RvKind::stains: panels->OpenStainsRvPanel(object()); break;
  }
}

void RvRequest::OnWatchedPressed() {
  // The stains kind logs its click and closes the panels in its own ShowRewardedVideoAd, so doing
  // it here too would log one press twice.
  if (kind() != RvKind::stains) {
    GameManager::CallAnalyticsEvent("RvBtn_click_" + object()->name());
    if (ShortcutPanels::instance) ShortcutPanels::instance->CloseRVPanels();
  }
  ShowRewardedVideoAd();
}

void RvRequest::ShowRewardedVideoAd() {
  if (!AdsMediationManager::instance) {
    platform::log::Warn(object()->name() + ": no ad front end; the shortcut video cannot be shown");
    return;
  }
  AdsMediationManager::instance->ShowRewardedVideo(BindResponse(this, &RvRequest::OnSuccessRV),
                                                   BindResponse(this, &RvRequest::OnRVFailure));
}

void StainsRvRequest::ShowRewardedVideoAd() {
  GameManager::CallAnalyticsEvent("RvBtn_click_" + object()->name());
  if (ShortcutPanels::instance) ShortcutPanels::instance->CloseRVPanels();
  // The qualified name calls the base version directly; an unqualified call would come back to
  // this override without end.
  RvRequest::ShowRewardedVideoAd();
}

// Does up to a fifth of the kind's job and then refreshes that kind's percentage. The fifth is
// taken from the whole job and not from what is left: of 20 surfaces with 3 unfinished, the quota
// is 4 and those 3 are attempted. The percentage comes last because it has to follow the finished
// work.
void RvRequest::DoShortcutJob(RestaurantManager& r) {
  Restaurant& data = r.restaurantData;
  switch (kind()) {
    case RvKind::walls:
      FinishSurfaces(data.walls, TwentyPercentOf(data.wallCount()));
      r.wallPercentage = static_cast<float>(r.Calculate5PercentOfWall());
      break;
    case RvKind::floors:
      FinishSurfaces(data.floors, TwentyPercentOf(data.floorCount()));
      r.floorPercentage = static_cast<float>(r.Calculate5PercentOfFloor());
      break;
    case RvKind::ceilings:
      FinishSurfaces(data.ceilings, TwentyPercentOf(data.ceilingCount()));
      r.ceillingPercentage = static_cast<float>(r.Calculate5PercentOfCeilling());
      break;
    case RvKind::trash: {
      platform::SceneObject* container = Container(data.trashObjectsPrefab);
      // childCount includes hidden children, so pieces already cleared but still in the container
      // count towards the quota, while only shown ones are removed.
      const std::int32_t k = TwentyPercentOf(container ? container->childCount() : 0);
      const std::vector<platform::SceneObject*> shown = ShownChildren(container);
      const platform::ObjectRef<RestaurantManager> alive(&r);
      for (std::int32_t i = 0; i < k && i < static_cast<std::int32_t>(shown.size()) && alive; ++i) {
        platform::SceneObject* trash = shown[static_cast<std::size_t>(i)];
        // The list was taken before the loop, so a piece hidden since then is passed over and not
        // reported as removed a second time. It still uses up one turn of the quota.
        if (!trash->activeSelf()) continue;
        trash->SetActive(false);
        r.OnRemoveTrash();
      }
      r.trashPercentage = static_cast<float>(r.Calculate5PercentOfActiveTrash());
      break;
    }
    case RvKind::stains: {
      platform::SceneObject* container = Container(data.wallStainsPrefab);
      const std::int32_t k = TwentyPercentOf(container ? container->childCount() : 0);
      const std::vector<platform::SceneObject*> shown = ShownChildren(container);
      for (std::int32_t i = 0; i < k && i < static_cast<std::int32_t>(shown.size()); ++i) {
        // Each stain is hidden first and then reported, one OnRemoveStain per stain, so the
        // restaurant's tally moves as it does when a stain is cleaned by hand.
        shown[static_cast<std::size_t>(i)]->SetActive(false);
        r.OnRemoveStain();
      }
      r.stainsPercentage = static_cast<float>(r.Calculate5PercentOfActiveStains());
      break;
    }
  }
}

void RvRequest::OnSuccessRV(const std::string& _msg) {
  platform::log::Diag("Rewarded ad successfully shown: " + _msg);
  // Logged before the restaurant is looked up, so a completed video is counted even when there is
  // no restaurant to work on.
  GameManager::CallAnalyticsEvent(SuccessEvent(kind()));
  if (RestaurantManager* r = ActiveRestaurant()) {
    DoShortcutJob(*r);
    // The triggers are put away only after the job is done, so any that the job itself caused to
    // be shown are included.
    RestaurantManager::DisableAllGameObjects(TriggersOf(r->restaurantData, kind()));
  }
  // This stands outside the restaurant check, so a ceiling trigger hides itself even when no
  // restaurant is active.
  if (kind() == RvKind::ceilings) object()->SetActive(false);
  if (GameController::instance) GameController::instance->adTimer = 0.0f;
  if (PlayerController::instance) PlayerController::instance->PointerUp();
}

// No work is done on failure, but the kind's triggers are still put away and the ad timer restarts
// as after a success. The player gets a message in place of the reward.
void RvRequest::OnRVFailure(const std::string& _msg) {
  platform::log::Diag("Failed to show rewarded ad: " + _msg);
  GameManager::CallAnalyticsEvent("Rv_GrantedFail_" + object()->name());
  if (RestaurantManager* r = ActiveRestaurant())
    RestaurantManager::DisableAllGameObjects(TriggersOf(r->restaurantData, kind()));
  if (GameController::instance) GameController::instance->adTimer = 0.0f;
  if (Hud::instance) Hud::instance->DisplayInstructions("Ad not available");
}

// Makes the triggers and panels known to the registry by name. All five kinds bind the same base
// method; the virtual kind() and ShowRewardedVideoAd give each its own behaviour. The strings are
// separate from the C++ names, so renaming a member does not change them.
void RegisterRvShortcutComponents(platform::ComponentRegistry& registry) {
  registry.Register<WallRvRequest>("WallRvRequest").Method("OnWatchedPressed", &RvRequest::OnWatchedPressed);
  registry.Register<FloorRvRequest>("FloorRvRequest").Method("OnWatchedPressed", &RvRequest::OnWatchedPressed);
  registry.Register<CeillingRvRequest>("CeillingRvRequest").Method("OnWatchedPressed", &RvRequest::OnWatchedPressed);
  registry.Register<TrashRvRequest>("TrashRvRequest").Method("OnWatchedPressed", &RvRequest::OnWatchedPressed);
  registry.Register<StainsRvRequest>("StainsRvRequest").Method("OnWatchedPressed", &RvRequest::OnWatchedPressed);
  registry.Register<ShortcutPanels>("ShortcutPanels")
      .Field("wallRvPanel", &ShortcutPanels::wallRvPanel)
      .Field("floorRvPanel", &ShortcutPanels::floorRvPanel)
      .Field("ceillingRvPanel", &ShortcutPanels::ceillingRvPanel)
      .Field("trashRvPanel", &ShortcutPanels::trashRvPanel)
      .Field("stainsRvPanel", &ShortcutPanels::stainsRvPanel)
      .Method("CloseRVPanels", &ShortcutPanels::CloseRVPanels);
}

}  // namespace game
