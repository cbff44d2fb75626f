// Models from glTF binary files: what the good fixture holds in the scene's frame, and every way a
// file can fail reading as one warning and no model.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/log/log.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/looks/model_library.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/storage/atomic_file.h"

using namespace platform;

namespace {

// Passed with each lookup, as the shared library is not tied to one directory.
const std::filesystem::path kModels = std::filesystem::path(DINER_TEST_FIXTURES) / "models";

// Compares axis by axis, so a failure names the box corner and the coordinate that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

// Every triangle wound counter-clockwise seen from outside, its normals pointing away from the
// centre of the (convex) shape.
void ExpectOutward(const ModelPrimitive& p, glm::vec3 centre) {
  // An ASSERT in a helper leaves only the helper, but that is enough to keep the loop from
  // indexing normals that are not there.
  ASSERT_EQ(p.normals.size(), p.positions.size());
  // The t + 2 bound keeps a trailing incomplete triangle from being read past the end.
  for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3) {
    const glm::vec3 a = p.positions[p.indices[t]], b = p.positions[p.indices[t + 1]], c = p.positions[p.indices[t + 2]];
    // Points from the shape's centre to the middle of the triangle. In a convex shape that is
    // always the outer side, so it can serve as the reference for both checks.
    const glm::vec3 out = (a + b + c) / 3.0f - centre;
    // The cross product of two edges points to the side from which the corners run
    // counter-clockwise, so a positive dot product means the winding faces out.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), out), 0.0f) << "triangle " << t / 3 << " is wound inwards";
    EXPECT_GT(glm::dot(p.normals[p.indices[t]], out), 0.0f) << "triangle " << t / 3 << " has an inward normal";
  }
}

