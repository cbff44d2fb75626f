#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ads {

// The advertising settings that are texts, not integers: the mediation SDK key, the ad unit ids
// and how the local ad network behaves. They live in ConfigDirectory()/ads.json, one JSON object
// of strings, for example
//
//   {"MediationAdsController.sdkKey": "...",
//    "DirectAdsController.androidRewardedVideoId": "...",
//    "network": "mediation=no-fill,consent=granted"}
//
// The file is read on every call (it is small and read only at start-up). A missing file gives
// nothing; a broken file or a value that is not a string gives one warning naming the file and
// the key, and that entry counts as unset.
std::optional<std::string> AdSetting(std::string_view key);

// The setting, or `fallback` when it is unset. An empty string is a value: it switches that ad
// kind off.
std::string AdSettingOr(std::string_view key, std::string_view fallback);

inline constexpr const char* kAdSettingsFile = "ads.json";
// The key of the local network's script in ads.json (see NetworkScript).
inline constexpr const char* kNetworkScriptKey = "network";

}  // namespace platform::ads
