// The interaction ray, carrying, throwing, the hand states and the tool bag, played through the
// player's inputs in a small room: look at something, press the action button, use the tool panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/kitchen_inventory.h"
#include "fixtures/game/game_test_env.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_backend.h"
#include "platform/harness/harness.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/widgets.h"
#include "player/furniture.h"
#include "player/placable_item.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"
#include "player/player_inventory.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;

// Plays pick-up, carrying, throwing, slot placing and tool use in a fixture room and checks object
// state and HUD after each. The fixture loads the room, steps one frame and then reaches the game
// through its singletons. LookAt turns the body and steps, so the ray's result is fresh before
// PressAction presses the HUD button, and Held reads the item back from GameController. Glides
// need further steps before their end state can be checked. The last two tests build a bare world
// instead, for tool wear and for groceries.
const std::string kRoom = std::string(DINER_TEST_FIXTURES) + "/player/interaction.json";

class InteractionTest : public ::testing::Test {
 protected:
  // A fatal failure in here makes gtest skip the test body, which is why the tests use the body
  // and the singletons without checking them for null.
  void SetUp() override {
    ASSERT_TRUE(harness.LoadScene(kRoom));
    harness.Step();
    body = platform::FirstPersonController::instance();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(PlayerController::instance && PlayerIntraction::instance && PlayerInventory::instance);
  }

  // Takes a bare name or a path such as Player/Camera/Hands/Right, and still finds a slot or panel
  // after it has been hidden.
  platform::SceneObject* Object(const char* name) { return harness.FindIncludingHidden(name); }
  // Looks at an object's centre and lets the ray see it.
  void LookAt(const glm::vec3& point) {
    body->LookAt(point);
    harness.Step();
  }
  // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
  // goes on with its next line.
  void PressAction() { ASSERT_TRUE(harness.PressButton("HUD/Action Button")) << harness.lastError(); }
  // This is GameController's record. PlayerIntraction keeps a currentPickedItem of its own, and
  // the two can differ, as the non-pickable case below shows.
  platform::SceneObject* Held() { return GameController::instance->GetCurrentPickedItem(); }
  // Names come in the order the backend lists them, so back() is read as the newest event.
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : env.analytics().events()) names.push_back(e.name);
    return names;
  }

  // Declared before the harness, so it is constructed first and still exists while the harness is
  // torn down.
  gametest::GameTestEnv env;
  platform::Harness harness;
  platform::FirstPersonController* body = nullptr;
};

TEST_F(InteractionTest, HoverNamesTheObjectWithinReachOnly) {
  LookAt({0, 0.4f, 2});
  EXPECT_EQ(PlayerIntraction::instance->currentInteractingObj.get(), Object("Table")->GetComponent<Furniture>());
  EXPECT_EQ(harness.ReadText("HUD/Hover Label"), "Diner Table");  // gameObjectName, not "Table"
  EXPECT_TRUE(harness.IsShown("HUD/Hover Label"));
  EXPECT_TRUE(harness.IsShown("HUD/Action Button"));

  // Beyond envInteractionDistance: label and (empty-handed) action button go.
  LookAt({-8, 1.6f, 0});
  EXPECT_FALSE(PlayerIntraction::instance->isRayCastHit);
  EXPECT_FALSE(harness.IsShown("HUD/Hover Label"));
  EXPECT_FALSE(harness.IsShown("HUD/Action Button"));
}

TEST_F(InteractionTest, AnObjectWhoseColliderSitsOnAChildIsNotTargetable) {
  LookAt({0, 1.4f, -2});
  // Something is hit, which sets this case apart from looking into the distance: the hit object
  // just offers no interactable to work with.
  EXPECT_TRUE(PlayerIntraction::instance->isRayCastHit);
  EXPECT_FALSE(PlayerIntraction::instance->isAlreadyIntreact());
  EXPECT_FALSE(harness.IsShown("HUD/Hover Label"));
  EXPECT_FALSE(harness.IsShown("HUD/Action Button"));
}