TEST(ModelLibraryTest, GoodModelHoldsItsNodesBoundsAndMaterialsInTheScenesFrame) {
  log::ScopedCapture capture;
  const Model* m = ModelLibrary::Shared().Find(kModels, "good");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(m->name, "good");

  // FindNode gives an index into nodes, negative when there is no such name, so both are checked
  // before they are cast and used.
  const int body = m->FindNode("Body"), lid = m->FindNode("Lid");
  ASSERT_GE(body, 0);
  ASSERT_GE(lid, 0);
  const ModelNode& b = m->nodes[static_cast<std::size_t>(body)];
  const ModelNode& l = m->nodes[static_cast<std::size_t>(lid)];
  EXPECT_EQ(b.parent, -1);
  EXPECT_EQ(l.parent, body);
  EXPECT_EQ(b.children, std::vector<int>{lid});
  // The lid sits on the body, 0.25 m towards Blender's +X: the model's left, the scene's -X.
  ExpectNear(l.origin(), {-0.25f, 1.0f, 0.0f}, "lid origin");
  ASSERT_TRUE(l.bounds && b.bounds);
  // The lid is a 0.5 m cube centred at x = -0.25 and standing at y = 1, hence x from -0.5 to 0 and
  // y from 1 to 1.5.
  ExpectNear(l.bounds->min, {-0.5f, 1.0f, -0.25f}, "lid min");
  ExpectNear(l.bounds->max, {0.0f, 1.5f, 0.25f}, "lid max");
  // A node's bounds take in its children: the body alone ends at y = 1, and the lid on top raises
  // the maximum to 1.5.
  ExpectNear(b.bounds->min, {-0.5f, 0.0f, -0.5f}, "body subtree min");
  ExpectNear(b.bounds->max, {0.5f, 1.5f, 0.5f}, "body subtree max");
  ExpectNear(m->bounds.min, b.bounds->min, "model min");
  ExpectNear(m->bounds.max, b.bounds->max, "model max");

  // Each node's mesh names its own material.
  auto materialOf = [&](const ModelNode& n) -> const ModelMaterial& {
    // Node, mesh, primitive and material are linked by index. A missing index of -1 becomes huge
    // in the cast, so at() throws instead of reading outside the vector.
    const ModelPrimitive& p = m->meshes.at(static_cast<std::size_t>(n.mesh)).primitives.at(0);
    return m->materials.at(static_cast<std::size_t>(p.material));
  };
  const ModelMaterial& red = materialOf(b);
  const ModelMaterial& blue = materialOf(l);
  EXPECT_EQ(red.name, "Red");
  EXPECT_EQ(red.baseColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(red.emissive, (Color{0, 0, 0, 1}));
  EXPECT_EQ(blue.name, "Blue");
  EXPECT_EQ(blue.baseColor, (Color{0, 0, 1, 1}));
  EXPECT_EQ(blue.emissive, (Color{0, 0, 0.5f, 1}));
  EXPECT_FLOAT_EQ(red.roughness, 0.5f);
  EXPECT_FLOAT_EQ(red.metallic, 0.0f);

  // Mirroring X must not turn the boxes inside out.
  ExpectOutward(m->meshes.at(static_cast<std::size_t>(b.mesh)).primitives.at(0), {0.0f, 0.5f, 0.0f});

  // The same pointer comes back, so the model belongs to the library and the test must not free
  // it.
  EXPECT_EQ(ModelLibrary::Shared().Find(kModels, "good"), m);  // read once
}

// One file that cannot be used, with the words its warning has to contain.
struct FailingFile {
  const char* name;
  const char* reason;  // in the one warning
};

class ModelFileFailureTest : public ::testing::TestWithParam<FailingFile> {};

// The shared library lives as long as the process and remembers failures, so a case must use a
// name that no earlier test has looked up in this directory; otherwise its warning has already
// been given.
TEST_P(ModelFileFailureTest, IsOneWarningAndNoModel) {
  const FailingFile c = GetParam();
  log::ScopedCapture capture;
  EXPECT_EQ(ModelLibrary::Shared().Find(kModels, c.name), nullptr);
  // The second lookup fails as well but must stay silent, which the line count below confirms.
  EXPECT_EQ(ModelLibrary::Shared().Find(kModels, c.name), nullptr);
  ASSERT_EQ(capture.lines().size(), 1u) << "reported once";
  const auto& line = capture.lines().front();
  EXPECT_EQ(line.level, log::Level::Warn);
  EXPECT_NE(line.text.find("model '" + std::string(c.name) + "'"), std::string::npos) << line.text;
  EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
}

// Cases are named by index because gtest allows only letters, digits and underscores in a test
// name, and these file names hold dots and slashes. The last two are refused for the form of the
// name, even though good.glb exists.
INSTANTIATE_TEST_SUITE_P(
    Files, ModelFileFailureTest,
    ::testing::Values(FailingFile{"no_meshes", "no_meshes.glb: has no meshes"},
                      FailingFile{"truncated", "truncated.glb: not a glTF binary file"},
                      FailingFile{"nowhere", "nowhere.glb does not exist"},
                      FailingFile{"../models/good", "not a model name"}, FailingFile{"good.glb", "not a model name"}),
    [](const auto& info) { return std::to_string(info.index); });

// good.glb with its JSON chunk changed, packed again as a glTF binary.
std::vector<std::uint8_t> GoodWith(const std::function<void(Json&)>& change) {
  const auto bytes = storage::ReadFileBytes(kModels / "good.glb");
  // A glTF binary opens with a 12-byte header and an 8-byte chunk header, so the JSON starts at
  // byte 20 and a shorter file has none.
  if (!bytes || bytes->size() < 20) {
    ADD_FAILURE() << "good.glb unreadable";
    // ADD_FAILURE does not stop the test, so the caller carries on with empty bytes.
    return {};
  }
  auto u32 = [&](std::size_t at) {
    std::uint32_t v;
    // Copied byte by byte because the address need not be aligned for a 32-bit read.
    std::memcpy(&v, bytes->data() + at, 4);
    return v;
  };
  // Byte 12 holds the length of the JSON chunk, which also tells where the binary chunk begins.
  const std::uint32_t jsonLength = u32(12);
  Json json = Json::parse(bytes->begin() + 20, bytes->begin() + 20 + jsonLength);
  change(json);
  // Chunks must end on a 4-byte boundary and JSON is padded with spaces, so 1001 bytes of text
  // become 1004.
  std::string text = json.dump();
  while (text.size() % 4) text += ' ';
  // The first 20 bytes are taken over with their old lengths, which are corrected below once the
  // new sizes are known.
  std::vector<std::uint8_t> out(bytes->begin(), bytes->begin() + 20);
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), bytes->begin() + 20 + jsonLength, bytes->end());  // the binary chunk as it was
  const auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  // The total length at byte 8 can be written only after both chunks are in place. The JSON length
  // at byte 12 counts the padding too.
  put(8, static_cast<std::uint32_t>(out.size()));
  put(12, static_cast<std::uint32_t>(text.size()));
  return out;
}

