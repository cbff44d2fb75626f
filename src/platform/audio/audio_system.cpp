/*
 * Looks clips up by name, loading them from JSON on first use, and keeps the playing sources
 * current. FindClip answers from the clip cache or else reads the file and passes the result to
 * RegisterClip, which fills that cache; clip references in scene data go through the same lookup.
 * Once a frame LateStep settles the listener's position, then refreshes the watched sources and
 * lets go of those that are done.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/looks/view_components.h"
#include "platform/resources/resource_folder.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace {

// What a clip file holds.
struct ClipRecord {
  float length = 0.0f;
  std::string file;
  std::string name;  // optional; the file name is the clip's name
  static void Describe(FieldTable<ClipRecord>& t) {
    t.Field("length", &ClipRecord::length).Field("file", &ClipRecord::file).Field("name", &ClipRecord::name);
  }
};

// Names become file names: keep them to one plain path component.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace

bool FieldCodec<AudioClipRef>::Read(const Json& j, AudioClipRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = AudioClipRef();
    return true;
  }
  if (!j.is_string()) {
    ctx.Fail("expected a clip name or null");
    return false;
  }
  // The name is stored before the lookup, so a reference whose clip can't be found still tells
  // which one was asked for.
  out = AudioClipRef();
  out.name = j.get<std::string>();
  if (!ctx.world) {
    ctx.Fail("clips can only be read into a world");
    return false;
  }
  std::string error;
  out.clip = AudioSystem::Of(*ctx.world).FindClip(out.name, &error);
  if (!out.clip) {
    ctx.Fail(error);
    return false;
  }
  return true;
}

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // A null backend turns into the silent one, because backend() dereferences the pointer without a
  // check.
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

std::shared_ptr<const AudioClip> AudioSystem::RegisterClip(AudioClip clip) {
  // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
  if (!(clip.length >= 0.0f)) clip.length = 0.0f;
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  // A second clip of the same name replaces the first for later lookups; whoever holds the old
  // pointer keeps the old clip alive.
  clips_[shared->name] = shared;
  missing_.erase(shared->name);
  return shared;
}

std::shared_ptr<const AudioClip> AudioSystem::FindClip(std::string_view name, std::string* error) {
  const std::string key(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto fail = [&](const std::string& message) -> std::shared_ptr<const AudioClip> {
    // Only a logged failure marks the name as reported. A caller that takes the message itself
    // leaves no mark, so a later call without `error` still logs once. The failure itself is not
    // cached: the file is tried again on the next call.
    if (error)
      *error = message;
    else if (missing_.emplace(key, true).second)
      log::Error(message);
    return nullptr;
  };
  // Checked before the path is built, since a name such as "../x" would lead out of the audio
  // folder.
  if (!IsPlainName(name)) return fail("'" + key + "' is not a clip name");
  const auto path = world_.resourceRoot() / "audio" / (key + ".json");
  const auto text = storage::ReadFileText(path);
  if (!text) return fail("no audio clip named '" + key + "' (" + path.string() + " is missing)");
  const Json json = Json::parse(*text, nullptr, false);
  if (json.is_discarded()) return fail(path.string() + ": not valid JSON");
  LoadContext ctx;
  ctx.world = &world_;
  ctx.file = path.string();
  ClipRecord record;
  ReadRecord(json, record, ctx);
  // A faulty field is reported and keeps its default; the clip still loads.
  for (const auto& e : ctx.errors) log::Error(e);
  if (record.length < 0.0f) {
    log::Error(path.string() + ": field 'length': must not be negative");
    record.length = 0.0f;
  }
  if (!record.file.empty() && !resources::StaysInsideFolder(record.file)) {
    log::Error(path.string() + ": field 'file': '" + record.file + "' leaves the audio folder; the clip plays silent");
    record.file.clear();
  }
  return RegisterClip(AudioClip{key, record.length, record.file});
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
  // NaN and infinities fall back to full volume, as clamp would let NaN through; 1.5 becomes 1.
  busVolumes_[static_cast<int>(bus)] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioSystem::Watch(AudioSource* source) {
  // A source listed twice would be refreshed twice a frame.
  for (const auto& w : watched_)
    if (w.get() == source) return;
  watched_.emplace_back(source);
}

void AudioSystem::LateStep() {
  // The camera is looked for only while a sound in the room plays.
  if (std::any_of(watched_.begin(), watched_.end(), [](const ObjectRef<AudioSource>& w) { return w && w->maxDistance > 0.0f; })) {
    // The camera found once is kept while it stays in sight: finding it walks the components.
    if (!view_ || !view_->activeInHierarchy()) view_ = const_cast<SceneObject*>(ViewObject(world_));
    listener_ = view_ ? std::optional<glm::vec3>(view_->position()) : std::nullopt;
  }
  // Runs after the listener is updated, so distance fades use this frame's camera position. A
  // dropped source has to call Watch again to be refreshed.
  std::erase_if(watched_, [](const ObjectRef<AudioSource>& w) { return !w || !w->Refresh(); });
}

}  // namespace platform
