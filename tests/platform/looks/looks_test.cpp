/*
 * Checks how surfaces get their look: MaterialLibrary loads materials by name from the fixture
 * directory, and MeshRenderer holds them in numbered slots. Materials are shared records, so a
 * renderer that needs something different either sets keywords of its own or asks for its own
 * instance of a slot. Faulty files and unknown names are expected to leave log lines and a usable
 * world. Slots are filled both from code and from scene JSON.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/looks/material_library.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// The library is bound to the world while the fixture is constructed, before SetUp sets the
// resource root. Member order matters: world has to be declared first because library is
// initialised from it.
class LooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetDiagnosticsEnabled(true);
    world.SetResourceRoot(DINER_TEST_FIXTURES "/looks");
  }
  World world;
  MaterialLibrary& library = MaterialLibrary::Of(world);
};

TEST_F(LooksTest, MaterialsLoadOnceByNameAndAreShared) {
  auto tiles = library.Find("BlueTiles");
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->name, "BlueTiles");
  EXPECT_EQ(tiles->texture, ProceduralTexture::Tiles);
  EXPECT_EQ(tiles->textureScale, glm::vec2(4, 4));
  EXPECT_EQ(tiles->textureColor, (Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(tiles->color.b, 0.8f);
  // Compares the handles, not the contents: a second lookup must give the same record.
  EXPECT_EQ(library.Find("BlueTiles"), tiles);
  EXPECT_TRUE(library.Find("StoveHot")->IsKeywordEnabled("_EMISSION"));
}

TEST_F(LooksTest, FaultyMaterialFilesAreReportedAndLoadWhatTheyCan) {
  log::ScopedCapture capture;
  auto faulty = library.Find("Faulty");
  ASSERT_TRUE(faulty);
  EXPECT_TRUE(capture.contains("Faulty.json: field 'texture': unknown value \"marble\""));
  EXPECT_TRUE(capture.contains("Faulty.json: field 'shininess': unknown field"));
  // The unknown texture falls back to None, while the valid textureScale in the same file is still
  // taken.
  EXPECT_EQ(faulty->texture, ProceduralTexture::None);
  EXPECT_EQ(faulty->textureScale, glm::vec2(3, 3));

  EXPECT_FALSE(library.Find("NotJson"));
  EXPECT_TRUE(capture.contains("NotJson.json: not valid JSON"));
  EXPECT_FALSE(library.Find("Nowhere"));
  // Asked for twice on purpose, so that the count below can show that a failed lookup is
  // remembered.
  EXPECT_FALSE(library.Find("Nowhere"));
  // A name with directories in it finds nothing, although BlueTiles loads by its plain name.
  EXPECT_FALSE(library.Find("../looks/materials/BlueTiles"));
  int nowhere = 0;
  // Each matching line adds one, as the comparison converts to 0 or 1.
  for (const auto& line : capture.lines()) nowhere += line.text.find("'Nowhere'") != std::string::npos;
  EXPECT_EQ(nowhere, 1);  // reported once
}

TEST_F(LooksTest, RendererSlotsComeFromTheSceneFileByName) {
  log::ScopedCapture capture;
  LoadSceneJson(world, Json::parse(R"({"objects": [
      {"name": "Wall", "components": [{"type": "MeshRenderer", "shape": "box", "size": [4, 3, 0.2],
          "materials": ["OldPlaster", "BlueTiles", null]}]},
      {"name": "Wall2", "components": [{"type": "MeshRenderer", "materials": ["OldPlaster", "Marble"]}]}]})"),
                "walls.json");
  auto* wall = world.Find("Wall")->GetComponent<MeshRenderer>();
  auto* wall2 = world.Find("Wall2")->GetComponent<MeshRenderer>();
  ASSERT_EQ(wall->materials.size(), 3u);
  EXPECT_EQ(wall->size, glm::vec3(4, 3, 0.2f));
  EXPECT_EQ(wall->material()->name, "OldPlaster");
  EXPECT_EQ(wall->materials[0], wall2->materials[0]);  // one shared record
  // null in the file keeps its place as an empty slot, so the numbering of the slots is unchanged.
  EXPECT_FALSE(wall->materials[2]);

  // A name that names nothing: one error naming file, object and field; the name is kept.
  EXPECT_TRUE(capture.contains("walls.json: object 'Wall2': component 'MeshRenderer': field 'materials[1]': no material named 'Marble'"));
  EXPECT_FALSE(wall2->materials[1]);
  // Since the unresolved name stays in the slot, dumping the component writes back what the file
  // said.
  EXPECT_EQ(wall2->materials[1].name, "Marble");
  EXPECT_EQ(DumpComponent(*wall2)["materials"], Json::parse(R"(["OldPlaster", "Marble"])"));
}

TEST_F(LooksTest, AFinishReplacesTheFirstSlotAndTheSurfacesOwnSlot) {
  auto* wall = world.CreateObject("Wall")->AddComponent<MeshRenderer>();
  wall->materials = {library.Ref("OldPlaster"), library.Ref("OldPlaster"), library.Ref("OldPlaster")};
  const MaterialRef finish = library.Ref("BlueTiles");
  struct Case {
    int meshMaterialIndex;
    std::vector<std::string> slots;
  };
  for (const Case& c : {Case{0, {"BlueTiles", "OldPlaster", "OldPlaster"}}, Case{2, {"BlueTiles", "OldPlaster", "BlueTiles"}}}) {
    // Slots are refilled for each case, so a finish from the case before cannot make this one
    // pass.
    wall->materials.assign(3, library.Ref("OldPlaster"));
    ASSERT_TRUE(wall->SetMaterial(0, finish));
    // With index 0 both calls hit the same slot and only one changes; with index 2 the first and
    // last slots change and the middle one stays.
    ASSERT_TRUE(wall->SetMaterial(c.meshMaterialIndex, finish));
    std::vector<std::string> names;
    for (const auto& m : wall->materials) names.push_back(m->name);
    EXPECT_EQ(names, c.slots);
  }
  // A slot that the renderer does not have is refused, not grown or written past the end.
  EXPECT_FALSE(wall->SetMaterial(3, finish));
  EXPECT_FALSE(wall->SetMaterial(-1, finish));
  EXPECT_EQ(wall->materials.size(), 3u);
}

TEST_F(LooksTest, RendererKeywordsStayOnTheirRenderer) {
  // Two fryers share a material; switching one on must not light the other.
  auto* fryer = world.CreateObject("Fryer")->AddComponent<MeshRenderer>();
  auto* other = world.CreateObject("Fryer2")->AddComponent<MeshRenderer>();
  fryer->materials = {library.Ref("OldPlaster")};
  other->materials = {library.Ref("OldPlaster")};
  // The keyword is stored on the renderer, not in the shared material, as the two checks after the
  // next one show.
  fryer->EnableKeyword("_EMISSION");
  EXPECT_TRUE(fryer->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(other->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(library.Find("OldPlaster")->IsKeywordEnabled("_EMISSION"));

  // The material's own keywords show through unless the renderer turns them off.
  auto* stove = world.CreateObject("Stove")->AddComponent<MeshRenderer>();
  stove->materials = {library.Ref("StoveHot"), library.Ref("OldPlaster")};
  EXPECT_TRUE(stove->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(stove->IsKeywordEnabledFor(1, "_EMISSION"));
  // The renderer's own setting outranks the material's, so this hides a keyword that StoveHot
  // itself has on.
  stove->DisableKeyword("_EMISSION");
  EXPECT_FALSE(stove->IsKeywordEnabled("_EMISSION"));
  stove->EnableKeyword("_EMISSION");
  // Enabling on the renderer reaches every slot, including slot 1, whose material does not have
  // the keyword.
  EXPECT_TRUE(stove->IsKeywordEnabledFor(1, "_EMISSION"));
}

TEST_F(LooksTest, InstancedMaterialIsTheRenderersOwn) {
  auto* a = world.CreateObject("A")->AddComponent<MeshRenderer>();
  auto* b = world.CreateObject("B")->AddComponent<MeshRenderer>();
  a->materials = {library.Ref("OldPlaster")};
  b->materials = {library.Ref("OldPlaster")};
  // The first call gives the renderer a copy of its own, and later calls return that same copy.
  // The colour set on it therefore stays away from b and from the library.
  Material* own = a->InstanceMaterial(0);
  ASSERT_NE(own, nullptr);
  own->color = Color{1, 0, 0, 1};
  EXPECT_EQ(a->InstanceMaterial(0), own);
  EXPECT_EQ(b->material()->color, library.Find("OldPlaster")->color);
  EXPECT_NE(b->material()->color, own->color);
  // The slot keeps the material's name after it has been given its own instance.
  EXPECT_EQ(a->materials[0].name, "OldPlaster");
  EXPECT_EQ(a->InstanceMaterial(5), nullptr);
}

TEST_F(LooksTest, InstantiateCopiesShapeSlotsAndKeywords) {
  auto* r = world.CreateObject("Chair")->AddComponent<MeshRenderer>();
  r->shape = MeshShape::Model;
  r->model = "chair";
  r->materials = {library.Ref("BlueTiles")};
  r->EnableKeyword("_EMISSION");
  auto* copy = world.Instantiate(r->object())->GetComponent<MeshRenderer>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->shape, MeshShape::Model);
  EXPECT_EQ(copy->model, "chair");
  // The copy refers to the same material record, whereas the keyword, being the renderer's own, is
  // carried over with it.
  EXPECT_EQ(copy->materials[0], r->materials[0]);
  EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
}

}  // namespace
