/*
 * Turns JSON scenes and templates into object trees, clones such trees and dumps them back to
 * JSON. BuildObject makes one detached object, then its components, then its children by
 * recursion, while a LoadContext gathers errors and references still given as paths. Once a file's
 * trees are complete, ResolveRefs fills in those references and Report logs the errors; a scene's
 * trees join the world only after that. Faulty entries are reported and skipped, so the rest still
 * loads. Templates are built the same way but stay detached, and CloneTree makes their instances.
 */
#include "platform/scene/scene_loader.h"

#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace {

// Deeper than any authored tree; the loader and everything that walks a tree recurse once per level.
constexpr int kMaxObjectDepth = 64;

// The keys BuildObject accepts. name, template, components and children are handled outside its
// key loop and are listed so that they do not count as unknown.
const std::unordered_set<std::string>& ObjectKeys() {
  static const std::unordered_set<std::string> keys = {"name",     "tag",   "layer",      "active",  "position",
                                                       "rotation", "scale", "components", "children", "template"};
  return keys;
}

// Templates being loaded right now, so that a template that (indirectly) uses itself is an error
// instead of an endless recursion.
std::set<std::string>& TemplatesInProgress() {
  static std::set<std::string> loading;
  return loading;
}

// Goes on after a bad value, so that one load can report several problems. fieldPath holds the
// current key for the error text.
bool ReadComponentFields(Component& component, const ComponentType& type, const Json& j, LoadContext& ctx) {
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    ctx.fieldPath = {key};
    if (key == "enabled") {
      bool enabled = true;
      if (FieldCodec<bool>::Read(it.value(), enabled, ctx)) component.SetEnabled(enabled);
      continue;
    }
    if (const auto* field = type.FindField(key)) {
      // The read stands left of && so that it still runs after an earlier field has failed.
      ok = field->read(component, it.value(), ctx) && ok;
    } else {
      ctx.Fail("unknown field");
      ok = false;
    }
  }
  ctx.fieldPath.clear();
  return ok;
}

void ReadComponents(World& world, SceneObject& object, const Json& list, LoadContext& ctx, bool overrideExisting) {
  (void)world;
  if (!list.is_array()) {
    ctx.fieldPath = {"components"};
    ctx.Fail("expected a list of components");
    ctx.fieldPath.clear();
    return;
  }
  // On a template instance, the n-th entry of a type overrides the template root's n-th component
  // of that type and further entries add components. Reading one component twice would be wrong:
  // references read the first time point into lists that the second read replaces.
  std::unordered_map<std::type_index, std::size_t> overridden;
  for (const Json& entry : list) {
    // Otherwise an entry without a type would be reported under the previous entry's type.
    ctx.component.clear();
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      ctx.Fail("a component entry needs a \"type\"");
      continue;
    }
    const std::string typeName = entry["type"].get<std::string>();
    ctx.component = typeName;
    const ComponentType* type = ComponentRegistry::Shared().Find(typeName);
    if (!type) {
      ctx.Fail("unknown component type");
      continue;
    }
    Component* target = nullptr;
    if (overrideExisting) {
      // Counts the entries of this type seen so far. If the template root has components A, B, A,
      // the first A entry gets skip 0 and takes the first A; the second gets skip 1, passes that
      // one and takes the last. A third gets skip 2, finds no match and adds a new component
      // below.
      std::size_t skip = overridden[type->type]++;
      for (const auto& c : object.components()) {
        const Component& existing = *c;
        if (std::type_index(typeid(existing)) != type->type) continue;
        if (skip-- == 0) {
          target = c.get();
          break;
        }
      }
    }
    if (!target) target = object.AddComponentPtr(type->create());
    ReadComponentFields(*target, *type, entry, ctx);
  }
  ctx.component.clear();
}

