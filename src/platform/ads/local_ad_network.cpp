/*
 * Plays the direct network, the mediation network and the consent facility inside the game, with
 * outcomes and delays taken from one NetworkScript. The SDK classes keep little state: they call
 * ScheduleLoad, BeginShow and SetAdView on the network that owns them, and results come back
 * through calls queued with Post. BeforeUpdate first advances the advert on screen, then runs the
 * queued calls that are due. Both networks share the queue, the records and the single showing_
 * slot, so an advert of one blocks an advert of the other. The mediation side needs SetSdkKey
 * before InitializeSdk, and its start-up finished before it accepts loads.
 */
#include "platform/ads/local_ad_network.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ads/ad_settings.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"

namespace platform::ads {
namespace {

constexpr const char* kLocalNetworkName = "Local";
// Error codes of the local network.
constexpr int kInternalError = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNoFill = 3;
constexpr int kNotReady = 4;
constexpr int kShowFailed = 5;

// The orders rise so that a full-screen advert lies over the banners and the consent form lies
// over both.
constexpr int kBannerCanvasOrder = 900;
constexpr int kAdvertCanvasOrder = 1000;
constexpr int kConsentCanvasOrder = 1100;

std::string commandLineScript;

// Strips spaces and tabs only. A line break stays in the text, so a word next to it matches
// nothing and Apply reports it.
std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

std::optional<AdKind> ParseKind(std::string_view text) {
  if (text == "interstitial") return AdKind::Interstitial;
  if (text == "rewarded") return AdKind::Rewarded;
  if (text == "rewarded-interstitial") return AdKind::RewardedInterstitial;
  if (text == "banner") return AdKind::Banner;
  if (text == "mrec") return AdKind::MediumRectangle;
  return std::nullopt;
}

// The whole text must be one number: "2.5" gives 2.5, while "5s" stops before the end and gives
// nothing. from_chars also accepts "inf" and "nan", hence the isfinite test. It ignores the
// locale, so the decimal sign is a point everywhere.
std::optional<float> ParseSeconds(const std::string& text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0f) return std::nullopt;
  return value;
}

bool IsRewardedKind(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

AdInfo InfoFor(const std::string& adUnitId) { return AdInfo{adUnitId, kLocalNetworkName, 0.0}; }

}  // namespace

// These names are for display and differ from the script words that ParseKind reads: "medium
// rectangle" here is "mrec" there. The return after the switch serves a value outside the enum.
const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::RewardedInterstitial: return "rewarded interstitial";
    case AdKind::Banner: return "banner";
    case AdKind::MediumRectangle: return "medium rectangle";
  }
  return "advert";
}

const char* NetworkName(Network network) { return network == Network::Direct ? "direct" : "mediation"; }

std::optional<FillBehaviour> ParseFillBehaviour(std::string_view text) {
  if (text == "fill") return FillBehaviour::Fill;
  if (text == "no-fill") return FillBehaviour::NoFill;
  if (text == "fail-load") return FillBehaviour::FailLoad;
  if (text == "fail-show") return FillBehaviour::FailShow;
  if (text == "slow") return FillBehaviour::SlowLoad;
  return std::nullopt;
}

