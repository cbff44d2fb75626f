/*
 * Checks how scenes and templates written in JSON become objects and components, and how faulty
 * input is reported. The component types below are registered by name with their fields; the tests
 * then load JSON text, look the objects up by path and compare the fields with what was written.
 * Captured log lines show that good input is silent and that bad input costs one error while the
 * rest still loads. Later tests cover template instances and overrides, changing parents, rotation
 * angles and the component registry itself.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

enum class Mood { Calm, Hungry, Angry };

// A plain struct, not a component: Describe lists its fields so that a list of seats can be read
// from JSON and references inside the list can be resolved.
struct Seat {
  glm::vec3 point{0.0f};
  ObjectRef<SceneObject> chair;
  static void Describe(FieldTable<Seat>& t) { t.Field("point", &Seat::point).Field("chair", &Seat::chair); }
};

// Carries a field of each kind that the tests author: numbers, text, an enum, a rotation, a
// colour, references to objects and components, a list and a template.
class Table : public Component {
 public:
  int capacity = 2;
  float price = 0.0f;
  bool outdoor = false;
  std::string label;
  Mood mood = Mood::Calm;
  glm::quat facing{1, 0, 0, 0};
  Color tint;
  ObjectRef<SceneObject> leg;
  // Authored as a path to an object, like the object reference above, but it ends up pointing at
  // the Table component on that object.
  ObjectRef<Table> neighbour;
  std::vector<Seat> seats;
  TemplateRef spawn;
  int runtimeOnly = 0;  // not authored: an instance starts with the default
};

class RoundTable : public Table {
 public:
  float radius = 1.0f;
};

class SceneFileTest : public ::testing::Test {
 protected:
  // Only what is registered here can be written in JSON. Leaving runtimeOnly out is deliberate:
  // the instantiation test relies on an unregistered field not being copied.
  static void SetUpTestSuite() {
    RegisterEnumNames<Mood>({{"Calm", Mood::Calm}, {"Hungry", Mood::Hungry}, {"Angry", Mood::Angry}});
    auto& r = ComponentRegistry::Shared();
    r.Register<Table>("Table")
        .Field("capacity", &Table::capacity)
        .Field("price", &Table::price)
        .Field("outdoor", &Table::outdoor)
        .Field("label", &Table::label)
        .Field("mood", &Table::mood)
        .Field("facing", &Table::facing)
        .Field("tint", &Table::tint)
        .Field("leg", &Table::leg)
        .Field("neighbour", &Table::neighbour)
        .Field("seats", &Table::seats)
        .Field("spawn", &Table::spawn);
    // Inherits makes the fields of Table available under this type too, so one RoundTable entry
    // can set both capacity and radius.
    r.Register<RoundTable>("RoundTable").Inherits<Table>().Field("radius", &RoundTable::radius);
  }
  World world;
};

TEST_F(SceneFileTest, AuthoredFieldsOfEveryKindAreRead) {
  // Added before the load so that the name "Cup" in the scene has a template to refer to.
  world.AddTemplate("Cup", world.CreateDetached("Cup"));
  const Json scene = Json::parse(R"({"objects": [
    {"name": "Room", "children": [
      {"name": "A", "tag": "Indicator", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "RoundTable", "capacity": 4, "price": 12.5, "outdoor": true, "label": "by the window",
                       "mood": "Hungry", "facing": [0, 180, 0], "tint": "#ff8000", "leg": "./Leg",
                       "neighbour": "Room/B", "radius": 0.75, "spawn": "Cup",
                       "seats": [{"point": [0, 0, 1], "chair": "Room/A/Leg"}, {"point": [0, 0, -1]}]}],
       "children": [{"name": "Leg"}]},
      {"name": "B", "active": false, "components": [{"type": "Table", "mood": 2, "enabled": false}]}
    ]}]})");
  log::ScopedCapture capture;
  LoadSceneJson(world, scene, "room.json");
  // Good input must log nothing at all, not even a warning.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;

  SceneObject* a = world.Find("Room/A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Indicator");
  EXPECT_EQ(a->layer(), 3);
  EXPECT_NEAR(glm::distance(a->position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  // A turn of 90 degrees about Y takes the forward axis from +Z to +X.
  EXPECT_NEAR(glm::distance(a->forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  auto* t = a->GetComponent<RoundTable>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->capacity, 4);
  EXPECT_FLOAT_EQ(t->price, 12.5f);
  EXPECT_TRUE(t->outdoor);
  EXPECT_EQ(t->label, "by the window");
  EXPECT_EQ(t->mood, Mood::Hungry);
  // The facing field is written in degrees as well; 180 about Y turns +Z into -Z.
  EXPECT_NEAR(glm::distance(t->facing * glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
  // The green part of #ff8000 is hexadecimal 80, which is 128 of 255.
  EXPECT_NEAR(t->tint.g, 128.0f / 255.0f, 1e-6f);
  // A path that starts with "./" is looked up from the object holding the component, while
  // "Room/B" starts from the top of the scene.
  EXPECT_EQ(t->leg.get(), a->Find("Leg"));
  // B is authored as inactive, so it is looked up with the call that includes hidden objects.
  SceneObject* b = world.FindIncludingHidden("Room/B");
  ASSERT_NE(b, nullptr);
  // B comes after A in the scene text, so a reference may point forward to an object that is
  // listed later.
  EXPECT_EQ(t->neighbour.get(), b->GetComponent<Table>());
  EXPECT_FLOAT_EQ(t->radius, 0.75f);
  ASSERT_EQ(t->seats.size(), 2u);
  EXPECT_EQ(t->seats[0].chair.get(), a->Find("Leg"));
  // The second seat names no chair, which leaves an empty reference and is not an error.
  EXPECT_FALSE(t->seats[1].chair);
  EXPECT_EQ(t->spawn.get(), world.GetTemplate("Cup"));
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(b->GetComponent<Table>()->enabled());
  // An enum can be written as its number as well as its name: 2 is Angry.
  EXPECT_EQ(b->GetComponent<Table>()->mood, Mood::Angry);
}

TEST_F(SceneFileTest, EachProblemIsOneErrorNamingFileObjectAndFieldAndTheRestStillLoads) {
  const Json scene = Json::parse(R"({"objects": [
    {"name": "Good", "components": [{"type": "Table", "capacity": 3}]},
    {"name": "Bad", "components": [
      {"type": "Table", "capacity": "four", "colour": 1, "mood": "Sleepy", "leg": "Nowhere/Leg", "price": 5},
      {"type": "Teapot"}]}
  ]})");
  log::ScopedCapture capture;
  LoadSceneJson(world, scene, "broken.json");
  std::vector<std::string> errors;
  for (const auto& l : capture.lines())
    if (l.level == log::Level::Error) errors.push_back(l.text);
  // Four errors come from the fields capacity, colour, mood and leg, and one from the unknown
  // Teapot type. A bad field does not stop its component: price follows them in the entry and is
  // still read as 5.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_TRUE(capture.contains("broken.json: object 'Bad': component 'Table': field 'capacity': expected a number"));
  EXPECT_TRUE(capture.contains("field 'colour': unknown field"));
  EXPECT_TRUE(capture.contains("field 'mood': unknown value \"Sleepy\""));
  EXPECT_TRUE(capture.contains("field 'leg': no object at \"Nowhere/Leg\""));
  EXPECT_TRUE(capture.contains("component 'Teapot': unknown component type"));

  EXPECT_EQ(world.Find("Good")->GetComponent<Table>()->capacity, 3);
  auto* bad = world.Find("Bad")->GetComponent<Table>();
  EXPECT_EQ(bad->capacity, 2);  // the default stays
  EXPECT_FLOAT_EQ(bad->price, 5.0f);
}

TEST_F(SceneFileTest, ABrokenFileIsAnErrorNotACrash) {
  log::ScopedCapture capture;
  EXPECT_FALSE(LoadSceneFile(world, "/nonexistent/scene.json"));
  EXPECT_TRUE(capture.contains("/nonexistent/scene.json"));
  // Valid JSON, but a list where the loader expects an object, so it is reported under the given
  // file name.
  LoadSceneJson(world, Json::parse(R"([1, 2])"), "list.json");
  EXPECT_TRUE(capture.contains("list.json"));
  // Well-formed, but the number does not fit a double: the JSON reader refuses it with another
  // kind of exception than for a syntax fault.
  testsupport::TempDir temp;
  testsupport::WriteTextFile(temp / "huge.json", R"({"objects": [{"name": "Far", "position": [1e999, 0, 0]}]})");
  EXPECT_FALSE(LoadSceneFile(world, temp / "huge.json"));
  EXPECT_EQ(LoadTemplateFile(world, temp / "huge.json"), nullptr);
  EXPECT_TRUE(capture.contains((temp / "huge.json").string() + ": not valid JSON"));
  // No partly built object may remain: neither the list nor the file with the huge number leaves
  // anything in the scene.
  EXPECT_TRUE(world.roots().empty());
}

// These numbers parse without trouble as JSON but do not fit their field. A float ends near
// 3.4e38, so 3.5e38 and 1e39 are too large for it though a double holds them; 7 matches no Mood,
// and 18446744073709551615 is the largest unsigned 64-bit value, far outside the enum.
TEST_F(SceneFileTest, AValueBeyondWhatItsFieldHoldsIsAnErrorAndTheDefaultStays) {
  struct Case {
    const char* object;
    const char* error;
  };
  const Case cases[] = {
      {R"({"position": [1e39, 0, 0]})", "field 'position': expected a list of 3 numbers"},
      {R"({"position": {"x": 1, "z": -1e39}})", "field 'position': expected numbers"},
      {R"({"scale": [1, 3.5e38, 1]})", "field 'scale': expected a list of 3 numbers"},
      {R"({"components": [{"type": "Table", "tint": [1, 1, 1e300]}]})", "field 'tint': expected a list of 4 numbers"},
      {R"({"components": [{"type": "Table", "mood": 7}]})", "field 'mood': unknown value 7"},
      {R"({"components": [{"type": "Table", "mood": 18446744073709551615}]})", "field 'mood': unknown value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // A new world for each case, so that "Thing" is the object of this case and its defaults are
    // not touched by an earlier one.
    World fresh;
    Json object = Json::parse(c.object);
    object["name"] = "Thing";
    // Cases without components get a plain Table, because the checks at the end read the mood and
    // tint of a Table in every case.
    if (!object.contains("components")) object["components"] = Json::array({Json{{"type", "Table"}}});
    log::ScopedCapture capture;
    LoadSceneJson(fresh, Json{{"objects", Json::array({object})}}, "far.json");
    // The problem is reported once, and nothing else in the object causes a second message.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(std::string("far.json: object 'Thing'"))) << capture.lines()[0].text;
    EXPECT_TRUE(capture.contains(c.error)) << capture.lines()[0].text;
    SceneObject* thing = fresh.Find("Thing");
    ASSERT_NE(thing, nullptr);
    // The whole list is refused, not just the bad number: a position of [1e39, 0, 0] leaves the
    // default, as does the scale whose first and last numbers were fine.
    EXPECT_EQ(thing->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(thing->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(thing->GetComponent<Table>()->mood, Mood::Calm);
    EXPECT_EQ(thing->GetComponent<Table>()->tint, Color{});
  }
}

TEST_F(SceneFileTest, ObjectsNestedTooDeepAreLeftOutWithOneErrorAndNoStackOverflow) {
  // Far deeper than the stack could take if every level were built.
  Json scene = {{"objects", Json::array()}};
  scene["objects"].push_back(Json{{"name", "L"}});
  // Always points at the innermost object. Each children array receives its single element before
  // the pointer moves there and is not touched again, so the pointer stays valid.
  Json* level = &scene["objects"][0];
  // Starts at 1 because the outermost object already exists, giving 100000 nested objects in all.
  for (int i = 1; i < 100000; ++i) {
    (*level)["children"] = Json::array();
    (*level)["children"].push_back(Json{{"name", "L"}});
    level = &(*level)["children"][0];
  }
  log::ScopedCapture capture;
  LoadSceneJson(world, scene, "deep.json");

  std::string path = "L";
  // The path begins with one name and gains 63 more, so it leads to the object at depth 64, the
  // last one that is built.
  for (int depth = 2; depth <= 64; ++depth) path += "/L";
  SceneObject* deepest = world.Find(path);
  ASSERT_NE(deepest, nullptr);
  EXPECT_TRUE(deepest->children().empty());
  // One error stands for the whole cut-off part, not one for each of the 99936 objects left out.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("deep.json: object '" + path + "': field 'children': objects nested more than 64 deep"));
}

TEST_F(SceneFileTest, EntriesOfOneTypeOverrideTheTemplatesComponentsOfThatTypeInOrderThenAddComponents) {
  world.AddTemplate("Counter", BuildTemplateJson(world, Json::parse(R"({"name": "Counter",
      "components": [{"type": "Table", "capacity": 1, "label": "left"}, {"type": "Table", "capacity": 2, "label": "right"}],
      "children": [{"name": "Stool A"}, {"name": "Stool B"}]})"), "counter.json"));
  // Each entry points seats at the instance's own children; every reference must land in the
  // component its entry describes.
  log::ScopedCapture capture;
  // The template has two Tables and the instance lists three. Entries are matched by type and
  // position: the first changes "left", the second changes "right", and the third finds no Table
  // left to match and adds a new one.
  LoadSceneJson(world, Json::parse(R"({"objects": [{"template": "Counter", "name": "Bar", "components": [
      {"type": "Table", "label": "first", "seats": [{"chair": "./Stool A"}]},
      {"type": "Table", "seats": [{"chair": "./Stool B"}, {"chair": "./Stool A"}]},
      {"type": "Table", "capacity": 9, "seats": [{"chair": "./Stool B"}, {"chair": "./Stool B"}, {"chair": "./Stool A"}]}]}]})"),
                "bar.json");
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;

  SceneObject* bar = world.Find("Bar");
  ASSERT_NE(bar, nullptr);
  SceneObject* a = bar->Find("Stool A");
  SceneObject* b = bar->Find("Stool B");
  // Three, not five: the first two entries change the template's components in place.
  ASSERT_EQ(bar->components().size(), 3u);
  const auto* first = dynamic_cast<Table*>(bar->components()[0].get());
  const auto* second = dynamic_cast<Table*>(bar->components()[1].get());
  const auto* added = dynamic_cast<Table*>(bar->components()[2].get());
  // Checked together before use, since a failed cast would give null and the lines below read
  // through these pointers.
  ASSERT_TRUE(first && second && added);
  // The first entry gives no capacity, so the template's 1 stays, while its label is replaced. The
  // second gives no label and keeps "right".
  EXPECT_EQ(first->capacity, 1);
  EXPECT_EQ(first->label, "first");
  // The entries list one, two and three seats, so a list or reference that landed in the wrong
  // component would show up as a wrong size or chair.
  ASSERT_EQ(first->seats.size(), 1u);
  EXPECT_EQ(first->seats[0].chair.get(), a);
  EXPECT_EQ(second->capacity, 2);
  EXPECT_EQ(second->label, "right");
  ASSERT_EQ(second->seats.size(), 2u);
  EXPECT_EQ(second->seats[0].chair.get(), b);
  EXPECT_EQ(second->seats[1].chair.get(), a);
  EXPECT_EQ(added->capacity, 9);
  // An added component starts from the defaults of its type and takes nothing from the template's
  // Tables.
  EXPECT_EQ(added->label, "");
  ASSERT_EQ(added->seats.size(), 3u);
  EXPECT_EQ(added->seats[2].chair.get(), a);
}

TEST_F(SceneFileTest, InstantiatingCopiesTheTreeAndPointsInternalReferencesAtTheCopies) {
  SceneObject* outside = world.CreateObject("Outside");
  // Paths inside a template begin with the name of its own root, here "Booth".
  auto tree = BuildTemplateJson(world, Json::parse(R"({"name": "Booth", "components": [
      {"type": "Table", "capacity": 6, "leg": "Booth/Leg", "neighbour": "Booth/Leg/Small",
       "seats": [{"chair": "Booth/Leg"}]}],
    "children": [{"name": "Leg", "position": [0, -1, 0],
                  "children": [{"name": "Small", "components": [{"type": "Table"}]}]}]})"),
                                "booth.json");
  ASSERT_NE(tree, nullptr);
  SceneObject* templ = world.AddTemplate("Booth", std::move(tree));
  auto* templTable = templ->GetComponent<Table>();
  // Set on the template only to show that instantiation copies registered fields: the copy below
  // has the default 0.
  templTable->runtimeOnly = 99;
  // This object is not part of the copied tree, so it has no counterpart there and the copy must
  // keep pointing at the original.
  templ->Find("Leg/Small")->GetComponent<Table>()->leg = outside;  // a reference out of the tree

  SceneObject* parent = world.CreateObject("Room");
  parent->SetLocalPosition({10, 0, 0});
  SceneObject* copy = world.Instantiate(templ, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  // The leg keeps its local offset of -1 in Y below the parent at X 10, which gives (10, -1, 0) in
  // the world.
  EXPECT_NEAR(glm::distance(copy->Find("Leg")->position(), glm::vec3(10, -1, 0)), 0.0f, 1e-5f);
  auto* t = copy->GetComponent<Table>();
  EXPECT_EQ(t->capacity, 6);
  EXPECT_EQ(t->runtimeOnly, 0);
  // References within the template must lead to the matching parts of the copy. Left pointing into
  // the template, they would make every instance share and change the template's objects.
  EXPECT_EQ(t->leg.get(), copy->Find("Leg"));
  EXPECT_EQ(t->neighbour.get(), copy->Find("Leg/Small")->GetComponent<Table>());
  EXPECT_EQ(t->seats.at(0).chair.get(), copy->Find("Leg"));
  EXPECT_EQ(copy->Find("Leg/Small")->GetComponent<Table>()->leg.get(), outside);
  // The template itself is untouched and outside the scene.
  EXPECT_EQ(templTable->leg.get(), templ->Find("Leg"));
  EXPECT_TRUE(templ->isTemplate());
  EXPECT_FALSE(copy->isTemplate());
  // The two found are the copy's own Table and the one on its Small child; the template's two are
  // not counted as part of the scene.
  EXPECT_EQ(world.FindObjectsOfType<Table>().size(), 2u);
}

TEST_F(SceneFileTest, ASceneEntryCanInstantiateATemplateAndOverrideIt) {
  world.AddTemplate("Stool", BuildTemplateJson(world, Json::parse(R"({"name": "Stool", "components": [
      {"type": "Table", "capacity": 1, "label": "plain"}]})"), "stool.json"));
  LoadSceneJson(world, Json::parse(R"({"objects": [
      {"template": "Stool", "name": "Stool 2", "position": [0, 0, 5],
       "components": [{"type": "Table", "label": "red"}]}]})"), "bar.json");
  SceneObject* s = world.Find("Stool 2");
  ASSERT_NE(s, nullptr);
  // One component shows that the entry changed the template's Table instead of adding a second one
  // beside it.
  ASSERT_EQ(s->components().size(), 1u);
  EXPECT_EQ(s->GetComponent<Table>()->capacity, 1);
  EXPECT_EQ(s->GetComponent<Table>()->label, "red");
}

struct PoseCase {
  glm::vec3 parentPos, parentEuler, parentScale;
  glm::vec3 childWorld;
};

class ReparentTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(ReparentTest, ReparentingKeepsOrReplacesTheWorldPose) {
  const PoseCase c = GetParam();
  World world;
  SceneObject* parent = world.CreateObject("parent");
  parent->SetLocalPosition(c.parentPos);
  parent->SetLocalEulerAngles(c.parentEuler);
  parent->SetLocalScale(c.parentScale);
  SceneObject* child = world.CreateObject("child");
  child->SetPosition(c.childWorld);
  child->SetEulerAngles({0, 30, 0});

  // With true the world pose is kept, so the local values are worked out anew from the parent's
  // position, rotation and scale.
  child->SetParent(parent, true);
  EXPECT_NEAR(glm::distance(child->position(), c.childWorld), 0.0f, 1e-4f);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(glm::abs(glm::dot(child->rotation(), QuatFromEulerDegrees({0, 30, 0}))), 1.0f, 1e-4f);
  EXPECT_EQ(parent->GetChild(0), child);

  // Read before the parent is removed. With false the local values are kept as they are, so
  // without a parent they become the world pose.
  const glm::vec3 local = child->localPosition();
  child->SetParent(nullptr, false);
  EXPECT_NEAR(glm::distance(child->position(), local), 0.0f, 1e-5f);
  EXPECT_EQ(parent->childCount(), 0);
}

// From no transform at all, to a shift with a quarter turn, to a full rotation with scale 2. The
// scales are uniform: a rotated child under an uneven scale could be sheared, which position,
// rotation and scale cannot express.
INSTANTIATE_TEST_SUITE_P(Poses, ReparentTest,
                         ::testing::Values(PoseCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}},
                                           PoseCase{{5, 0, -2}, {0, 90, 0}, {1, 1, 1}, {1, 2, 3}},
                                           PoseCase{{1, 1, 1}, {30, 45, 10}, {2, 2, 2}, {-4, 0, 7}}));

TEST(EulerTest, DegreesRoundTripInTheAuthoredOrder) {
  for (const glm::vec3& d : {glm::vec3(0, 90, 0), glm::vec3(30, 45, 10), glm::vec3(10, 200, 350), glm::vec3(80, 0, 0)}) {
    const glm::quat q = QuatFromEulerDegrees(d);
    // The angles themselves are not compared, since different triples can describe one rotation
    // and 350 degrees may come back as -10. Turning them into a quaternion again gives a form that
    // can be compared.
    const glm::quat back = QuatFromEulerDegrees(EulerDegreesFromQuat(q));
    EXPECT_NEAR(glm::abs(glm::dot(q, back)), 1.0f, 1e-4f) << d.x << "," << d.y << "," << d.z;
  }
  // Yaw first then pitch: a 90° yaw with a 30° pitch looks right and down.
  const glm::vec3 f = QuatFromEulerDegrees({30, 90, 0}) * glm::vec3(0, 0, 1);
  // The pitch of 30 lowers the forward axis to Y = -sin 30 = -0.5 and leaves cos 30, about 0.866,
  // in the level plane; the yaw of 90 then points that part along +X.
  EXPECT_NEAR(f.x, std::cos(glm::radians(30.0f)), 1e-5f);
  EXPECT_NEAR(f.y, -0.5f, 1e-5f);
}

}  // namespace

namespace {

// This pair is registered only in the test's private registry, so finding the base's fields proves
// which registry was searched.
struct BaseThing : platform::Component {
  int a = 0;
};
struct DerivedThing : BaseThing {
  int b = 0;
};

TEST(RegistryTest, InheritingUsesTheRegistryBeingFilledNotTheSharedOne) {
  // A private registry, as RegisterEngineComponents fills the shared one during its own set-up.
  platform::ComponentRegistry registry;
  registry.Register<BaseThing>("BaseThing").Field("a", &BaseThing::a);
  registry.Register<DerivedThing>("DerivedThing").Inherits<BaseThing>().Field("b", &DerivedThing::b);
  const platform::ComponentType* derived = registry.Find("DerivedThing");
  ASSERT_NE(derived, nullptr);
  EXPECT_NE(derived->FindField("a"), nullptr);
  EXPECT_NE(derived->FindField("b"), nullptr);
  // Filling a private registry must leave the shared one unchanged.
  EXPECT_EQ(platform::ComponentRegistry::Shared().Find("DerivedThing"), nullptr);
}

}  // namespace
