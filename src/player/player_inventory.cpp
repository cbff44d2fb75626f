/*
 * Keeps the tool bag in two layers: availableItems is the authored table, and spawnedItems holds a
 * live record for each tool that has been selected. Selecting a tool hides the old model, then
 * shows the new one or creates it together with its record. Use and refill change only the live
 * record, so the table keeps its starting values. activeToolId links the steps, and a negative
 * value turns selecting, using and refilling off.
 */
#include "player/player_inventory.h"

#include <algorithm>

#include "core/hud.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/interactable_objects.h"
#include "player/player_intraction.h"

namespace game {

void InventoryItem::Describe(platform::FieldTable<InventoryItem>& t) {
  t.Field("itemName", &InventoryItem::itemName)
      .Field("health", &InventoryItem::health)
      .Field("currentHealth", &InventoryItem::currentHealth)
      .Field("decreaseAmount", &InventoryItem::decreaseAmount)
      .Field("itemPower", &InventoryItem::itemPower)
      .Field("canBePlacedInEnv", &InventoryItem::canBePlacedInEnv)
      .Field("handPosition", &InventoryItem::handPosition)
      .Field("handRotation", &InventoryItem::handRotation)
      .Field("handScale", &InventoryItem::handScale)
      .Field("inHandPosition", &InventoryItem::inHandPosition)
      .Field("inHandRotation", &InventoryItem::inHandRotation)
      .Field("inHandScale", &InventoryItem::inHandScale)
      .Field("itemPosition", &InventoryItem::itemPosition)
      .Field("playerState", &InventoryItem::playerState)
      .Field("displayImage", &InventoryItem::displayImage)
      .Field("itemRef", &InventoryItem::itemRef)
      .Field("toolSound", &InventoryItem::toolSound);
}

// A name's position in kPlayerStateNames becomes its enum value, so that list must follow the
// order of PlayerState. The other two enums pair each name with its value and do not depend on
// order.
void RegisterPlayerEnums() {
  std::vector<std::pair<std::string, PlayerState>> states;
  for (std::size_t i = 0; i < kPlayerStateNames.size(); ++i)
    states.emplace_back(std::string(kPlayerStateNames[i]), static_cast<PlayerState>(i));
  platform::RegisterEnumNames<PlayerState>(std::move(states));
  platform::RegisterEnumNames<InventoryItemPosition>({{"RightHand", InventoryItemPosition::RightHand},
                                                      {"LeftHand", InventoryItemPosition::LeftHand},
                                                      {"Both", InventoryItemPosition::Both}});
  platform::RegisterEnumNames<ItemState>({{"picking", ItemState::picking},
                                          {"placing", ItemState::placing},
                                          {"throwing", ItemState::throwing},
                                          {"ready", ItemState::ready},
                                          {"inventoryItem", ItemState::inventoryItem}});
}

void PlayerInventory::Awake() { platform::ClaimSingleInstance(this, instance); }

// A negative state turns into a huge unsigned index, so one comparison covers both ends of the
// table. The pointer leads into the vector and holds only until availableItems changes size.
const InventoryItem* PlayerInventory::ToolRecord(PlayerState state) const {
  const auto index = static_cast<std::size_t>(state);
  return index < availableItems.size() ? &availableItems[index] : nullptr;
}

// Looks up with find because operator[] would add an empty record, and the tool would then pass
// for one already created. Null means the tool has not been selected yet.
ItemDynamicProps* PlayerInventory::LiveRecord(int toolId) {
  auto it = spawnedItems.find(toolId);
  return it == spawnedItems.end() ? nullptr : &it->second;
}

void PlayerInventory::SpawnItemsFromCollectedIds(int toolId) {
  if (activeToolId < 0) {
    platform::log::Diag("ActiveTool Less then 0");
    return;
  }
  // The empty hand's model stays shown once it exists.
  if (activeToolId != 0) DisableItem();
  // DisableItem works on activeToolId, so the old id may be replaced only after it has run.
  activeToolId = toolId;

  if (ItemDynamicProps* live = LiveRecord(toolId)) {
    if (!live->itemRef) return;
    live->itemRef->SetActive(true);
    if (auto* interactable = live->itemRef->GetComponent<InteractableObjects>()) interactable->OnIntract();
  } else {
    if (toolId < 0 || toolId >= static_cast<int>(availableItems.size())) {
      platform::log::Diag("Invalid Tool");
      return;
    }
    const InventoryItem& tool = availableItems[static_cast<std::size_t>(toolId)];
    const auto anchorIndex = static_cast<std::size_t>(tool.itemPosition);
    platform::SceneObject* anchor =
        anchorIndex < spawnedToolParents.size() ? spawnedToolParents[anchorIndex].get() : nullptr;
    if (!tool.itemRef || !anchor) {
      // Nothing to hold: the tool works without a model, as it would after its model was lost.
      platform::log::Warn("tool " + std::to_string(toolId) + " (" + tool.itemName + ") has no " +
                          (tool.itemRef ? "hand anchor" : "model template") + "; it is selected without a model");
    }
    platform::SceneObject* model = tool.itemRef && anchor ? world().Instantiate(tool.itemRef.get(), anchor) : nullptr;
    if (model) {
      model->SetLocalPosition(tool.inHandPosition);
      model->SetLocalEulerAngles(tool.inHandRotation);
      model->SetLocalScale(tool.inHandScale);
    }
    // The record is made even without a model, so wear works and the next selection takes the
    // short path. Health starts at the table's currentHealth: a tool with health 100 and
    // currentHealth 40 begins partly worn.
    ItemDynamicProps created;
    created.itemHealth = tool.health;
    created.itemCurrentHealth = tool.currentHealth;
    created.decreaseAmount = tool.decreaseAmount;
    created.itemPower = tool.itemPower;
    created.itemRef = model;
    created.displayImage = tool.displayImage;
    created.playerState = tool.playerState;
    created.canBePlacedInEnv = tool.canBePlacedInEnv;
    spawnedItems[toolId] = std::move(created);
    if (Hud::instance) Hud::instance->SetInteractButtonSprite(tool.displayImage);
  }

  // Looked up again because the record may have been created just above.
  const ItemDynamicProps* active = LiveRecord(activeToolId);
  if (active && active->canBePlacedInEnv && PlayerIntraction::instance)
    PlayerIntraction::instance->currentPickedItem = active->itemRef;
}

// Hides the model and does not destroy it, so the next selection finds the same model and wear.
void PlayerInventory::DisableItem() {
  ItemDynamicProps* live = LiveRecord(activeToolId);
  if (!live) {
    platform::log::Diag("Item with ID " + std::to_string(activeToolId) + " has not been spawned.");
    return;
  }
  if (live->itemRef && live->itemRef->activeSelf()) live->itemRef->SetActive(false);
}

// Returns false when the tool cannot be used. The last use may take health below zero: 5 left with
// a decrease of 10 still succeeds and leaves -5, and the next use is refused.
bool PlayerInventory::OnUseTool() {
  if (activeToolId < 0) return false;
  ItemDynamicProps* live = LiveRecord(activeToolId);
  if (!live || live->itemCurrentHealth <= 0) return false;
  live->itemCurrentHealth -= live->decreaseAmount;
  return true;
}

// Moves health from toolId to the active tool and returns the amount, or -1 when either has no
// record. With the active tool at 30 of 100 and a donor at 50, 70 is missing, 50 moves, and they
// end at 80 and 0.
int PlayerInventory::OnResetTool(int toolId) {
  if (activeToolId < 0) return -1;
  ItemDynamicProps* donor = LiveRecord(toolId);
  ItemDynamicProps* active = LiveRecord(activeToolId);
  if (!donor || !active) return -1;
  // A donor worn below zero has nothing to give: without the floor at 0 it would drain the tool
  // it is meant to refill.
  const int missing = std::max(0, active->itemHealth - active->itemCurrentHealth);
  const int transfer = std::max(0, std::min(donor->itemCurrentHealth, missing));
  active->itemCurrentHealth += transfer;
  donor->itemCurrentHealth -= transfer;
  return transfer;
}

// The id must be an index into the tool table. A repeated id is ignored, so the list keeps the
// order of first collection.
void PlayerInventory::OnCollectItem(int id) {
  if (id < 0 || id >= static_cast<int>(availableItems.size())) return;
  if (std::find(collectedItemIds.begin(), collectedItemIds.end(), id) == collectedItemIds.end())
    collectedItemIds.push_back(id);
}

// Compares a tool id with a PlayerState value, which works because both number the same table. The
// health is not checked here, so the caller decides when the bin is full; the refill happens even
// if no bag can be created.
void PlayerInventory::OnToolHealthZero() {
  if (activeToolId != static_cast<int>(PlayerState::Dustbin)) return;
  ItemDynamicProps* live = LiveRecord(activeToolId);
  if (!live) return;
  live->itemCurrentHealth = live->itemHealth;
  if (trashpack && trashBagSpawndObject)
    world().Instantiate(trashpack.get(), trashBagSpawndObject->position(), trashBagSpawndObject->rotation());
}

}  // namespace game