// A furniture piece glides in at 16 a second, anything else at 2: at 60 frames a second that is
// 4 frames and about 30.
TEST_F(InteractionTest, FurnitureReachesTheHandsInFourFramesAPlateInAboutThirty) {
  // The frame bounds follow from a progress that runs from 0 to 1. At 16 a second a frame adds
  // 0.267, giving 0.8 after three frames and more than 1 after four. At 2 a second it adds 0.033
  // and reaches 1 right at the 30th frame, where rounding of the sum may ask for a 31st.
  struct Case {
    const char* name;
    int minFrames, maxFrames;
    float heldScale;
  };
  for (const Case& c : {Case{"Table", 4, 4, 0.5f}, Case{"Plate", 30, 31, 0.8f}}) {
    SCOPED_TRACE(c.name);
    platform::SceneObject* item = Object(c.name);
    auto* interactable = item->GetComponent<InteractableObjects>();
    if (item->GetComponent<Furniture>() == nullptr) {
      // A kitchen item's own interaction records the held item and calls the pick-up.
      GameController::instance->UpdateCurrentPickedItem(item);
      interactable->SetObjectToCam();
    } else {
      LookAt(item->position() + glm::vec3(0, 0.4f, 0));
      PressAction();
    }
    ASSERT_EQ(Held(), item);
    EXPECT_EQ(item->parent(), GameController::instance->cameraChild.get());
    EXPECT_FALSE(item->GetComponent<platform::Collider>()->enabled());
    EXPECT_TRUE(GameController::instance->IsAlreadyPickedItem());
    int frames = 0;
    // The cap ends a glide that never leaves the picking state; frames is then 100 and the
    // maxFrames check fails instead of the test hanging.
    while (interactable->itemCondition == ItemState::picking && frames < 100) {
      harness.Step();
      ++frames;
    }
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
    // Compared exactly: the glide has to finish on pickedPosition itself, not merely close to it.
    EXPECT_EQ(item->localPosition(), interactable->pickedPosition);
    EXPECT_FLOAT_EQ(item->localScale().x, c.heldScale);
    EXPECT_TRUE(GameController::instance->canPickItem);

    // Put the plate down again for the next case (the table is not thrown here).
    GameController::instance->UpdateCurrentPickedItem(nullptr);
    // Without this the table would still hang under the camera while the plate is being picked up.
    item->SetParent(nullptr, true);
  }
}

TEST_F(InteractionTest, ThrowRestoresTheNormalScaleWithinTwoFramesAndShowsTheButtons) {
  LookAt({0, 0.4f, 2});
  PressAction();
  // Furniture takes four frames to reach the hands, so five leave it settled there at half scale.
  harness.Step(5);
  platform::SceneObject* table = Object("Table");
  ASSERT_EQ(Held(), table);
  EXPECT_FALSE(harness.IsShown("HUD/Inventory Button"));

  // A plain wall: with an item in hand the button stays and throws.
  LookAt({2.5f, 1.6f, 0});
  EXPECT_TRUE(harness.IsShown("HUD/Action Button"));
  EXPECT_EQ(harness.ReadText("HUD/Hover Label"), "");
  env.analytics().Clear();
  PressAction();
  // Hands, parent, collider and buttons are checked right after the press; only the scale is given
  // two more frames, to get from 0.5 back to 1.
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(table->parent(), nullptr);
  EXPECT_TRUE(GameController::instance->canPickItem);
  EXPECT_TRUE(harness.IsShown("HUD/Action Button"));
  EXPECT_TRUE(harness.IsShown("HUD/Inventory Button"));
  EXPECT_TRUE(table->GetComponent<platform::Collider>()->enabled());
  harness.Step(2);
  EXPECT_FLOAT_EQ(table->localScale().x, 1.0f);
  EXPECT_EQ(table->GetComponent<Furniture>()->itemCondition, ItemState::ready);

  // It falls under physics, and can be picked up again with an empty hand.
  const float thrownAt = table->position().y;
  harness.Step(10);
  EXPECT_LT(table->position().y, thrownAt);
  // Called directly rather than through the ray, so the check does not depend on where the falling
  // table has got to.
  table->GetComponent<Furniture>()->OnIntract();
  EXPECT_EQ(Held(), table);
}

TEST_F(InteractionTest, ANonPickableItemIsNotThrown) {
  LookAt({0, 0.4f, 2});
  PressAction();
  platform::SceneObject* table = Object("Table");
  // Switched off only once the table is in the hands, so that the pick-up works as usual and the
  // throw is the step that is refused.
  table->GetComponent<Furniture>()->isPickableItem = false;
  // Turns to the plain wall, where the action button means throwing and not an interaction with
  // another object.
  LookAt({2.5f, 1.6f, 0});
  PressAction();
  // The ray forgets it; the gameplay controller keeps it.
  EXPECT_EQ(PlayerIntraction::instance->currentPickedItem.get(), nullptr);
  EXPECT_EQ(Held(), table);
  EXPECT_EQ(table->parent(), GameController::instance->cameraChild.get());
}

