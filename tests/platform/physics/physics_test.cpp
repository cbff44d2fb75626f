#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "support/scene_builders.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

using testsupport::Box;

// Records the trigger entries an object hears of.
class TriggerLog : public Component {
 public:
  std::vector<std::string> entered;
  void OnTriggerEnter(Collider* other) override { entered.push_back(other->name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kStep);
  }
  PhysicsWorld& physics() { return PhysicsWorld::Of(world); }
  World world;
};

// A row of targets straight ahead of the origin, one per case, each on its own line (x).
TEST_F(PhysicsTest, RayHitsTheClosestColliderItMayHitWithinItsLength) {
  struct Case {
    const char* what;
    int layer;
    float distance;  // of the target's near face
    float rayLength;
    LayerMask mask;
    bool disabled;
    bool hidden;
    bool trigger;
    TriggerHits triggers;
    bool hit;
  };
  const Case cases[] = {
      {"plain target in reach", 0, 3.0f, 5.0f, kDefaultRaycastLayers, false, false, false, TriggerHits::Collide, true},
      {"just beyond the ray's length", 0, 5.1f, 5.0f, kDefaultRaycastLayers, false, false, false, TriggerHits::Collide, false},
      {"ignore-ray-cast layer, default mask", 2, 3.0f, 5.0f, kDefaultRaycastLayers, false, false, false, TriggerHits::Collide, false},
      {"ignore-ray-cast layer, asked for", 2, 3.0f, 5.0f, LayerBit(2), false, false, false, TriggerHits::Collide, true},
      {"layer left out of the mask", 8, 3.0f, 5.0f, ~LayerBit(8), false, false, false, TriggerHits::Collide, false},
      {"only its layer in the mask", 8, 3.0f, 5.0f, LayerBit(8), false, false, false, TriggerHits::Collide, true},
      {"disabled collider", 0, 3.0f, 5.0f, kDefaultRaycastLayers, true, false, false, TriggerHits::Collide, false},
      {"hidden object", 0, 3.0f, 5.0f, kDefaultRaycastLayers, false, true, false, TriggerHits::Collide, false},
      {"trigger volume", 0, 3.0f, 5.0f, kDefaultRaycastLayers, false, false, true, TriggerHits::Collide, true},
      {"trigger volume, triggers ignored", 0, 3.0f, 5.0f, kDefaultRaycastLayers, false, false, true, TriggerHits::Ignore, false},
      {"infinite ray", 0, 400.0f, kInfiniteDistance, kDefaultRaycastLayers, false, false, false, TriggerHits::Collide, true},
  };
  std::vector<SceneObject*> targets;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const float x = 10.0f * static_cast<float>(i);
    SceneObject* t = Box(world, c.what, {x, 0.0f, c.distance + 0.5f}, glm::vec3(1.0f));
    t->SetLayer(c.layer);
    t->GetComponent<BoxCollider>()->isTrigger = c.trigger;
    if (c.disabled) t->GetComponent<BoxCollider>()->SetEnabled(false);
    if (c.hidden) t->SetActive(false);
    targets.push_back(t);
  }
  Run(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const glm::vec3 origin(10.0f * static_cast<float>(i), 0.0f, 0.0f);
    const auto hit = physics().Raycast(origin, {0, 0, 1}, c.rayLength, c.mask, c.triggers);
    EXPECT_EQ(hit.has_value(), c.hit) << c.what;
    if (hit && c.hit) {
      EXPECT_EQ(hit->object, targets[i]) << c.what;
      EXPECT_NEAR(hit->distance, c.distance, 0.02f) << c.what;
      EXPECT_NEAR(hit->point.z, c.distance, 0.02f) << c.what;
      EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << c.what;
    }
  }
}