// Items are applied from left to right and later ones overwrite earlier ones, so broad items
// belong first: "no-fill,direct.rewarded=fill" leaves only the direct rewarded advert filling,
// while the reverse order leaves nothing filling.
std::optional<std::string> NetworkScript::Apply(std::string_view text) {
  std::size_t start = 0;
  // `start` may equal the size, which covers empty text and a trailing comma. For
  // "mediation=no-fill, consent=granted" (34 characters) the first item ends at 17 and the second
  // at 34; start then becomes 35 and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string item = Trim(text.substr(start, end - start));
    start = end + 1;
    // Empty items, as in "fill,,auto-close" or after a trailing comma, are skipped and are not a
    // problem.
    if (item.empty()) {
      if (end == text.size()) break;
      continue;
    }
    const std::size_t eq = item.find('=');
    const std::string key = eq == std::string::npos ? item : Trim(std::string_view(item).substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : Trim(std::string_view(item).substr(eq + 1));

    // Without "=", an item is either auto-close or a mode for every kind of both networks.
    if (eq == std::string::npos) {
      if (key == "auto-close") {
        autoClose = true;
      } else if (auto b = ParseFillBehaviour(key)) {
        SetAll(*b);
      } else {
        return "unknown advert script item \"" + item + "\"";
      }
      continue;
    }
    if (key == "consent") {
      if (value == "ask") consent = ConsentScript::Ask;
      else if (value == "granted") consent = ConsentScript::Granted;
      else if (value == "declined") consent = ConsentScript::Declined;
      else if (value == "not-required") consent = ConsentScript::NotRequired;
      else return "consent must be ask, granted, declined or not-required, not \"" + value + "\"";
      continue;
    }
    if (key == "auto-close") {
      if (value != "0" && value != "1") return "auto-close must be 0 or 1, not \"" + value + "\"";
      autoClose = value == "1";
      continue;
    }
    // Picks the field that a timing key writes to. Any other key gives null and falls through to
    // the network items below.
    float* seconds = key == "load" ? &loadSeconds
                     : key == "slow-load" ? &slowLoadSeconds
                     : key == "init" ? &initSeconds
                     : key == "advert" ? &advertSeconds
                     : key == "reward-delay" ? &rewardDelaySeconds
                                             : nullptr;
    if (seconds) {
      const std::optional<float> v = ParseSeconds(value);
      // The value is checked before the field is written, so a bad number leaves the earlier
      // setting in place.
      if (!v) return key + " must be a number of seconds, 0 or more, not \"" + value + "\"";
      *seconds = *v;
      continue;
    }
    const std::optional<FillBehaviour> behaviour = ParseFillBehaviour(value);
    const std::size_t dot = key.find('.');
    // With no dot, `dot` is npos and substr returns the whole key. "direct.rewarded" has its dot
    // at 6, giving the network "direct" here and the kind "rewarded" further down.
    const std::string networkName = key.substr(0, dot);
    std::optional<Network> network;
    if (networkName == "direct") network = Network::Direct;
    if (networkName == "mediation") network = Network::Mediation;
    // The key is judged before the value, so "foo=bar" is reported as an unknown item and
    // "direct=bar" as a bad mode.
    if (!network) return "unknown advert script item \"" + item + "\"";
    if (!behaviour) return "\"" + value + "\" is not one of fill, no-fill, fail-load, fail-show, slow";
    if (dot == std::string::npos) {
      Set(*network, *behaviour);
      continue;
    }
    const std::optional<AdKind> kind = ParseKind(key.substr(dot + 1));
    if (!kind) return "unknown ad kind in \"" + key + "\"";
    Set(*network, *kind, *behaviour);
  }
  return std::nullopt;
}

std::optional<std::string> SetCommandLineScript(std::string text) {
  // The text is tried on a throwaway script first. On a problem the stored text stays as it was,
  // so the constructor does not meet a half-valid command line.
  NetworkScript probe;
  if (auto problem = probe.Apply(text)) return problem;
  commandLineScript = std::move(text);
  return std::nullopt;
}

const std::string& CommandLineScript() { return commandLineScript; }

// ------------------------------------------------------------------------ the direct network

class LocalAdNetwork::LocalFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<LocalFullScreenAd> {
 public:
  LocalFullScreenAd(LocalAdNetwork& network, AdKind kind, std::string adUnitId)
      : network_(network), kind_(kind), adUnitId_(std::move(adUnitId)) {}

  AdKind kind() const override { return kind_; }
  const std::string& adUnitId() const override { return adUnitId_; }
  bool CanShowAd() const override { return !used_ && !destroyed_; }

  // Every outcome is posted, so no event is raised while the caller is still inside Show. The
  // posted calls hold `self`, which keeps the advert alive until its event has been raised, even
  // if the caller drops it at once.
  void Show(std::function<void(const DirectReward&)> onReward) override {
    auto self = shared_from_this();
    auto fail = [this, self](int code, std::string message) {
      network_.Post(0.0f, [self, code, message] { self->failedToShow.Raise(AdError{code, message}); });
    };
    if (!CanShowAd()) return fail(kNotReady, destroyed_ ? "the advert was destroyed" : "the advert was already shown");
    // Set before the checks that follow, so an advert whose showing fails is used up as well;
    // another try needs a new load.
    used_ = true;
    if (network_.script_.For(Network::Direct, kind_) == FillBehaviour::FailShow)
      return fail(kShowFailed, "the local network was told to fail showing adverts");
    // From here the showing_ slot holds the advert and its reward callback until CloseAdvert,
    // which raises `closed` on this same object.
    if (auto why = network_.BeginShow(Network::Direct, kind_, adUnitId_, self, std::move(onReward)))
      return fail(kShowFailed, *why);
    network_.Post(0.0f, [self] {
      self->opened.Raise();
      self->impression.Raise();
      self->paid.Raise(AdValue{0, "USD"});
    });
  }
  // Only stops later calls to Show. An advert already on screen stays there until it is closed.
  void Destroy() override { destroyed_ = true; }

