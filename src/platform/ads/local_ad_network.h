#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace platform::ads {

enum class Network { Direct = 0, Mediation = 1 };
const char* NetworkName(Network network);

// What the local network does with a load of one ad kind.
enum class FillBehaviour {
  Fill,      // the advert loads and shows
  NoFill,    // the load fails with "no fill"
  FailLoad,  // the load fails with an internal error
  FailShow,  // the advert loads, but showing it fails
  SlowLoad,  // the advert loads after slowLoadSeconds instead of loadSeconds
};
// "fill", "no-fill", "fail-load", "fail-show", "slow"
std::optional<FillBehaviour> ParseFillBehaviour(std::string_view text);

// How consent is settled: the form asks the player (and the answer is remembered in the settings
// store), or the run says the answer.
enum class ConsentScript { Ask, Granted, Declined, NotRequired };

// How the local network behaves. Built from the defaults, then ads.json's "network" entry, then
// the command line (SetCommandLineScript); tests change it directly.
struct NetworkScript {
  std::array<std::array<FillBehaviour, kAdKindCount>, 2> fill{};  // [network][kind], all Fill
  float initSeconds = 0.5f;       // until an SDK reports itself initialised
  float loadSeconds = 1.0f;       // until a load completes
  float slowLoadSeconds = 30.0f;  // the same, for SlowLoad
  float advertSeconds = 5.0f;     // how long a test advert runs (a rewarded one pays at its end)
  float rewardDelaySeconds = 0.0f;  // > 0: the reward of a watched advert comes this long after it closes
  bool autoClose = false;         // a watched advert closes itself (runs without a player)
  ConsentScript consent = ConsentScript::Ask;

  FillBehaviour For(Network network, AdKind kind) const {
    return fill[static_cast<std::size_t>(network)][static_cast<std::size_t>(kind)];
  }
  void Set(Network network, AdKind kind, FillBehaviour behaviour) {
    fill[static_cast<std::size_t>(network)][static_cast<std::size_t>(kind)] = behaviour;
  }
  void Set(Network network, FillBehaviour behaviour) {
    for (auto& b : fill[static_cast<std::size_t>(network)]) b = behaviour;
  }
  void SetAll(FillBehaviour behaviour) {
    Set(Network::Direct, behaviour);
    Set(Network::Mediation, behaviour);
  }

  // Applies a script text: items separated by commas,
  //   MODE                      every kind of both networks (fill, no-fill, fail-load, fail-show, slow)
  //   direct=MODE, mediation=MODE, direct.rewarded=MODE, mediation.interstitial=MODE, ...
  //                             (kinds: interstitial, rewarded, rewarded-interstitial, banner, mrec)
  //   consent=ask|granted|declined|not-required
  //   load=S, slow-load=S, init=S, advert=S, reward-delay=S     seconds, 0 or more
  //   auto-close, auto-close=0|1
  // Returns the first problem found (the items before it are applied), or none.
  std::optional<std::string> Apply(std::string_view text);
};

// The script given on the command line, applied over ads.json by every network created after.
// Returns the problem with the text, or none; a faulty text is not kept.
std::optional<std::string> SetCommandLineScript(std::string text);
const std::string& CommandLineScript();

// The settings store key of the remembered consent answer: 1 agreed, 0 declined.
inline constexpr const char* kConsentSettingKey = "AdsConsent";

// An ad network of our own that serves the direct network, the mediation network and the consent
// facility on this platform. Loads complete after a short delay; a shown advert is a full-screen
// widget overlay ("Test Advert") with a countdown and a close button ("Close Advert"); a rewarded
// advert pays only when it has run to its end. Every SDK event is reported on the main loop, before
// the frame tick of a later frame.
class LocalAdNetwork : public WorldService {
 public:
  explicit LocalAdNetwork(World& world);
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  // The world's network, created on first use.
  static LocalAdNetwork& Of(World& world);

