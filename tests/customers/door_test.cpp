// The entrance door of the authored diner: the short way round, reversing mid-swing for a
// customer, its sound, and who may move it when.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sound_controller.h"
#include "customers/door_open.h"
#include "customers/service_fixture.h"
#include "platform/audio/audio_backend.h"
#include "platform/physics/collider.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;
using servicetest::ServiceTest;

// Signed difference b - a in (-180, 180].
float Delta(float a, float b) {
  // fmod keeps the sign of b - a, so the result lies between -360 and 360 and one correction is
  // enough. From 350 to 10 it gives -340, then +360 makes 20. Exactly -180 becomes 180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Adds the authored entrance door to the service scene and leaves only this leaf active, with the
// audio record emptied for each test.
class DoorTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before the scene is used.
    if (HasFatalFailure()) return;
    doorObject = harness.world().Find("Entrance/Entrance Door");
    ASSERT_NE(doorObject, nullptr);
    door = doorObject->GetComponent<DoorOpen>();
    ASSERT_NE(door, nullptr);
    // One leaf at a time: the other one's swings and sounds stay out of the counts.
    harness.world().Find("Entrance/Entrance Door Right")->GetComponent<DoorOpen>()->SetEnabled(false);
    harness.audio()->Clear();
  }

  float Yaw() const { return doorObject->localEulerAngles().y; }
  // Counts starts of this door's clip since the last Clear, so tests clear the record just before
  // the swing they measure.
  int DoorSounds() {
    int n = 0;
    for (const std::string& clip : harness.audio()->StartedClips()) n += clip == door->doorSound.name ? 1 : 0;
    return n;
  }
  // A stand-in customer: what the door's check looks for.
  platform::SceneObject* Guest(glm::vec3 at) {
    platform::SceneObject* guest = harness.world().CreateObject("Guest");
    guest->SetTag("Customer");
    guest->SetLayer(2);
    guest->SetPosition(at);
    auto collider = std::make_unique<platform::CapsuleCollider>();
    collider->isTrigger = true;
    collider->radius = 0.25f;
    collider->height = 1.7f;
    // Half the height of 1.7, so the capsule stands on the guest's position and reaches from 0 to
    // 1.7 above it.
    collider->center = glm::vec3(0.0f, 0.85f, 0.0f);
    guest->AddComponentPtr(std::move(collider));
    return guest;
  }

  platform::SceneObject* doorObject = nullptr;
  DoorOpen* door = nullptr;
};

TEST(DoorTurn, TheShortestTurnGoesTheShortWayRound) {
  struct Case {
    float from, to, turn;
  };
  // Includes turns across zero (10 to 350 is -20), the tie at a half turn, which goes positive,
  // and angles outside 0 to 360: -30 and 330 are the same heading, so the turn is 0.
  for (const Case c : {Case{90, 0, -90}, Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 270, -90}, Case{270, 0, 90},
                       Case{0, 90, 90}, Case{45, 45, 0}, Case{0, 180, 180}, Case{-30, 330, 0}, Case{720, 90, 90}}) {
    EXPECT_FLOAT_EQ(DoorOpen::ShortestTurn(c.from, c.to), c.turn) << c.from << " -> " << c.to;
  }
}

TEST_F(DoorTest, ASwingTurnsTheShortWayAndPlaysItsSoundOnce) {
  struct Case {
    float from, closed, turn;
  };
  for (const Case c : {Case{90, 0, -90}, Case{10, 350, -20}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.closed));
    doorObject->SetLocalEulerAngles({0.0f, c.from, 0.0f});
    door->doorCloseAngle = c.closed;
    // The open state is set by hand to match the angle above, so that OnIntract starts a closing
    // swing.
    door->isOpen = true;
    harness.audio()->Clear();
    door->OnIntract();  // open -> closing
    EXPECT_FALSE(door->isOpen);
    // A full swing takes 1 / smooth seconds, whatever its angle; the loop runs 0.2 s longer to see
    // it settle.
    const float seconds = 1.0f / door->smooth;
    float previous = 0.0f;
    for (float t = 0.0f; t < seconds + 0.2f; t += harness.frameSeconds()) {
      harness.Step();
      const float moved = Delta(c.from, Yaw());
      // Always on the short arc, and never back.
      EXPECT_LE(std::abs(moved), std::abs(c.turn) + 0.01f);
      // The product is negative only if the door has moved against the expected direction.
      EXPECT_GE(moved * c.turn, -0.01f);
      EXPECT_GE(std::abs(moved) + 0.01f, std::abs(previous));
      previous = moved;
    }
    EXPECT_NEAR(Delta(c.closed, Yaw()), 0.0f, 0.01f);
    // The label names the next action, so a closed door offers OPEN.
    EXPECT_EQ(door->interactName, "OPEN");
    EXPECT_FALSE(door->isDoorOpen);
    EXPECT_EQ(DoorSounds(), 1);
  }
  // Without sound, no door sound either.
  SoundController::instance->OnMusicChanged(0);
  harness.audio()->Clear();
  door->OnIntract();
  harness.StepSeconds(1.0f / door->smooth + 0.1f);
  EXPECT_EQ(door->interactName, "CLOSE");
  EXPECT_EQ(DoorSounds(), 0);
}