 private:
  LocalAdNetwork& network_;
  AdKind kind_;
  std::string adUnitId_;
  bool used_ = false;
  bool destroyed_ = false;
};

class LocalAdNetwork::LocalBanner : public BannerView, public std::enable_shared_from_this<LocalBanner> {
 public:
  LocalBanner(LocalAdNetwork& network, std::string adUnitId, AdPosition position)
      : network_(network), adUnitId_(std::move(adUnitId)), position_(position) {}

  void LoadAd(const AdRequest&) override {
    // The pending load holds the banner weakly, so a banner that its owner has dropped is not kept
    // alive by the load, and the outcome is then ignored.
    std::weak_ptr<LocalBanner> weak = shared_from_this();
    network_.ScheduleLoad(Network::Direct, AdKind::Banner, adUnitId_, [weak](std::optional<ErrorInfo> error) {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      if (error) return self->loadFailed.Raise(AdError{error->code, error->message});
      self->loaded.Raise();
      // A direct banner appears by itself once it has loaded, unlike a mediation ad view, which
      // waits for ShowAdView.
      self->Show();
      self->impression.Raise();
    });
  }
  void Show() override {
    // The check also covers a `loaded` handler that destroys the banner, because LoadAd calls Show
    // right after raising that event.
    if (!destroyed_) network_.SetAdView(Network::Direct, AdKind::Banner, adUnitId_, true, position_);
  }
  void Hide() override { network_.SetAdView(Network::Direct, AdKind::Banner, adUnitId_, false, position_); }
  void Destroy() override {
    Hide();
    destroyed_ = true;
  }

 private:
  LocalAdNetwork& network_;
  std::string adUnitId_;
  AdPosition position_;
  bool destroyed_ = false;
};

class LocalAdNetwork::Direct : public DirectAdSdk {
 public:
  explicit Direct(LocalAdNetwork& network) : network_(network) {}

  void SetRequestConfiguration(const RequestConfiguration&) override {}
  // An empty callback is allowed: BeforeUpdate skips queue entries that hold no call.
  void Initialize(std::function<void()> onInitialized) override {
    network_.Post(network_.script_.initSeconds, std::move(onInitialized));
  }
  void RunOnMainLoop(std::function<void()> call) override { network_.Post(0.0f, std::move(call)); }
  void LoadInterstitial(const std::string& adUnitId, const AdRequest&, LoadCallback done) override {
    Load(AdKind::Interstitial, adUnitId, std::move(done));
  }
  void LoadRewarded(const std::string& adUnitId, const AdRequest&, LoadCallback done) override {
    Load(AdKind::Rewarded, adUnitId, std::move(done));
  }
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize, AdPosition position) override {
    return std::make_shared<LocalBanner>(network_, adUnitId, position);
  }

 private:
  // Each successful load makes a new advert object, which can be shown once. The unit id is
  // captured by value because the caller's string may be gone when the load completes.
  void Load(AdKind kind, const std::string& adUnitId, LoadCallback done) {
    network_.ScheduleLoad(Network::Direct, kind, adUnitId, [this, kind, adUnitId, done](std::optional<ErrorInfo> error) {
      if (!done) return;
      if (error) return done(nullptr, AdError{error->code, error->message});
      done(std::make_shared<LocalFullScreenAd>(network_, kind, adUnitId), std::nullopt);
    });
  }

  LocalAdNetwork& network_;
};

// --------------------------------------------------------------------- the mediation network

class LocalAdNetwork::Mediation : public MediationAdSdk {
 public:
  explicit Mediation(LocalAdNetwork& network) : network_(network) {}

  void SetSdkKey(const std::string& key) override { key_ = key; }
  void InitializeSdk() override {
    // Without a key nothing is posted: sdkInitialized is never raised, IsInitialized stays false
    // and each LoadAd ends in loadFailed.
    if (key_.empty()) {
      log::Warn("mediation network: no SDK key is set, so it does not start");
      return;
    }
    network_.Post(network_.script_.initSeconds, [this] {
      // Set before the event is raised, so that a handler can call LoadAd at once and the
      // configuration it receives already says initialised.
      initialized_ = true;
      sdkInitialized.Raise(GetSdkConfiguration());
    });
  }
  bool IsInitialized() const override { return initialized_; }
  SdkConfiguration GetSdkConfiguration() const override { return SdkConfiguration{initialized_, "ZZ"}; }

