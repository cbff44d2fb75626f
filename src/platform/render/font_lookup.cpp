/*
 * Locates a font file on disk in two stages, asking fontconfig first and trying a path fixed at
 * compile time only when that yields no usable file.
 */
#include "platform/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <system_error>

namespace platform::render {
namespace {

constexpr const char* kFamily = "DejaVu Sans";

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Fontconfig always answers with its nearest font; one the atlas cannot read (a bitmap or Type 1
// font) does not count.
std::filesystem::path FromFontconfig() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::filesystem::path found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  if (pattern) {
    // Both substitutions must come before the match: the first applies the configuration's rules,
    // the second fills in what the pattern leaves unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      FcChar8* format = nullptr;
      // Both strings point into the match and are not copies, so the path has to be copied into
      // found before the match is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
          FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
          (std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0 ||
           std::strcmp(reinterpret_cast<const char*>(format), "CFF") == 0))
        found = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return IsFile(found) ? found : std::filesystem::path();
}

}  // namespace

// An empty result is the only case that writes tried; on success it keeps whatever the caller had
// in it.
std::filesystem::path FindUiFont(std::string& tried) {
  if (auto file = FromFontconfig(); !file.empty()) return file;
  const std::filesystem::path packaged = DINER_UI_FONT;
  if (IsFile(packaged)) return packaged;
  tried = std::string("fontconfig found no TrueType font for ") + kFamily + ", and " + packaged.string() +
          " is missing (Debian fonts-dejavu-core)";
  return {};
}

}  // namespace platform::render
