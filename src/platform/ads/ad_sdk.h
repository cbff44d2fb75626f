#pragma once

// The interfaces of the two ad SDKs the game talks to, and of the consent facility that goes with
// the direct network. On this platform all three are served by the local ad network
// (local_ad_network.h); game code reaches them through DirectSdk(), MediationSdk() and Consent().

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/fields.h"

namespace platform {
class World;
}

namespace platform::ads {

enum class AdKind { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2, Banner = 3, MediumRectangle = 4 };
inline constexpr std::size_t kAdKindCount = 5;
const char* AdKindName(AdKind kind);

// A list of handlers for one SDK event. Handlers may subscribe or unsubscribe while the event is
// raised; the change applies from the next raise.
template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Subscribe(Handler handler) {
    const Token token = ++next_;
    handlers_.push_back({token, std::make_shared<Handler>(std::move(handler))});
    return token;
  }
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  void Raise(Args... args) const {
    const auto now = handlers_;
    for (const auto& e : now)
      if (*e.handler) (*e.handler)(args...);
  }
  std::size_t size() const { return handlers_.size(); }

 private:
  struct Entry {
    Token token;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> handlers_;
  Token next_ = 0;
};

// --- The direct ad network -------------------------------------------------------------------

struct AdError {
  int code = 0;
  std::string message;
};

// A request carries nothing the game sets; every load uses a default one.
struct AdRequest {};
struct RequestConfiguration {};

struct DirectReward {
  std::string type;
  double amount = 0.0;
};

// Revenue of one impression, in millionths of the currency.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

// A loaded interstitial or rewarded ad. It can be shown once; then it is used up.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;

  SdkEvent<> opened;
  SdkEvent<> closed;
  SdkEvent<> impression;
  SdkEvent<> clicked;
  SdkEvent<const AdError&> failedToShow;
  SdkEvent<const AdValue&> paid;

  virtual AdKind kind() const = 0;
  virtual const std::string& adUnitId() const = 0;
  virtual bool CanShowAd() const = 0;
  // A rewarded ad calls `onReward` when the player has earned the reward; an interstitial ignores it.
  virtual void Show(std::function<void(const DirectReward&)> onReward = {}) = 0;
  virtual void Destroy() = 0;
};

enum class AdPosition { Top, Bottom, TopCenter, BottomCenter };
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
};

class BannerView {
 public:
  virtual ~BannerView() = default;

  SdkEvent<> loaded;
  SdkEvent<const AdError&> loadFailed;
  SdkEvent<> impression;
  SdkEvent<> clicked;
  SdkEvent<> opened;
  SdkEvent<> closed;
  SdkEvent<const AdValue&> paid;

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class DirectAdSdk {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

  virtual ~DirectAdSdk() = default;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  // Starts the SDK; `onInitialized` may be called from outside the main loop, so callers move
  // their work onto it with RunOnMainLoop.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void RunOnMainLoop(std::function<void()> call) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, LoadCallback done) = 0;
  virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request, LoadCallback done) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
};

// --- The mediation network -------------------------------------------------------------------

struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  double revenue = 0.0;
};
struct ErrorInfo {
  int code = 0;
  std::string message;
};
struct RewardInfo {
  std::string label;
  int amount = 0;
};
struct SdkConfiguration {
  bool initialized = false;
  std::string countryCode;
};

// The events of one ad kind. The mediation SDK raises them for every ad unit of the kind.
struct MediationKindEvents {
  SdkEvent<const std::string&, const AdInfo&> loaded;
  SdkEvent<const std::string&, const ErrorInfo&> loadFailed;
  SdkEvent<const std::string&, const AdInfo&> displayed;
  SdkEvent<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
  SdkEvent<const std::string&, const AdInfo&> clicked;
  SdkEvent<const std::string&, const AdInfo&> hidden;
  SdkEvent<const std::string&, const RewardInfo&, const AdInfo&> receivedReward;
  SdkEvent<const std::string&, const AdInfo&> revenuePaid;
};

class MediationAdSdk {
 public:
  virtual ~MediationAdSdk() = default;

  SdkEvent<const SdkConfiguration&> sdkInitialized;
  MediationKindEvents& events(AdKind kind) { return events_[static_cast<std::size_t>(kind)]; }

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual SdkConfiguration GetSdkConfiguration() const = 0;

  // Interstitials, rewarded ads and rewarded interstitials.
  virtual void LoadAd(AdKind kind, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(AdKind kind, const std::string& adUnitId) const = 0;
  virtual void ShowAd(AdKind kind, const std::string& adUnitId) = 0;

  // Banners and medium rectangles (AdKind::Banner, AdKind::MediumRectangle).
  virtual void CreateAdView(AdKind kind, const std::string& adUnitId, AdPosition position) = 0;
  virtual void SetAdViewBackgroundColor(AdKind kind, const std::string& adUnitId, Color color) = 0;
  virtual void ShowAdView(AdKind kind, const std::string& adUnitId) = 0;
  virtual void HideAdView(AdKind kind, const std::string& adUnitId) = 0;

 private:
  std::array<MediationKindEvents, kAdKindCount> events_;
};

// --- Consent -----------------------------------------------------------------------------------

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained, Declined };

class ConsentInformation {
 public:
  using Done = std::function<void(const std::optional<std::string>& error)>;

  virtual ~ConsentInformation() = default;
  virtual ConsentStatus status() const = 0;
  // True when the player agreed or no agreement is needed.
  virtual bool CanRequestAds() const = 0;
  // Settles consent: shows the form when an answer is still needed, then calls `done` on the main
  // loop with an error text or none.
  virtual void GatherConsent(Done done) = 0;
  // Forgets the answer, so that the next gathering asks again.
  virtual void ResetConsent() = 0;
};

// The services of this platform.
DirectAdSdk& DirectSdk(World& world);
MediationAdSdk& MediationSdk(World& world);
ConsentInformation& Consent(World& world);

}  // namespace platform::ads