TEST_F(InteractionTest, PlacingGlidesOntoTheSlotAndTakesItsWorldScale) {
  platform::SceneObject* plate = Object("Plate");
  platform::SceneObject* slot = Object("Slot");
  // A scale of 2 differs from the plate's held scale of 0.8, so the final scale check shows that
  // the slot's scale was taken.
  slot->SetLocalScale({2, 2, 2});
  auto* item = plate->GetComponent<InteractableObjects>();
  // The item finds its target through this list and the index set below; with one slot in the
  // list, 0 is the only valid index.
  item->indicator = {slot};
  item->currentIndicator = 0;
  GameController::instance->UpdateCurrentPickedItem(plate);
  item->SetObjectToCam();
  // A kitchen item glides for 30 or 31 frames, so after 40 it has arrived and the placing starts
  // from rest.
  harness.Step(40);
  // Any value other than 0 would do; it makes the reset to 0 after placing visible.
  PlayerInventory::instance->activeToolId = 3;

  // What a slot's interaction does with the held item.
  slot->GetComponent<Indicator>()->OnOccupyIndicator(plate);
  item->PlaceItem();
  EXPECT_EQ(PlayerInventory::instance->activeToolId, 0);
  EXPECT_EQ(Held(), nullptr);
  // Picking stays blocked while the plate glides to the slot and opens again once it is ready.
  EXPECT_FALSE(GameController::instance->canPickItem);
  EXPECT_EQ(plate->parent(), GameController::instance->placeableItem.get());
  EXPECT_EQ(item->itemCondition, ItemState::placing);
  // The longest a glide at 2 a second takes, as in the pick-up test.
  harness.Step(31);
  EXPECT_EQ(item->itemCondition, ItemState::ready);
  EXPECT_TRUE(GameController::instance->canPickItem);
  EXPECT_EQ(plate->position(), slot->position());
  EXPECT_EQ(plate->localScale(), glm::vec3(2.0f));
  EXPECT_TRUE(item->isPlacedRight);

  // A slot that is not in the item's list leaves it in the hands.
  GameController::instance->UpdateCurrentPickedItem(plate);
  // Index 4 lies past the end of the one-slot list, so PlaceItem must leave without dropping the
  // plate or reading the list there.
  item->currentIndicator = 4;
  item->PlaceItem();
  EXPECT_EQ(Held(), plate);
}

TEST_F(InteractionTest, SlotOccupyResetAndEnableFollowTheContract) {
  auto* slot = Object("Slot")->GetComponent<Indicator>();
  platform::SceneObject* table = Object("Table");
  platform::SceneObject* plate = Object("Plate");
  auto* renderer = slot->object()->GetComponent<platform::MeshRenderer>();
  auto* collider = slot->object()->GetComponent<platform::Collider>();

  slot->OnOccupyIndicator(table);
  EXPECT_TRUE(slot->IsAlreadyOccupied());
  EXPECT_EQ(slot->placedItem.get(), table);
  // Three separate switches go off: the object, its renderer and its collider. EnableIndicator
  // later turns only the first of them back on.
  EXPECT_FALSE(slot->object()->activeSelf());
  EXPECT_FALSE(renderer->enabled());
  EXPECT_FALSE(collider->enabled());

  slot->EnableIndicator();  // occupied: stays hidden
  EXPECT_FALSE(slot->object()->activeSelf());
  slot->ResetIndicator(plate);  // another item frees nothing
  EXPECT_TRUE(slot->IsAlreadyOccupied());
  EXPECT_EQ(slot->placedItem.get(), table);

  slot->ResetIndicator(table);
  EXPECT_FALSE(slot->IsAlreadyOccupied());
  EXPECT_EQ(slot->placedItem.get(), nullptr);
  EXPECT_FALSE(slot->object()->activeSelf());  // reset does not show it
  slot->EnableIndicator();
  EXPECT_TRUE(slot->object()->activeSelf());
  EXPECT_FALSE(renderer->enabled());  // the owner turns these back on
  EXPECT_FALSE(collider->enabled());

  slot->OnOccupyIndicator(plate);
  slot->ResetIndicator(nullptr);  // none frees it whatever sits there
  EXPECT_FALSE(slot->IsAlreadyOccupied());

  // The placed item's own operations do nothing on an empty slot.
  slot->DisablePlacedItem();
  slot->ChangePlacedItemCollider(false);
  EXPECT_TRUE(table->activeSelf());
}