  void LoadAd(AdKind kind, const std::string& adUnitId) override {
    // This failure bypasses ScheduleLoad, so the attempt does not appear in loads().
    if (!initialized_) {
      network_.Post(0.0f, [this, kind, adUnitId] {
        events(kind).loadFailed.Raise(adUnitId, ErrorInfo{kInvalidRequest, "the SDK is not initialised"});
      });
      return;
    }
    network_.ScheduleLoad(Network::Mediation, kind, adUnitId, [this, kind, adUnitId](std::optional<ErrorInfo> error) {
      if (error) return events(kind).loadFailed.Raise(adUnitId, *error);
      // Marked ready before `loaded` is raised, so a handler may call ShowAd straight away. Being
      // a set, it holds one entry per kind and unit: two loads without a show between them still
      // allow one show.
      ready_.insert({static_cast<int>(kind), adUnitId});
      events(kind).loaded.Raise(adUnitId, InfoFor(adUnitId));
    });
  }
  bool IsAdReady(AdKind kind, const std::string& adUnitId) const override {
    return initialized_ && ready_.count({static_cast<int>(kind), adUnitId}) > 0;
  }
  void ShowAd(AdKind kind, const std::string& adUnitId) override {
    // Failures are posted like successes, so displayFailed is not raised inside the caller's
    // ShowAd.
    auto fail = [this, kind, adUnitId](int code, std::string message) {
      network_.Post(0.0f, [this, kind, adUnitId, code, message] {
        events(kind).displayFailed.Raise(adUnitId, ErrorInfo{code, message}, InfoFor(adUnitId));
      });
    };
    if (!IsAdReady(kind, adUnitId)) return fail(kNotReady, "no advert is loaded for this ad unit");
    // Removed before the remaining checks, so a display that fails also uses up the load and the
    // unit must be loaded again.
    ready_.erase({static_cast<int>(kind), adUnitId});
    if (network_.script_.For(Network::Mediation, kind) == FillBehaviour::FailShow)
      return fail(kShowFailed, "the local network was told to fail showing adverts");
    // The advert object and the reward callback stay empty here, since mediation reports closing
    // and rewards through the events of the kind.
    if (auto why = network_.BeginShow(Network::Mediation, kind, adUnitId, nullptr, {})) return fail(kShowFailed, *why);
    network_.Post(0.0f, [this, kind, adUnitId] {
      events(kind).displayed.Raise(adUnitId, InfoFor(adUnitId));
      events(kind).revenuePaid.Raise(adUnitId, InfoFor(adUnitId));
    });
  }

  void CreateAdView(AdKind kind, const std::string& adUnitId, AdPosition position) override {
    // The position is kept for SetView, as ShowAdView does not pass one. Creating the same view
    // again replaces the position and starts another load.
    positions_[{static_cast<int>(kind), adUnitId}] = position;
    network_.ScheduleLoad(Network::Mediation, kind, adUnitId, [this, kind, adUnitId](std::optional<ErrorInfo> error) {
      if (error) return events(kind).loadFailed.Raise(adUnitId, *error);
      events(kind).loaded.Raise(adUnitId, InfoFor(adUnitId));
    });
  }
  void SetAdViewBackgroundColor(AdKind, const std::string&, Color) override {}
  void ShowAdView(AdKind kind, const std::string& adUnitId) override { SetView(kind, adUnitId, true); }
  void HideAdView(AdKind kind, const std::string& adUnitId) override { SetView(kind, adUnitId, false); }

 private:
  void SetView(AdKind kind, const std::string& adUnitId, bool shown) {
    const auto it = positions_.find({static_cast<int>(kind), adUnitId});
    // Showing or hiding a unit that has no CreateAdView call is ignored.
    if (it == positions_.end()) return;  // never created
    network_.SetAdView(Network::Mediation, kind, adUnitId, shown, it->second);
  }

  LocalAdNetwork& network_;
  std::string key_;
  bool initialized_ = false;
  std::set<std::pair<int, std::string>> ready_;
  std::map<std::pair<int, std::string>, AdPosition> positions_;
};

// ------------------------------------------------------------------------------------ consent

class LocalAdNetwork::ConsentFacility : public ConsentInformation {
 public:
  explicit ConsentFacility(LocalAdNetwork& network) : network_(network) {}