TEST_F(PhysicsTest, RayReportsTheNearestOfSeveralAndSkipsTheOneItStartsIn) {
  SceneObject* around = Box(world, "Around", {0, 0, 0}, glm::vec3(1.0f));
  Box(world, "Far", {0, 0, 6}, glm::vec3(1.0f));
  SceneObject* near = Box(world, "Near", {0, 0, 3}, glm::vec3(1.0f));
  Run(1);
  const auto hit = physics().Raycast({0, 0, 0}, {0, 0, 2}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, near);
  EXPECT_NEAR(hit->distance, 2.5f, 0.02f);

  const auto all = physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object->name(), "Near");
  EXPECT_EQ(all[1].object->name(), "Far");

  // A zero direction or length is no ray at all.
  EXPECT_FALSE(physics().Raycast({0, 0, -5}, {0, 0, 0}, 20.0f));
  EXPECT_FALSE(physics().Raycast({0, 0, -5}, {0, 0, 1}, 0.0f));
  // From outside, the box the ray started in before is hit like any other.
  const auto fromOutside = physics().Raycast({0, 0, -5}, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(fromOutside);
  EXPECT_EQ(fromOutside->object, around);
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsAndGoAwayWithThem) {
  SceneObject* parent = world.CreateObject("Shelf");
  SceneObject* box = Box(world, "Box", {0, 0, 5}, glm::vec3(1.0f), parent);
  Run(1);
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));

  parent->SetPosition({3, 0, 0});  // the child moves with its parent
  Run(1);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
  const auto hit = physics().Raycast({3, 0, 0}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, box);

  // A bigger box is a bigger target, at once after a sync.
  box->GetComponent<BoxCollider>()->size = glm::vec3(1.0f, 1.0f, 3.0f);
  physics().SyncTransforms();
  const auto bigger = physics().Raycast({3, 0, 0}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(bigger);
  EXPECT_NEAR(bigger->distance, 3.5f, 0.02f);

  world.Destroy(parent);
  Run(1);
  EXPECT_FALSE(physics().Raycast({3, 0, 0}, {0, 0, 1}, 10.0f));
  EXPECT_EQ(physics().colliderCount(), 0u);
}

TEST_F(PhysicsTest, TriggerEntryIsReportedOnceToBothSidesUntilTheyPartAgain) {
  SceneObject* zone = Box(world, "Zone", {0, 1, 0}, glm::vec3(2.0f));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<TriggerLog>();
  // A static box touching the zone never counts: nothing moves.
  Box(world, "Floor", {0, -0.5f, 0}, glm::vec3(10.0f, 1.0f, 10.0f));

  SceneObject* visitor = Box(world, "Visitor", {5, 1, 0}, glm::vec3(0.5f));
  visitor->AddComponent<RigidBody>()->isKinematic = true;
  auto* visitorLog = visitor->AddComponent<TriggerLog>();
  Run(2);
  EXPECT_TRUE(zoneLog->entered.empty());

  visitor->SetPosition({0.5f, 1, 0});
  Run(5);
  EXPECT_EQ(zoneLog->entered, std::vector<std::string>{"Visitor"});
  EXPECT_EQ(visitorLog->entered, std::vector<std::string>{"Zone"});

  visitor->SetPosition({5, 1, 0});
  Run(2);
  visitor->SetPosition({-0.5f, 1, 0});
  Run(2);
  EXPECT_EQ(zoneLog->entered.size(), 2u);

  // Switching the zone off and on while the visitor stays inside is a new entry.
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  Run(1);
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  Run(1);
  EXPECT_EQ(zoneLog->entered.size(), 3u);
  EXPECT_EQ(visitorLog->entered.size(), 3u);
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatIsInsideIncludingTriggers) {
  SceneObject* customer = Box(world, "Customer", {2, 1, 0}, glm::vec3(0.5f, 2.0f, 0.5f));
  customer->SetTag("Customer");
  customer->AddComponent<RigidBody>()->isKinematic = true;  // walked by its agent
  SceneObject* zone = Box(world, "Zone", {-2, 1, 0}, glm::vec3(1.0f));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Box(world, "FarAway", {20, 1, 0}, glm::vec3(1.0f));
  SceneObject* hidden = Box(world, "Ignored", {0, 1, 2}, glm::vec3(1.0f));
  hidden->SetLayer(2);
  Run(1);

  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(physics().OverlapSphere({0, 1, 0}, 3.0f)), (std::vector<std::string>{"Customer", "Zone"}));
  EXPECT_EQ(names(physics().OverlapSphere({0, 1, 0}, 3.0f, kAllLayers)),
            (std::vector<std::string>{"Customer", "Ignored", "Zone"}));
  EXPECT_EQ(names(physics().OverlapSphere({0, 1, 0}, 3.0f, kDefaultRaycastLayers, TriggerHits::Ignore)),
            (std::vector<std::string>{"Customer"}));
  EXPECT_TRUE(physics().OverlapSphere({0, 1, 0}, 1.0f).empty());

  customer->SetPosition({10, 1, 0});
  Run(1);
  EXPECT_EQ(names(physics().OverlapSphere({0, 1, 0}, 3.0f)), (std::vector<std::string>{"Zone"}));
}

