#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

class RestaurantManager;

// The five kinds of rewarded renovation shortcut.
enum class RvKind { walls, floors, ceilings, trash, stains };

// A shortcut trigger volume. All start hidden; the restaurant shows the one nearest the player
// after every few finished objects of the kind. Walking in opens the kind's panel; a video watched
// to the end finishes at most a fifth of the kind's job.
class RvRequest : public platform::Component {
 public:
  void OnEnable() override;
  void OnTriggerEnter(platform::Collider* other) override;

  // The panel's video button.
  void OnWatchedPressed();
  virtual void ShowRewardedVideoAd();
  void OnSuccessRV(const std::string& _msg);
  void OnRVFailure(const std::string& _msg);

  virtual RvKind kind() const = 0;

  // The smallest whole number not below n x 0.2, the product taken in single precision.
  static std::int32_t TwentyPercentOf(std::int32_t n);

 private:
  void DoShortcutJob(RestaurantManager& restaurant);
  bool hiddenOnce_ = false;
};

class WallRvRequest : public RvRequest {
 public:
  RvKind kind() const override { return RvKind::walls; }
};
class FloorRvRequest : public RvRequest {
 public:
  RvKind kind() const override { return RvKind::floors; }
};
class CeillingRvRequest : public RvRequest {
 public:
  RvKind kind() const override { return RvKind::ceilings; }
};
class TrashRvRequest : public RvRequest {
 public:
  RvKind kind() const override { return RvKind::trash; }
};
class StainsRvRequest : public RvRequest {
 public:
  RvKind kind() const override { return RvKind::stains; }
  // Logs the click and closes the panels itself before asking for the video; same order, same effect.
  void ShowRewardedVideoAd() override;
};

// The shortcut triggers and the panels.
void RegisterRvShortcutComponents(platform::ComponentRegistry& registry);

}  // namespace game