  // A scripted answer wins over the remembered one and never touches the settings store. Only Ask
  // reads the store: 1 gives Obtained, 0 gives Declined, and a missing key or another value such
  // as 7 gives Required, which brings up the form.
  ConsentStatus status() const override {
    switch (network_.script_.consent) {
      case ConsentScript::NotRequired: return ConsentStatus::NotRequired;
      case ConsentScript::Granted: return ConsentStatus::Obtained;
      case ConsentScript::Declined: return ConsentStatus::Declined;
      case ConsentScript::Ask: break;
    }
    storage::Settings& settings = storage::Settings::Shared();
    if (!settings.HasKey(kConsentSettingKey)) return ConsentStatus::Required;
    switch (settings.GetInt(kConsentSettingKey, -1)) {
      case 1: return ConsentStatus::Obtained;
      case 0: return ConsentStatus::Declined;
      default: return ConsentStatus::Required;  // a value we never write: ask again
    }
  }
  // Declined and Required both answer false, so no adverts may be requested before the player has
  // answered.
  bool CanRequestAds() const override {
    const ConsentStatus s = status();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
  }
  void GatherConsent(Done done) override {
    // Once consent is settled, `done` is still posted rather than called directly, so callers see
    // the same timing with or without a form.
    if (status() != ConsentStatus::Required) {
      network_.Post(0.0f, [done] {
        if (done) done(std::nullopt);
      });
      return;
    }
    // One form at a time; everyone who asked meanwhile hears the same answer.
    waiting_.push_back(std::move(done));
    if (!network_.consentForm_) network_.ShowConsentForm();
  }
  // Forgets only the stored answer. With a scripted answer, status() stays as the script says.
  void ResetConsent() override { storage::Settings::Shared().DeleteKey(kConsentSettingKey); }

  void Answer(bool agreed) {
    // Stored before the callbacks are queued, so a callback that asks CanRequestAds sees the new
    // answer.
    storage::Settings::Shared().SetInt(kConsentSettingKey, agreed ? 1 : 0);
    // The list is emptied before any callback runs, so a callback that gathers consent again does
    // not join the round just answered. The clear is needed because a moved-from vector is not
    // guaranteed to be empty.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting)
      network_.Post(0.0f, [done] {
        // No error is passed even after a refusal: declining is an answer, and callers learn which
        // one from status() or CanRequestAds().
        if (done) done(std::nullopt);
      });
  }

 private:
  LocalAdNetwork& network_;
  std::vector<Done> waiting_;
};

// -------------------------------------------------------------------------------- the service

LocalAdNetwork::LocalAdNetwork(World& world)
    : world_(world),
      direct_(std::make_unique<Direct>(*this)),
      mediation_(std::make_unique<Mediation>(*this)),
      consent_(std::make_unique<ConsentFacility>(*this)) {
  // The file is applied first and the command line second, so the command line wins where both set
  // the same item. A problem gives a warning only; the items before it stay in force.
  if (std::optional<std::string> fromFile = AdSetting(kNetworkScriptKey))
    if (auto problem = script_.Apply(*fromFile))
      log::Warn(std::string(kAdSettingsFile) + " \"" + kNetworkScriptKey + "\": " + *problem);
  if (auto problem = script_.Apply(commandLineScript)) log::Warn("advert script on the command line: " + *problem);
}

// Defined here, where the nested classes are complete, because the unique_ptr members cannot
// delete the types that the header only declares.
LocalAdNetwork::~LocalAdNetwork() = default;

LocalAdNetwork& LocalAdNetwork::Of(World& world) { return world.EnsureService<LocalAdNetwork>(world); }

DirectAdSdk& LocalAdNetwork::direct() { return *direct_; }
MediationAdSdk& LocalAdNetwork::mediation() { return *mediation_; }
ConsentInformation& LocalAdNetwork::consent() { return *consent_; }

DirectAdSdk& DirectSdk(World& world) { return LocalAdNetwork::Of(world).direct(); }
MediationAdSdk& MediationSdk(World& world) { return LocalAdNetwork::Of(world).mediation(); }
ConsentInformation& Consent(World& world) { return LocalAdNetwork::Of(world).consent(); }

// Unscaled time, so loads and delays go on while the game's time scale is zero.
double LocalAdNetwork::now() const { return world_.clock().unscaledTime; }

// Negative delays count as zero. The sequence number keeps calls with the same due time in the
// order they were posted, which callers rely on, for example to have `opened` before `closed`.
void LocalAdNetwork::Post(float delaySeconds, std::function<void()> call) {
  pending_.push_back({now() + std::max(0.0f, delaySeconds), nextSequence_++, std::move(call)});
}