// Returns null for a value that is not an object or lies too deep, and the caller leaves out just
// that subtree. Depth is 1 for a root, so level 64 is still built and level 65 is refused. The
// result is detached, and the caller must adopt or keep it.
std::unique_ptr<SceneObject> BuildObject(World& world, const Json& j, LoadContext& ctx, const std::string& parentPath,
                                         int depth) {
  if (!j.is_object()) {
    ctx.object = parentPath;
    ctx.component.clear();
    ctx.Fail("expected an object");
    return nullptr;
  }
  if (depth > kMaxObjectDepth) {
    ctx.object = parentPath;
    ctx.component.clear();
    ctx.fieldPath = {"children"};
    ctx.Fail("objects nested more than " + std::to_string(kMaxObjectDepth) + " deep; the deeper ones are left out");
    ctx.fieldPath.clear();
    return nullptr;
  }
  const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                           : j.contains("template") && j["template"].is_string() ? j["template"].get<std::string>()
                                                                                  : std::string("Object");
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx.object = path;
  ctx.component.clear();
  ctx.fieldPath.clear();

  std::unique_ptr<SceneObject> o;
  bool fromTemplate = false;
  if (j.contains("template")) {
    ctx.fieldPath = {"template"};
    if (!j["template"].is_string()) {
      ctx.Fail("expected a template name");
    } else if (SceneObject* t = world.GetTemplate(j["template"].get<std::string>())) {
      o = CloneTree(world, *t);
      fromTemplate = true;
    } else {
      ctx.Fail("no template named \"" + j["template"].get<std::string>() + "\"");
    }
    ctx.object = path;
    ctx.fieldPath.clear();
  }
  if (!o) o = world.CreateDetached(name);
  // A clone carries the name of the template's root, so the name is set again here.
  o->SetName(name);
  ctx.current = o.get();

  // Only the keys present are applied, so a template instance keeps the template's values for the
  // others. Each value is read into a local first, so a failed read leaves the object as it was.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    ctx.fieldPath = {key};
    if (!ObjectKeys().count(key)) {
      ctx.Fail("unknown key");
    } else if (key == "tag") {
      std::string tag;
      if (FieldCodec<std::string>::Read(v, tag, ctx)) o->SetTag(tag);
    } else if (key == "layer") {
      int layer = 0;
      if (FieldCodec<int>::Read(v, layer, ctx)) {
        if (layer < 0 || layer > 31)
          ctx.Fail("layer must be 0..31");
        else
          o->SetLayer(layer);
      }
    } else if (key == "active") {
      bool active = true;
      if (FieldCodec<bool>::Read(v, active, ctx)) o->SetActive(active);
    } else if (key == "position") {
      glm::vec3 p(0.0f);
      if (FieldCodec<glm::vec3>::Read(v, p, ctx)) o->SetLocalPosition(p);
    } else if (key == "rotation") {
      glm::quat r(1, 0, 0, 0);
      if (FieldCodec<glm::quat>::Read(v, r, ctx)) o->SetLocalRotation(r);
    } else if (key == "scale") {
      glm::vec3 s(1.0f);
      if (FieldCodec<glm::vec3>::Read(v, s, ctx)) o->SetLocalScale(s);
    }
  }
  ctx.fieldPath.clear();

  // Comes after the key loop, so the object's own properties are set first whatever the key order,
  // and before the children, whose BuildObject calls point ctx.object and ctx.current at
  // themselves.
  if (j.contains("components")) {
    ctx.current = o.get();
    ReadComponents(world, *o, j["components"], ctx, fromTemplate);
  }
  if (j.contains("children")) {
    const Json& children = j["children"];
    if (!children.is_array()) {
      ctx.object = path;
      ctx.fieldPath = {"children"};
      ctx.Fail("expected a list of objects");
      ctx.fieldPath.clear();
    } else {
      // On a template instance these are added beside the cloned children; none is matched with
      // them by name.
      for (const Json& child : children)
        if (auto c = BuildObject(world, child, ctx, path, depth + 1)) world.Adopt(std::move(c), o.get());
    }
  }
  return o;
}