TEST_F(DoorTest, WhileOpenACustomerComingNearReversesTheClosingDoorFromWhereItIs) {
  // The door reacts to customers only while this flag is set.
  CustomerManager::instance->canSpawnCustomers = true;
  platform::SceneObject* guest = Guest(doorObject->position() + glm::vec3(1.0f, 0.0f, 3.0f));
  ASSERT_TRUE(harness.StepUntil([&] { return door->isDoorOpen; }, 2.0f));
  EXPECT_NEAR(Delta(door->doorOpenAngle, Yaw()), 0.0f, 0.01f);

  // The customer walks off: the door closes; it comes back halfway through the swing.
  guest->SetPosition(doorObject->position() + glm::vec3(0.0f, 0.0f, 8.0f));
  // Half the swing time, so the door is caught between its two angles; the wide bounds of 20 and
  // 70 degrees allow for the frames around it.
  harness.StepSeconds(0.5f / door->smooth);
  EXPECT_FALSE(door->isOpen);
  const float halfway = Delta(door->doorCloseAngle, Yaw());
  EXPECT_GT(std::abs(halfway), 20.0f);
  EXPECT_LT(std::abs(halfway), 70.0f);
  guest->SetPosition(doorObject->position() + glm::vec3(1.0f, 0.0f, 2.0f));
  float previous = Yaw();
  // The travel of one frame in a 90 degree swing, with half as much again as slack. A swing
  // restarted from either end would exceed it.
  const float maxStep = 90.0f * door->smooth * harness.frameSeconds() * 1.5f;
  // Drops the earlier opening and closing sounds, so the one counted at the end belongs to the
  // reversal.
  harness.audio()->Clear();
  for (int f = 0; f < 6; ++f) {
    harness.Step();
    // No jump: the new swing starts where the closing one had got to.
    EXPECT_LE(std::abs(Delta(previous, Yaw())), maxStep);
    previous = Yaw();
  }
  EXPECT_TRUE(door->isOpen);
  EXPECT_GT(std::abs(Delta(door->doorCloseAngle, Yaw())), std::abs(halfway));
  harness.StepSeconds(1.0f / door->smooth);
  EXPECT_NEAR(Delta(door->doorOpenAngle, Yaw()), 0.0f, 0.01f);
  EXPECT_EQ(DoorSounds(), 1);
}

TEST_F(DoorTest, WhileClosedTheDoorIgnoresCustomersButThePlayerCanOpenItUnlessItIsLocked) {
  ASSERT_FALSE(CustomerManager::instance->canSpawnCustomers);
  // Nearer than the guest that opens the door in the previous test, so distance cannot be why it
  // stays shut.
  Guest(doorObject->position() + glm::vec3(1.0f, 0.0f, 1.0f));
  harness.StepSeconds(1.0f);
  EXPECT_FALSE(door->isOpen);
  EXPECT_NEAR(Delta(door->doorCloseAngle, Yaw()), 0.0f, 0.01f);

  // Tapped through the interaction ray from inside the diner.
  const glm::vec3 centre = doorObject->TransformPoint(doorObject->GetComponent<platform::BoxCollider>()->center);
  ASSERT_TRUE(TapFrom({6.0f, -1.0f, -13.6f}, centre, doorObject));
  harness.StepSeconds(1.0f / door->smooth + 0.1f);
  EXPECT_TRUE(door->isDoorOpen);

  // Locked while open: the tap shows the label and must leave the door as it is, not close it.
  door->isLock = true;
  door->OnIntract();
  EXPECT_EQ(harness.ReadText("HUD/Hover Label"), "Locked");
  harness.StepSeconds(1.0f);
  EXPECT_TRUE(door->isOpen);
  EXPECT_NEAR(Delta(door->doorOpenAngle, Yaw()), 0.0f, 0.01f);
}

}  // namespace