void LocalAdNetwork::ScheduleLoad(Network network, AdKind kind, const std::string& adUnitId,
                                  std::function<void(std::optional<ErrorInfo>)> done) {
  // Recorded before the unit id is checked, so loads() counts requests, including those that fail.
  loads_.push_back({network, kind, adUnitId, now()});
  if (adUnitId.empty()) {
    Post(0.0f, [done] { done(ErrorInfo{kInvalidRequest, "no ad unit id"}); });
    return;
  }
  // Mode and delay are read when the load is requested, so changing the script does not affect
  // loads already under way. FailShow is read again at the time of showing.
  const FillBehaviour behaviour = script_.For(network, kind);
  const float delay = behaviour == FillBehaviour::SlowLoad ? script_.slowLoadSeconds : script_.loadSeconds;
  Post(delay, [done, behaviour] {
    switch (behaviour) {
      case FillBehaviour::NoFill: return done(ErrorInfo{kNoFill, "No fill"});
      case FillBehaviour::FailLoad: return done(ErrorInfo{kInternalError, "the local network was told to fail loads"});
      case FillBehaviour::Fill:
      // FailShow loads like Fill, and the failure comes later from Show or ShowAd. SlowLoad
      // differs only in its delay, by default 30 seconds instead of 1.
      case FillBehaviour::FailShow:
      case FillBehaviour::SlowLoad: return done(std::nullopt);
    }
  });
}

std::vector<LocalAdNetwork::LoadRecord> LocalAdNetwork::LoadsOf(Network network, AdKind kind) const {
  std::vector<LoadRecord> out;
  for (const auto& l : loads_)
    if (l.network == network && l.kind == kind) out.push_back(l);
  return out;
}

// Counts adverts that reached the screen. Refused shows are missing, because BeginShow adds the
// record only after its check and a scripted failure returns before calling it.
int LocalAdNetwork::ShowCount(Network network, AdKind kind) const {
  return static_cast<int>(std::count_if(shows_.begin(), shows_.end(),
                                        [&](const ShowRecord& s) { return s.network == network && s.kind == kind; }));
}

int LocalAdNetwork::ShowCount(AdKind kind) const {
  return ShowCount(Network::Direct, kind) + ShowCount(Network::Mediation, kind);
}

// Anchors from 0 to 1 with a zero sizeDelta stretch the overlay over its whole canvas, whatever
// the screen size. It is kept across scene loads, so a scene change does not remove an advert or
// form that still awaits an answer.
SceneObject* LocalAdNetwork::MakeOverlay(const std::string& name, int sortingOrder) {
  SceneObject* overlay = world_.CreateObject(name);
  auto* canvas = overlay->AddComponent<Canvas>();
  canvas->referenceResolution = {1920.0f, 1080.0f};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = sortingOrder;
  auto* rect = overlay->AddComponent<RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  // Covers the screen and takes every touch, as a full-screen advert does.
  overlay->AddComponent<Image>()->color = Color{0.03f, 0.03f, 0.05f, 0.97f};
  world_.DontDestroyOnLoad(overlay);
  return overlay;
}

SceneObject* LocalAdNetwork::MakeText(SceneObject* parent, const std::string& name, const std::string& value,
                                      glm::vec2 position, glm::vec2 size, int fontSize) {
  SceneObject* o = world_.CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  auto* text = o->AddComponent<Text>();
  text->text = value;
  text->fontSize = fontSize;
  text->alignment = TextAnchor::MiddleCenter;
  // Text takes no touches and leaves them to the image beneath, which matters for button labels.
  text->raycastTarget = false;
  return o;
}

SceneObject* LocalAdNetwork::MakeButton(SceneObject* parent, const std::string& name, const std::string& label,
                                        glm::vec2 position, glm::vec2 size, std::function<void()> onClick) {
  SceneObject* o = world_.CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  o->AddComponent<Image>()->color = Color{0.85f, 0.85f, 0.88f, 1.0f};
  o->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
  SceneObject* text = MakeText(o, "Label", label, {0.0f, 0.0f}, size, 34);
  text->GetComponent<Text>()->color = Color{0.05f, 0.05f, 0.08f, 1.0f};
  return o;
}