TEST_F(PhysicsTest, ForceActsOverOnePhysicsStepNotAsAnImpulse) {
  physics().SetGravity({0, 0, 0});
  SceneObject* o = Box(world, "Puck", {0, 0, 0}, glm::vec3(0.2f));
  auto* rb = o->AddComponent<RigidBody>();
  rb->mass = 2.0f;
  Run(1);
  rb->AddForce({100, 0, 0});
  Run(1);
  // 100 N on 2 kg for 0.02 s.
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
  Run(10);  // and it was applied once
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
  EXPECT_NEAR(o->position().x, 11 * kStep * 1.0f, 1e-3f);

  rb->AddForce({0, 0, 3}, ForceMode::Impulse);
  Run(1);
  EXPECT_NEAR(rb->velocity().z, 1.5f, 1e-3f);

  // A kinematic body ignores forces and stays where code puts it.
  rb->isKinematic = true;
  rb->AddForce({1000, 0, 0});
  const glm::vec3 held = o->position();
  Run(3);
  EXPECT_EQ(o->position(), held);
}

TEST_F(PhysicsTest, ThrownBodyFallsAndComesToRestOnTheFloor) {
  Box(world, "Floor", {0, -0.5f, 0}, glm::vec3(20.0f, 1.0f, 20.0f));
  // A tray with a plate on it: the plate's collider moves with the tray and must not push it.
  SceneObject* tray = Box(world, "Tray", {0, 1.5f, 0}, glm::vec3(0.4f, 0.05f, 0.3f));
  Box(world, "Plate", {0, 1.55f, 0}, glm::vec3(0.2f, 0.05f, 0.2f), tray);
  auto* rb = tray->AddComponent<RigidBody>();
  rb->isKinematic = true;  // held in the hands
  Run(5);
  EXPECT_FLOAT_EQ(tray->position().y, 1.5f);

  rb->isKinematic = false;  // thrown
  rb->AddForce(glm::vec3(0, 0, 1) * 100.0f);
  Run(300);
  EXPECT_TRUE(rb->IsSleeping() || glm::length(rb->velocity()) < 0.05f);
  EXPECT_NEAR(tray->position().y, 0.025f, 0.02f);
  EXPECT_GT(tray->position().z, 0.3f);  // it flew forward
  EXPECT_LT(tray->position().z, 10.0f);
  // The plate came down with it and can still be hit where it lies.
  const auto hit = physics().Raycast(tray->GetChild(0)->position() + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Plate");
  EXPECT_EQ(hit->rigidbody, rb);
}

TEST_F(PhysicsTest, ABodyFollowsTheCollidersItGainsAndLoses) {
  // A crate made of two boxes side by side.
  SceneObject* crate = world.CreateObject("Crate");
  crate->SetPosition({0, 0, 5});
  auto* left = crate->AddComponent<BoxCollider>();
  left->size = glm::vec3(1.0f);
  left->center = {-1, 0, 0};
  auto* right = crate->AddComponent<BoxCollider>();
  right->size = glm::vec3(1.0f);
  right->center = {1, 0, 0};
  auto* rb = crate->AddComponent<RigidBody>();
  rb->isKinematic = true;
  Run(1);
  auto hitAt = [&](float x) {
    const auto hit = physics().Raycast({x, 0, 0}, {0, 0, 1}, 10.0f);
    return hit ? hit->collider : nullptr;
  };
  EXPECT_EQ(hitAt(-1), left);
  EXPECT_EQ(hitAt(1), right);
  EXPECT_EQ(physics().bodyCount(), 1u);

  left->SetEnabled(false);
  EXPECT_EQ(hitAt(-1), nullptr);
  EXPECT_EQ(hitAt(1), right);
  crate->SetPosition({0, 0, 6});  // the kinematic body follows its object
  Run(1);
  const auto moved = physics().Raycast({1, 0, 0}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->distance, 5.5f, 0.02f);

  // Without its body the collider stays where it is, as a plain collider.
  world.Destroy(rb);
  Run(1);
  EXPECT_EQ(physics().bodyCount(), 0u);
  EXPECT_EQ(hitAt(1), right);
  left->SetEnabled(true);
  Run(1);
  EXPECT_EQ(hitAt(-1), left);
  EXPECT_EQ(left->attachedRigidbody(), nullptr);
}

// A body whose colliders are all off (a kinematic item set down with its collider disabled)
// has nothing to rebuild: the scene's membership, which the navigation mesh watches, stays put.
TEST_F(PhysicsTest, ABodyWithoutCollidersIsNotRebuiltEveryStep) {
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    SceneObject* item = world.CreateObject("Basket");
    auto* box = item->AddComponent<BoxCollider>();
    auto* rb = item->AddComponent<RigidBody>();
    rb->isKinematic = kinematic;
    box->SetEnabled(false);  // off before the body is first built
    Run(2);
    const std::uint64_t settled = physics().membershipRevision();
    Run(5);
    EXPECT_EQ(physics().membershipRevision(), settled);
    world.Destroy(item);
    Run(1);
  }
}