TEST_F(InteractionTest, SelectingTheCurrentHandStateAgainChangesNothing) {
  auto* hands = Object("Hands");
  auto* animator = hands->GetComponent<platform::Animator>();
  // The panel has to be opened first, because the tool buttons sit inside it, and choosing a tool
  // closes it again. The ASSERTs leave only the lambda, not the test.
  auto selectFromPanel = [&](const char* state) {
    ASSERT_TRUE(harness.PressButton("HUD/Inventory Button")) << harness.lastError();
    ASSERT_TRUE(harness.PressButton(std::string("HUD/Inventory Panel/Tools/") + state)) << harness.lastError();
  };

  selectFromPanel("waterShower");
  EXPECT_EQ(PlayerController::instance->GetPlayerState(), PlayerState::waterShower);
  EXPECT_EQ(animator->currentState(), "waterShower");
  EXPECT_EQ(hands->localPosition(), glm::vec3(0, -0.3f, 0.1f));
  EXPECT_EQ(UIController::instance->interactButtonSprite, "icon_waterShower");
  EXPECT_FALSE(harness.IsShown("HUD/Inventory Panel"));
  ASSERT_EQ(PlayerInventory::instance->spawnedItems.size(), 1u);
  // The records are keyed by tool id, so at(1) is the entry for this tool and not a second
  // element; a missing key would throw.
  platform::SceneObject* model = PlayerInventory::instance->spawnedItems.at(1).itemRef.get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->parent(), Object("Player/Camera/Hands/Right"));

  // The state's name would read the same if the state were entered again, so the serial is
  // compared as well.
  const auto serial = animator->stateSerial();
  hands->SetLocalPosition({9, 9, 9});  // a pose the selection would overwrite
  env.analytics().Clear();
  selectFromPanel("waterShower");
  EXPECT_EQ(animator->stateSerial(), serial);
  EXPECT_EQ(hands->localPosition(), glm::vec3(9, 9, 9));
  EXPECT_EQ(PlayerInventory::instance->spawnedItems.size(), 1u);
  EXPECT_EQ(PlayerInventory::instance->spawnedItems.at(1).itemRef.get(), model);
  // Searching from position 0 backwards can match only at the start of the name, so npos means the
  // event does not begin with this prefix. Other events, such as those of opening the panel, are
  // allowed.
  for (const auto& name : Events()) EXPECT_EQ(name.rfind("InventoryItemSelected_", 0), std::string::npos) << name;

  // Another tool hides this one's model; the animator gets the state's name as spelled.
  selectFromPanel("Dustbin");
  EXPECT_EQ(animator->currentState(), "Dustbin");
  EXPECT_FALSE(model->activeSelf());
  EXPECT_EQ(Events().back(), "InventoryItemSelected_2");
}

TEST_F(InteractionTest, WaterSprayStartsAndStopsWithTheUseControl) {
  platform::InputActions& input = platform::InputActions::Of(harness.world());
  ASSERT_TRUE(harness.PressButton("HUD/Inventory Button"));
  ASSERT_TRUE(harness.PressButton("HUD/Inventory Panel/Tools/waterShower"));
  LookAt({-8, 1.6f, 0});  // nothing in reach: the use control stays
  EXPECT_TRUE(harness.IsShown("HUD/Action Button"));
  // Drops whatever was started so far, so that the exact list compared below holds only what the
  // spray starts.
  harness.audio()->Clear();

  // No step follows the press: the flag, the animator and the spray have to change within the
  // input call itself.
  input.Press("Use");
  EXPECT_TRUE(body->isButtonDown);
  EXPECT_TRUE(Object("Hands")->GetComponent<platform::Animator>()->GetBool("Apply"));
  EXPECT_TRUE(PlayerController::instance->isSpraying());
  harness.Step(10);
  auto* spray = PlayerController::instance->particalSystem->GetComponent<platform::ParticleSystem>();
  EXPECT_FALSE(spray->particles().empty());
  // One entry after ten frames of holding: the clip is started once and not again on each frame.
  EXPECT_EQ(harness.audio()->StartedClips(), std::vector<std::string>{"tool_spray"});

  input.Release("Use");
  EXPECT_FALSE(body->isButtonDown);
  EXPECT_FALSE(Object("Hands")->GetComponent<platform::Animator>()->GetBool("Apply"));
  EXPECT_FALSE(PlayerController::instance->isSpraying());

  // Switching tools mid-spray stops it too: the release would no longer reach it.
  input.Press("Use");
  ASSERT_TRUE(PlayerController::instance->isSpraying());
  ASSERT_TRUE(harness.PressButton("HUD/Inventory Button"));
  ASSERT_TRUE(harness.PressButton("HUD/Inventory Panel/Tools/EmptyHand"));
  EXPECT_FALSE(PlayerController::instance->isSpraying());
  // The input itself is still down although the spray has stopped; it goes up here so that the
  // later press is a new one.
  input.Release("Use");

  // With the empty hand the use control is not hosted: the button is the plain action button.
  harness.Step();
  input.Press("Use");
  EXPECT_FALSE(body->isButtonDown);
  input.Release("Use");
}