std::optional<std::string> LocalAdNetwork::BeginShow(Network network, AdKind kind, const std::string& adUnitId,
                                                     std::shared_ptr<LocalFullScreenAd> directAd,
                                                     std::function<void(const DirectReward&)> onReward) {
  // Tested before anything is created, so a refused show leaves no overlay and no record behind.
  if (showing_) return "another advert is on screen";
  SceneObject* overlay = MakeOverlay("Test Advert", kAdvertCanvasOrder);
  MakeText(overlay, "Advert Title",
           std::string("Test advert\n") + NetworkName(network) + " network, " + AdKindName(kind), {0.0f, 140.0f},
           {1400.0f, 220.0f}, 60);
  SceneObject* countdown = MakeText(overlay, "Advert Countdown", "", {0.0f, -60.0f}, {1400.0f, 90.0f}, 40);
  MakeButton(overlay, "Close Advert", "Close", {820.0f, 440.0f}, {200.0f, 90.0f}, [this] { CloseAdvert(); });

  Showing s;
  s.network = network;
  s.kind = kind;
  s.adUnitId = adUnitId;
  s.directAd = std::move(directAd);
  s.onReward = std::move(onReward);
  // The index the new record will have: with two records already stored it is 2, and the push_back
  // below fills shows_[2]. An index stays valid when the vector grows, where a pointer would not.
  s.record = shows_.size();
  s.overlay = overlay;
  s.countdown = countdown->GetComponent<Text>();
  shows_.push_back({network, kind, adUnitId, false});
  showing_ = std::move(s);
  // Needs showing_ to be set. It fills in the countdown at once instead of leaving it empty until
  // the next frame.
  UpdateCountdown();
  return std::nullopt;
}

void LocalAdNetwork::UpdateCountdown() {
  if (!showing_ || !showing_->countdown) return;
  // Rounded up, so with 5 seconds to run the text says 5 at 0.3 seconds and still 1 at 4.95. The
  // max keeps the number from going negative if the script's advert time is shortened during a
  // show.
  const int left = static_cast<int>(std::ceil(std::max(0.0, script_.advertSeconds - showing_->elapsed)));
  std::string line;
  if (IsRewardedKind(showing_->kind))
    line = showing_->earned ? "Reward earned - close the advert" : "Reward in " + std::to_string(left) + " s";
  else
    line = showing_->earned ? "The advert has ended" : "Advert ends in " + std::to_string(left) + " s";
  showing_->countdown->text = line;
}

// The callback, kind and unit are copied into the posted call because `showing` may be gone when a
// delayed reward falls due. Callers must make sure that the advert was earned; nothing is checked
// here.
void LocalAdNetwork::DeliverReward(const Showing& showing) {
  const float delay = script_.rewardDelaySeconds;
  if (showing.network == Network::Direct) {
    auto onReward = showing.onReward;
    if (onReward) Post(delay, [onReward] { onReward(DirectReward{"coins", 1.0}); });
    return;
  }
  const AdKind kind = showing.kind;
  const std::string unit = showing.adUnitId;
  Post(delay, [this, kind, unit] { mediation_->events(kind).receivedReward.Raise(unit, RewardInfo{"coins", 1}, InfoFor(unit)); });
}

void LocalAdNetwork::CloseAdvert() {
  if (!showing_) return;
  // The state is moved out and the slot freed first, so a second close finds nothing to do, and a
  // handler of the posted close event can show the next advert.
  Showing s = std::move(*showing_);
  showing_.reset();
  if (s.overlay) Destroy(s.overlay.get());
  if (s.network == Network::Direct) {
    if (auto ad = s.directAd) Post(0.0f, [ad] { ad->closed.Raise(); });
  } else {
    const AdKind kind = s.kind;
    const std::string unit = s.adUnitId;
    // Posted before any late reward: with a reward delay of 2 seconds and a close at 10, `hidden`
    // is due at 10 and the reward at 12.
    Post(0.0f, [this, kind, unit] { mediation_->events(kind).hidden.Raise(unit, InfoFor(unit)); });
  }
  // A late reward: after the close, as some networks send it.
  if (IsRewardedKind(s.kind) && s.earned && script_.rewardDelaySeconds > 0.0f) DeliverReward(s);
}

void LocalAdNetwork::ShowConsentForm() {
  SceneObject* form = MakeOverlay("Consent Form", kConsentCanvasOrder);
  MakeText(form, "Consent Text",
           "This game shows adverts from a test ad network of its own.\n"
           "They help keep the game free. May it show adverts?",
           {0.0f, 120.0f}, {1500.0f, 240.0f}, 40);
  MakeButton(form, "Allow Adverts", "Allow", {-220.0f, -120.0f}, {360.0f, 110.0f}, [this] { AnswerConsent(true); });
  MakeButton(form, "Decline Adverts", "Decline", {220.0f, -120.0f}, {360.0f, 110.0f}, [this] { AnswerConsent(false); });
  consentForm_ = form;
}

