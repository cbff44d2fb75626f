/*
 * Finds materials by name, reading each from a JSON file under the resource root and keeping it in
 * the library for later lookups. A material reference in a scene file goes through FieldCodec to
 * MaterialLibrary::Find, which fills a Material from the fields listed in Describe and hands it to
 * Register. Users of one name share one Material, so a change made through one reference shows in
 * the others.
 */
#include "platform/looks/material.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/looks/material_library.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace {
// The name becomes part of a file path, so separators and the two dot names are refused; "a..b"
// still passes.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}
}  // namespace

void Material::EnableKeyword(std::string_view keyword) {
  if (!IsKeywordEnabled(keyword)) keywords.emplace_back(keyword);
}
// Removes every equal entry, including repeats read from a file.
void Material::DisableKeyword(std::string_view keyword) { std::erase(keywords, keyword); }
bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

void Material::Describe(FieldTable<Material>& t) {
  // Here rather than with the components: materials may load before the component registry is
  // first used.
  RegisterEnumNames<ProceduralTexture>({{"none", ProceduralTexture::None},
                                        {"tiles", ProceduralTexture::Tiles},
                                        {"wood", ProceduralTexture::Wood},
                                        {"plaster", ProceduralTexture::Plaster},
                                        {"paint", ProceduralTexture::Paint},
                                        {"metal", ProceduralTexture::Metal},
                                        {"grime", ProceduralTexture::Grime}});
  t.Field("name", &Material::name)
      .Field("color", &Material::color)
      .Field("texture", &Material::texture)
      .Field("textureColor", &Material::textureColor)
      .Field("textureScale", &Material::textureScale)
      .Field("emission", &Material::emission)
      .Field("smoothness", &Material::smoothness)
      .Field("keywords", &Material::keywords);
}

bool FieldCodec<MaterialRef>::Read(const Json& j, MaterialRef& out, LoadContext& ctx) {
  out = MaterialRef();
  if (j.is_null()) return true;
  if (!j.is_string()) {
    ctx.Fail("expected a material name or null");
    return false;
  }
  // Set before the lookup, so a reference that fails to resolve still carries its name, with a
  // null material.
  out.name = j.get<std::string>();
  if (!ctx.world) {
    ctx.Fail("materials can only be read into a world");
    return false;
  }
  std::string error;
  // Passing `error` keeps Find from logging a failed lookup; it is reported through the load
  // context instead.
  out.material = MaterialLibrary::Of(*ctx.world).Find(out.name, &error);
  if (!out.material) {
    ctx.Fail(error);
    return false;
  }
  return true;
}

std::shared_ptr<Material> MaterialLibrary::Register(Material material) {
  auto shared = std::make_shared<Material>(std::move(material));
  // Replaces an earlier material of that name in the library; holders of the old pointer keep the
  // old one.
  materials_[shared->name] = shared;
  reported_.erase(shared->name);
  return shared;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name, std::string* error) {
  const std::string key(name);
  if (auto it = materials_.find(key); it != materials_.end()) return it->second;
  auto fail = [&](const std::string& message) -> std::shared_ptr<Material> {
    // Without `error`, a failing name is logged once until Register clears its mark. Failures are
    // not cached, so the next call tries the file again.
    if (error)
      *error = message;
    else if (reported_.emplace(key, true).second)
      log::Error(message);
    return nullptr;
  };
  if (!IsPlainName(name)) return fail("'" + key + "' is not a material name");
  const auto path = world_.resourceRoot() / "materials" / (key + ".json");
  const auto text = storage::ReadFileText(path);
  if (!text) return fail("no material named '" + key + "' (" + path.string() + " is missing)");
  const Json json = Json::parse(*text, nullptr, false);
  if (json.is_discarded()) return fail(path.string() + ": not valid JSON");
  LoadContext ctx;
  ctx.world = &world_;
  ctx.file = path.string();
  Material m;
  ReadRecord(json, m, ctx);
  // Field errors don't stop the load: they are logged, and the material is registered with what
  // was read.
  for (const auto& e : ctx.errors) log::Error(e);
  if (!m.name.empty() && m.name != key)
    log::Warn(path.string() + ": field 'name': \"" + m.name + "\" differs from the file name; the material is '" + key + "'");
  // Register files it under `name`, which must be the key asked for. If wood.json said "oak", a
  // second Find("wood") would miss the library and load another copy.
  m.name = key;
  return Register(std::move(m));
}

}  // namespace platform