// Wear and refill of the tool bag.
TEST(PlayerInventoryTest, WearStopsAtZeroAndRefillMovesWhatIsMissing) {
  gametest::GameTestEnv env;
  platform::World world;
  auto* inventory = world.CreateObject("Bag")->AddComponent<PlayerInventory>();
  // Writes a whole record under the id, replacing an earlier one, so every refill case starts from
  // known numbers.
  auto live = [&](int id, int current, int health, int wear) {
    ItemDynamicProps p;
    p.itemCurrentHealth = current;
    p.itemHealth = health;
    p.decreaseAmount = wear;
    inventory->spawnedItems[id] = p;
  };

  // The first use takes 3 to 1. The second is still allowed with 1 left and takes it to -1, since
  // the result is not held at zero. The third finds -1 and is refused without further wear.
  live(3, 3, 3, 2);
  inventory->activeToolId = 3;
  EXPECT_TRUE(inventory->OnUseTool());
  EXPECT_TRUE(inventory->OnUseTool());
  EXPECT_EQ(inventory->spawnedItems[3].itemCurrentHealth, -1);
  EXPECT_FALSE(inventory->OnUseTool());
  inventory->activeToolId = 5;  // never created
  EXPECT_FALSE(inventory->OnUseTool());

  // The amount moved is the smaller of what the active tool lacks and what the donor has. From 10
  // of 20 with a donor of 4, all 4 move; from 18 of 20 with a donor of 9, only 2 do. A full tool
  // takes nothing, and a donor at -1 gives 0 rather than a negative amount.
  struct Refill {
    int active, health, donor;
    int transfer, activeAfter, donorAfter;
  };
  for (const Refill& r : {Refill{10, 20, 4, 4, 14, 0}, Refill{18, 20, 9, 2, 20, 7}, Refill{20, 20, 5, 0, 20, 5},
                          Refill{10, 20, -1, 0, 10, -1}}) {
    SCOPED_TRACE(std::to_string(r.active) + "/" + std::to_string(r.health) + " from " + std::to_string(r.donor));
    live(1, r.active, r.health, 1);
    live(2, r.donor, 20, 1);
    inventory->activeToolId = 1;
    // The argument is the donor's id; the receiver is whichever tool is active.
    EXPECT_EQ(inventory->OnResetTool(2), r.transfer);
    EXPECT_EQ(inventory->spawnedItems[1].itemCurrentHealth, r.activeAfter);
    EXPECT_EQ(inventory->spawnedItems[2].itemCurrentHealth, r.donorAfter);
  }
  // Here -1 means that one of the two tools has no record, unlike 0, which means both exist but
  // nothing could be moved.
  EXPECT_EQ(inventory->OnResetTool(4), -1);
  inventory->activeToolId = -1;
  EXPECT_EQ(inventory->OnResetTool(2), -1);
}

}  // namespace

namespace {

TEST(PlayerControllerTest, AGroceryHandedToThePlayerGoesIntoTheKitchenInventory) {
  gametest::GameTestEnv env;
  platform::World world;
  auto* kitchen = world.CreateObject("Kitchen")->AddComponent<game::KitchenInventory>();
  auto* player = world.CreateObject("Player")->AddComponent<game::PlayerController>();
  world.Step(1.0f / 60.0f);
  game::ItemData bun;
  bun.mainCatID = game::CategoryName::Grocery;
  bun.itemID = 1;
  bun.itemName = "Bun";
  // Handing over the same item twice must give one entry with quantity 2, not two entries.
  player->SetCurrentItem(bun);
  player->SetCurrentItem(bun);
  ASSERT_EQ(kitchen->kitchenBuyableItems.size(), 1u);
  EXPECT_EQ(kitchen->kitchenBuyableItems[0].itemId, 1);
  EXPECT_EQ(kitchen->kitchenBuyableItems[0].quantity, 2);
  // A grocery is no tool, so the hands stay empty after it is handed over.
  EXPECT_EQ(player->GetPlayerState(), game::PlayerState::EmptyHand);
}

}  // namespace