void LocalAdNetwork::AnswerConsent(bool agreed) {
  // Without a form on screen an answer is ignored and the stored consent stays unchanged.
  if (!consentForm_) return;
  Destroy(consentForm_.get());
  // The form is cleared before the answer is passed on, so a later GatherConsent that needs one
  // can open a new form.
  consentForm_.reset();
  consent_->Answer(agreed);
}

void LocalAdNetwork::SetAdView(Network network, AdKind kind, const std::string& adUnitId, bool shown,
                               AdPosition position) {
  // There is one strip per network and kind; the ad unit id only appears in its text. Hiding a
  // view that was never shown just leaves an empty reference in the map.
  ObjectRef<SceneObject>& view = adViews_[{static_cast<int>(network), static_cast<int>(kind)}];
  if (!shown) {
    if (view) Destroy(view.get());
    view.reset();
    return;
  }
  // A strip already on screen stays as it is, even if the new call names another unit or position.
  if (view) return;
  // Top and TopCenter go to the upper edge; every other position ends up at the bottom centre.
  const bool top = position == AdPosition::Top || position == AdPosition::TopCenter;
  const bool rectangle = kind == AdKind::MediumRectangle;
  SceneObject* strip = world_.CreateObject(rectangle ? "Test Medium Rectangle" : "Test Banner");
  auto* canvas = strip->AddComponent<Canvas>();
  canvas->referenceResolution = {1920.0f, 1080.0f};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = kBannerCanvasOrder;
  auto* rect = strip->AddComponent<RectTransform>();
  rect->anchorMin = {0.5f, top ? 1.0f : 0.0f};
  rect->anchorMax = rect->anchorMin;
  // Sharing the anchor's point makes the strip grow inwards from the screen edge: at the top the
  // pivot height is 1, so its 150 units hang down from the edge.
  rect->pivot = rect->anchorMin;
  rect->sizeDelta = rectangle ? glm::vec2(600.0f, 500.0f) : glm::vec2(960.0f, 150.0f);
  strip->AddComponent<Image>()->color = Color{0.0f, 0.0f, 0.0f, 1.0f};
  MakeText(strip, "Banner Text", std::string("Test ") + AdKindName(kind) + " (" + adUnitId + ")", {0.0f, 0.0f},
           rect->sizeDelta, 30);
  world_.DontDestroyOnLoad(strip);
  view = strip;
}

bool LocalAdNetwork::bannerShowing(Network network, AdKind kind) const {
  const auto it = adViews_.find({static_cast<int>(network), static_cast<int>(kind)});
  // Hiding leaves the map entry in place, so the reference itself must be tested too.
  return it != adViews_.end() && it->second;
}

// The advert is advanced before the queue is emptied, so events it posts without a delay are
// raised in this same call.
void LocalAdNetwork::BeforeUpdate() {
  if (showing_) {
    showing_->elapsed += world_.clock().unscaledDeltaTime;
    // `earned` flips once, which keeps the reward from being paid again on each later frame. It is
    // also set for adverts without a reward, where it means that the advert has run to its end.
    if (!showing_->earned && showing_->elapsed >= script_.advertSeconds) {
      showing_->earned = true;
      shows_[showing_->record].watchedToEnd = true;
      // An immediate reward is posted here, ahead of the close event that may follow below. A
      // delayed one is left to CloseAdvert, so exactly one of the two places pays.
      if (IsRewardedKind(showing_->kind) && script_.rewardDelaySeconds <= 0.0f) DeliverReward(*showing_);
    }
    UpdateCountdown();
    // Must stay the last use of showing_ in this block, since CloseAdvert empties it.
    if (showing_->earned && script_.autoClose) CloseAdvert();
  }

  const double t = now();
  // Due calls are moved out before any of them runs, because a call may Post and so change
  // pending_ during the walk. What it posts waits for a later BeforeUpdate, even with no delay, so
  // calls that keep posting cannot hold up the frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= t) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Earlier due times run first, then lower sequence numbers: (2.0, 7), (1.5, 9), (2.0, 4) run as
  // 9, 4, 7. The sequence is compared explicitly because std::sort does not keep equal elements in
  // order.
  std::sort(due.begin(), due.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
  for (auto& p : due)
    if (p.call) p.call();
}

}  // namespace platform::ads