  NetworkScript& script() { return script_; }
  DirectAdSdk& direct();
  MediationAdSdk& mediation();
  ConsentInformation& consent();

  // --- What happened, for tests and the headless runner ---
  struct LoadRecord {
    Network network;
    AdKind kind;
    std::string adUnitId;
    double time;  // unscaled seconds
  };
  struct ShowRecord {
    Network network;
    AdKind kind;
    std::string adUnitId;
    bool watchedToEnd = false;
  };
  const std::vector<LoadRecord>& loads() const { return loads_; }
  std::vector<LoadRecord> LoadsOf(Network network, AdKind kind) const;
  const std::vector<ShowRecord>& shows() const { return shows_; }
  int ShowCount(Network network, AdKind kind) const;
  int ShowCount(AdKind kind) const;

  bool advertShowing() const { return showing_.has_value(); }
  // Closes the advert on screen, as its close button does.
  void CloseAdvert();
  bool consentFormShowing() const { return static_cast<bool>(consentForm_); }
  // Answers the consent form, as its buttons do.
  void AnswerConsent(bool agreed);
  bool bannerShowing(Network network, AdKind kind) const;

  void BeforeUpdate() override;

 private:
  class Direct;
  class Mediation;
  class ConsentFacility;
  class LocalFullScreenAd;
  class LocalBanner;
  friend class Direct;
  friend class Mediation;
  friend class ConsentFacility;
  friend class LocalFullScreenAd;
  friend class LocalBanner;

  struct Showing {
    Network network = Network::Direct;
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    std::shared_ptr<LocalFullScreenAd> directAd;  // direct network only
    std::function<void(const DirectReward&)> onReward;
    double elapsed = 0.0;
    bool earned = false;
    std::size_t record = 0;
    ObjectRef<SceneObject> overlay;
    ObjectRef<Text> countdown;
  };
  struct Pending {
    double due;
    std::uint64_t sequence;
    std::function<void()> call;
  };

  // Runs `call` on the main loop after `delaySeconds` (unscaled), never within the current call.
  void Post(float delaySeconds, std::function<void()> call);
  double now() const;
  // Schedules the outcome of a load; `done` hears whether an advert came and the error if not.
  void ScheduleLoad(Network network, AdKind kind, const std::string& adUnitId,
                    std::function<void(std::optional<ErrorInfo>)> done);
  // Puts an advert on screen; false (with the reason) when it cannot be shown.
  std::optional<std::string> BeginShow(Network network, AdKind kind, const std::string& adUnitId,
                                       std::shared_ptr<LocalFullScreenAd> directAd,
                                       std::function<void(const DirectReward&)> onReward);
  void DeliverReward(const Showing& showing);
  void UpdateCountdown();
  SceneObject* MakeOverlay(const std::string& name, int sortingOrder);
  SceneObject* MakeButton(SceneObject* parent, const std::string& name, const std::string& label,
                          glm::vec2 position, glm::vec2 size, std::function<void()> onClick);
  SceneObject* MakeText(SceneObject* parent, const std::string& name, const std::string& value, glm::vec2 position,
                        glm::vec2 size, int fontSize);
  void ShowConsentForm();
  void SetAdView(Network network, AdKind kind, const std::string& adUnitId, bool shown, AdPosition position);

  World& world_;
  NetworkScript script_;
  std::unique_ptr<Direct> direct_;
  std::unique_ptr<Mediation> mediation_;
  std::unique_ptr<ConsentFacility> consent_;
  std::vector<Pending> pending_;
  std::uint64_t nextSequence_ = 0;
  std::vector<LoadRecord> loads_;
  std::vector<ShowRecord> shows_;
  std::optional<Showing> showing_;
  ObjectRef<SceneObject> consentForm_;
  std::map<std::pair<int, int>, ObjectRef<SceneObject>> adViews_;  // [network, kind] -> banner strip
};

}  // namespace platform::ads