// Runs once the whole file is built, so a path may name an object that comes later in it. Relative
// paths are looked up from ref.from, others first among the file's roots and then in the world. A
// failure adds an error and leaves the slot untouched.
void ResolveRefs(World& world, LoadContext& ctx, const std::vector<SceneObject*>& fileRoots) {
  for (auto& ref : ctx.refs) {
    SceneObject* found = nullptr;
    const std::string& p = ref.path;
    if (p == "." || p.rfind("./", 0) == 0 || p.rfind("../", 0) == 0 || p == "..") {
      found = ref.from ? ref.from->Find(p) : nullptr;
    } else {
      const auto slash = p.find('/');
      const std::string first = p.substr(0, slash);
      const std::string rest = slash == std::string::npos ? std::string() : p.substr(slash + 1);
      // "Shop/Counter" gives first "Shop" and rest "Counter". If one root named Shop has no
      // Counter, the next root of that name is tried. The new roots are searched separately
      // because they have not been adopted by the world yet.
      for (SceneObject* r : fileRoots)
        if (r->name() == first) {
          found = rest.empty() ? r : r->Find(rest);
          if (found) break;
        }
      if (!found) found = world.FindIncludingHidden(p);
    }
    if (!found) {
      ctx.errors.push_back(ref.where + ": no object at \"" + p + "\"");
      continue;
    }
    EngineObject* target = ref.pick(found);
    if (!target) {
      ctx.errors.push_back(ref.where + ": \"" + p + "\" has no component of the expected type");
      continue;
    }
    ref.slot->AssignRaw(target);
  }
  ctx.refs.clear();
}

void Report(const LoadContext& ctx) {
  for (const auto& e : ctx.errors) log::Error(e);
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file) {
  const auto text = storage::ReadFileText(file);
  if (!text) {
    log::Error(file.string() + ": cannot read the file");
    return std::nullopt;
  }
  try {
    return Json::parse(*text);
  } catch (const Json::exception& e) {
    // Not only syntax: a number too large for a double (1e999) is refused with out_of_range.
    log::Error(file.string() + ": not valid JSON (" + e.what() + ")");
    return std::nullopt;
  }
}

}  // namespace

std::vector<SceneObject*> LoadSceneJson(World& world, const Json& scene, const std::string& label) {
  LoadContext ctx;
  ctx.world = &world;
  ctx.file = label;
  std::vector<std::unique_ptr<SceneObject>> trees;
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    ctx.Fail("a scene file holds {\"objects\": [...]}");
  } else {
    for (auto it = scene.begin(); it != scene.end(); ++it)
      if (it.key() != "objects" && it.key() != "name") ctx.Fail("unknown key \"" + it.key() + "\"");
    for (const Json& entry : scene["objects"])
      if (auto o = BuildObject(world, entry, ctx, "", 1)) trees.push_back(std::move(o));
  }
  // Plain pointers for ResolveRefs; trees keeps ownership until AdoptAll takes over, after the
  // references are set.
  std::vector<SceneObject*> raw;
  for (auto& t : trees) raw.push_back(t.get());
  ResolveRefs(world, ctx, raw);
  Report(ctx);
  return world.AdoptAll(std::move(trees));
}

// False only when the file cannot be read or parsed. Errors in its content are logged and still
// give true.
bool LoadSceneFile(World& world, const std::filesystem::path& file) {
  const auto scene = ReadJsonFile(file);
  if (!scene) return false;
  LoadSceneJson(world, *scene, file.string());
  return true;
}

std::unique_ptr<SceneObject> BuildTemplateJson(World& world, const Json& object, const std::string& label) {
  LoadContext ctx;
  ctx.world = &world;
  ctx.file = label;
  std::unique_ptr<SceneObject> tree = BuildObject(world, object, ctx, "", 1);
  // With the template's root as the only file root, a path that starts with its name is tried
  // inside the template before the world is searched.
  if (tree) ResolveRefs(world, ctx, {tree.get()});
  Report(ctx);
  return tree;
}

std::unique_ptr<SceneObject> LoadTemplateFile(World& world, const std::filesystem::path& file) {
  const std::string key = file.string();
  if (TemplatesInProgress().count(key)) {
    log::Error(key + ": the template uses itself");
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    log::Error(key + ": no such template file");
    return nullptr;
  }
  const auto json = ReadJsonFile(file);
  if (!json) return nullptr;
  // Marked for the length of the build, because nested templates can lead back here: with A using
  // B using A, the second A is refused. The key is removed afterwards so that the file can be
  // loaded again.
  TemplatesInProgress().insert(key);
  auto tree = BuildTemplateJson(world, *json, key);
  TemplatesInProgress().erase(key);
  return tree;
}

