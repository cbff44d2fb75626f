#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/fields.h"

namespace platform {

// A sound by name. `length` is how long one play lasts, in seconds; `file` is the sound file the
// desktop backend plays (relative to resources/audio/), empty for a clip registered by code.
struct AudioClip {
  std::string name;
  float length = 0.0f;
  std::filesystem::path file;
};

// A clip field of a component: authored as the clip's name (or null). A name that names no clip
// keeps the name (so that the file is written back as it was) and reads as no clip.
struct AudioClipRef {
  std::string name;
  std::shared_ptr<const AudioClip> clip;

  AudioClipRef() = default;
  AudioClipRef(std::shared_ptr<const AudioClip> c) : name(c ? c->name : std::string()), clip(std::move(c)) {}

  const AudioClip* get() const { return clip.get(); }
  const AudioClip* operator->() const { return clip.get(); }
  explicit operator bool() const { return static_cast<bool>(clip); }
  friend bool operator==(const AudioClipRef& a, const AudioClipRef& b) { return a.clip == b.clip && a.name == b.name; }
};

template <>
struct FieldCodec<AudioClipRef> {
  static bool Read(const Json& j, AudioClipRef& out, LoadContext& ctx);
  static Json Write(const AudioClipRef& v) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
  static void VisitRefs(AudioClipRef&, const RefVisitor&) {}  // clips are shared records
};

}  // namespace platform