TEST_F(PhysicsTest, SceneFilesAuthorCollidersAndBodies) {
  const Json scene = Json::parse(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Ball", "position": [0, 2, 0], "layer": 3,
     "components": [{"type": "SphereCollider", "radius": 0.25},
                    {"type": "RigidBody", "mass": 0.5, "useGravity": true, "isKinematic": false}]},
    {"name": "Sensor", "position": [4, 1, 0],
     "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2, "isTrigger": true}]},
    {"name": "Ramp", "components": [{"type": "MeshCollider",
       "vertices": [[6, 0, -1], [8, 0, -1], [8, 1, 1]], "triangles": [0, 1, 2]}]}
  ]})");
  log::ScopedCapture capture;
  LoadSceneJson(world, scene, "physics scene");
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  Run(100);
  SceneObject* ball = world.Find("Ball");
  EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
  EXPECT_TRUE(physics().Raycast({4, 1, -5}, {0, 0, 1}, 10.0f));
  EXPECT_TRUE(physics().Raycast({7.5f, 5, 0}, {0, -1, 0}, 10.0f));
  EXPECT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerBit(3)));

  // A mesh whose triangle list names a vertex it does not have: the good triangle stays.
  const Json broken = Json::parse(R"({"objects": [{"name": "Broken", "components": [{"type": "MeshCollider",
       "vertices": [[-1, 0, 9], [1, 0, 9], [0, 0, 11]], "triangles": [0, 1, 2, 0, 1, 7]}]}]})");
  {
    log::ScopedCapture warnings;
    LoadSceneJson(world, broken, "broken mesh");
    EXPECT_TRUE(warnings.contains("Broken")) << "the warning names the object";
  }
  EXPECT_TRUE(physics().Raycast({0, 1, 9.5f}, {0, -1, 0}, 2.0f));

  // Copies made from it are full members of the physics world.
  SceneObject* copy = world.Instantiate(ball, {2, 3, 2}, glm::quat(1, 0, 0, 0));
  Run(100);
  EXPECT_NEAR(copy->position().y, 0.25f, 0.03f);
  EXPECT_EQ(physics().bodyCount(), 2u);
}

}  // namespace