// Works in two passes. The first builds the new tree and notes in copies which new object or
// component stands for which old one; the second redirects the references. A single pass would
// miss references to something copied later. Objects and components waiting for destruction are
// left out.
std::unique_ptr<SceneObject> CloneTree(World& world, const SceneObject& original) {
  std::unordered_map<const EngineObject*, EngineObject*> copies;
  std::vector<std::pair<Component*, const ComponentType*>> cloned;
  // Kept across calls, so an unregistered type is warned about once and not on every clone.
  static std::set<std::string> warned;

  std::function<std::unique_ptr<SceneObject>(const SceneObject&)> copy = [&](const SceneObject& s) {
    auto o = world.CreateDetached(s.name());
    o->SetTag(s.tag());
    o->SetLayer(s.layer());
    o->SetActive(s.activeSelf());
    o->SetLocalPosition(s.localPosition());
    o->SetLocalRotation(s.localRotation());
    o->SetLocalScale(s.localScale());
    copies[&s] = o.get();
    for (const auto& c : s.components()) {
      if (c->destroyPending()) continue;
      const ComponentType* type = ComponentRegistry::Shared().TypeOf(*c);
      if (!type) {
        const std::string typeName = typeid(*c).name();
        if (warned.insert(typeName).second)
          log::Warn("a component of '" + s.name() + "' is not registered and is not copied (" + typeName + ")");
        continue;
      }
      std::unique_ptr<Component> n = type->create();
      n->SetEnabled(c->enabled());
      for (const auto& f : type->fields) f.copy(*n, *c);
      // Noted before the move below empties n; the component itself stays at the same address.
      copies[c.get()] = n.get();
      cloned.emplace_back(n.get(), type);
      o->AddComponentPtr(std::move(n));
    }
    for (const auto& child : s.children())
      if (!child->destroyPending()) world.Adopt(copy(*child), o.get());
    return o;
  };
  std::unique_ptr<SceneObject> root = copy(original);

  // A reference into the original tree is moved to the matching copy. One that points elsewhere or
  // is empty is not found in copies and stays as it is.
  const RefVisitor remap = [&](ObjectRefBase& ref) {
    if (auto it = copies.find(ref.raw()); it != copies.end()) ref.AssignRaw(it->second);
  };
  for (auto& [component, type] : cloned)
    for (const auto& f : type->fields)
      if (f.visitRefs) f.visitRefs(*component, remap);
  return root;
}

Json DumpComponent(const Component& component) {
  Json out = Json::object();
  const ComponentType* type = ComponentRegistry::Shared().TypeOf(component);
  out["type"] = type ? type->name : std::string(typeid(component).name());
  out["enabled"] = component.enabled();
  // Inherited fields come first in the list, so where a name occurs twice the derived type's value
  // is written last and stands, in line with FindField.
  if (type)
    for (const auto& f : type->fields) out[f.name] = f.write(component);
  return out;
}

// Writes the keys BuildObject reads, except template: an instance is dumped in full, with its
// components and children. Unlike CloneTree, this includes those waiting for destruction.
Json DumpObject(const SceneObject& object) {
  Json out = Json::object();
  out["name"] = object.name();
  if (object.tag() != "Untagged") out["tag"] = object.tag();
  out["layer"] = object.layer();
  out["active"] = object.activeSelf();
  out["position"] = FieldCodec<glm::vec3>::Write(object.localPosition());
  out["rotation"] = FieldCodec<glm::quat>::Write(object.localRotation());
  out["scale"] = FieldCodec<glm::vec3>::Write(object.localScale());
  Json components = Json::array();
  for (const auto& c : object.components()) components.push_back(DumpComponent(*c));
  out["components"] = std::move(components);
  Json children = Json::array();
  for (const auto& c : object.children()) children.push_back(DumpObject(*c));
  out["children"] = std::move(children);
  return out;
}

}  // namespace platform