// One change to the good model's JSON and the words that the refusal must contain.
struct Damage {
  const char* what;
  std::function<void(Json&)> change;
  const char* reason;
};

TEST(ModelParseTest, DamagedContentsAreRefusedWithTheReason) {
  // Each entry starts again from the good file and spoils one thing, so the reason can be tied to
  // that fault. The binary data stays as it was; only the JSON that describes it changes.
  const Damage cases[] = {
      {"an accessor longer than its view", [](Json& j) { j["accessors"][0]["count"] = 25; },
       "accessor 0 reaches past the end of its buffer view"},
      {"an accessor starting past its view", [](Json& j) { j["accessors"][3]["byteOffset"] = 4096; },
       "accessor 3 reaches past the end of its buffer view"},
      {"a view longer than its buffer", [](Json& j) { j["bufferViews"][4]["byteLength"] = 100000; }, "buffer view 4"},
      {"a stride shorter than an element", [](Json& j) { j["bufferViews"][0]["byteStride"] = 4; }, "stride shorter"},
      {"an index past the vertices",
       [](Json& j) {
         // The body's positions read as 32-bit indices: float bits, far past its 24 vertices.
         j["accessors"].push_back({{"bufferView", 3}, {"componentType", 5125}, {"count", 36}, {"type", "SCALAR"}});
         // Points at the accessor just added. Its 36 indices of 4 bytes take 144 bytes, well
         // within the 24 positions of 12 bytes, so the size check passes and the vertex check has
         // to catch it.
         j["meshes"][1]["primitives"][0]["indices"] = j["accessors"].size() - 1;
       },
       "names vertex"},
      {"positions of the wrong type", [](Json& j) { j["accessors"][0]["type"] = "VEC2"; }, "accessor 0 has the wrong element type"},
      {"a missing accessor", [](Json& j) { j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 40; }, "accessor 40 does not exist"},
      {"a node loop", [](Json& j) { j["nodes"][0]["children"] = {1}; }, "loop"},
      {"a node with two parents",
       [](Json& j) {
         // Node 0 is already a child of node 1, so a second node claiming it breaks the tree. The
         // loop case above relies on the same link.
         j["nodes"].push_back({{"name", "Other"}, {"children", {0}}});
       },
       "two parents"},
      {"a missing material", [](Json& j) { j["meshes"][0]["primitives"][0]["material"] = 7; }, "material 7"},
      {"a missing mesh", [](Json& j) { j["nodes"][0]["mesh"] = 9; }, "mesh 9"},
      {"a short matrix", [](Json& j) {
         // glTF does not let a node have both a matrix and a translation, so the translation goes
         // first and the matrix's length is the only fault left.
         j["nodes"][0].erase("translation");
         j["nodes"][0]["matrix"] = {1, 0, 0};
       }, "matrix of 3 numbers"},
      {"a buffer outside the file", [](Json& j) { j["buffers"][0]["uri"] = "/etc/hostname"; }, "'/etc/hostname' is outside the file"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // ParseModel reports through error and a null result; unlike the library's Find, it works on
    // bytes and needs no file for each fault.
    EXPECT_EQ(ParseModel(GoodWith(c.change), error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ModelParseTest, OtherModesAreLeftOutAndMissingNormalsAreMadeFlat) {
  std::string error;
  std::vector<std::string> warnings;
  auto m = ParseModel(GoodWith([](Json& j) {
                        // Mode 1 is lines in glTF, and only triangles can be drawn here. Losing
                        // one primitive is a warning, not a failure.
                        j["meshes"][0]["primitives"][0]["mode"] = 1;  // the lid as lines
                        j["meshes"][1]["primitives"][0]["attributes"].erase("NORMAL");
                      }),
                      error, &warnings);
  ASSERT_NE(m, nullptr) << error;
  // Only the primitive left out is warned about; making up the missing normals is not.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("mesh 'Lid': a primitive of mode 1 is left out"), std::string::npos) << warnings[0];
  const ModelNode& lid = m->nodes[static_cast<std::size_t>(m->FindNode("Lid"))];
  // The lid's node is still there and can be found, but with nothing to draw it has no bounds.
  EXPECT_FALSE(lid.bounds);
  // Without the lid the top of the model drops from 1.5 to 1.
  ExpectNear(m->bounds.max, {0.5f, 1.0f, 0.5f}, "only the body is left");

  const ModelPrimitive& body = m->meshes.at(1).primitives.at(0);
  // A box has 12 triangles, and 12 x 3 = 36. Corners shared between triangles are split up,
  // because a flat normal belongs to one face only.
  EXPECT_EQ(body.positions.size(), 36u);  // one corner each, for a normal each
  ExpectOutward(body, {0.0f, 0.5f, 0.0f});
  for (const glm::vec3& n : body.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);

  // Nothing left to draw at all reads as no model.
  EXPECT_EQ(ParseModel(GoodWith([](Json& j) {
                         // Mode 0 is points, so here both meshes lose their only primitive.
                         for (auto& mesh : j["meshes"]) mesh["primitives"][0]["mode"] = 0;
                       }),
                       error),
            nullptr);
  EXPECT_NE(error.find("no triangles"), std::string::npos) << error;
}

// The renderer's box for the headless game: the part or the whole as drawn, scaled and moved.
TEST(ModelLibraryTest, RendererBoundsFollowSizeCenterAndNode) {
  World world;
  // The root is the fixture directory itself, and the renderers find "good" in the models
  // directory beneath it.
  world.SetResourceRoot(DINER_TEST_FIXTURES);
  log::ScopedCapture capture;
  LoadSceneJson(world, Json::parse(R"({"objects": [
      {"name": "Whole", "components": [{"type": "MeshRenderer", "shape": "model", "model": "good",
          "size": [2, 2, 2], "center": [0, 0.5, 0]}]},
      {"name": "Lid", "components": [{"type": "MeshRenderer", "shape": "model", "model": "good", "node": "Lid"}]},
      {"name": "NoPart", "components": [{"type": "MeshRenderer", "shape": "model", "model": "good", "node": "Arm"}]},
      {"name": "Gone", "components": [{"type": "MeshRenderer", "shape": "model", "model": "absent"}]},
      {"name": "Box", "components": [{"type": "MeshRenderer", "model": "good"}]}]})"),
                "models.json");
  auto bounds = [&](const char* name) { return world.Find(name)->GetComponent<MeshRenderer>()->ModelBounds(); };
  const auto whole = bounds("Whole");
  ASSERT_TRUE(whole);
  // The model spans -0.5 to 0.5 across and 0 to 1.5 up. Size 2 makes that -1 to 1 and 0 to 3, and
  // then the center lifts it by 0.5 to reach 0.5 to 3.5.
  ExpectNear(whole->min, {-1.0f, 0.5f, -1.0f}, "whole min");
  ExpectNear(whole->max, {1.0f, 3.5f, 1.0f}, "whole max");
  const auto lid = bounds("Lid");
  ASSERT_TRUE(lid);
  // A named node is measured from its own origin: x from -0.5 to 0 less the origin's -0.25 gives
  // -0.25 to 0.25, and y from 1 to 1.5 less 1 gives 0 to 0.5.
  ExpectNear(lid->min, {-0.25f, 0.0f, -0.25f}, "lid min, from its own origin");
  ExpectNear(lid->max, {0.25f, 0.5f, 0.25f}, "lid max");
  EXPECT_EQ(world.Find("Lid")->GetComponent<MeshRenderer>()->node, "Lid");
  // An unknown node gives no bounds rather than those of the whole model, and a model that does
  // not load gives none either.
  EXPECT_FALSE(bounds("NoPart"));
  EXPECT_FALSE(bounds("Gone"));
  EXPECT_FALSE(bounds("Box"));  // not a model shape
}

}  // namespace
