#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/player_state.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

// Which hand anchor a tool's model is created under (an index into spawnedToolParents).
enum class InventoryItemPosition { RightHand = 0, LeftHand = 1, Both = 2 };

// One tool of the bag, authored: its wear, the hands' pose while it is selected, its model's
// pose in the hand, its icon, model and sound.
struct InventoryItem {
  std::string itemName;
  int health = 0;
  int currentHealth = 0;
  int decreaseAmount = 0;
  float itemPower = 0.0f;
  bool canBePlacedInEnv = false;
  glm::vec3 handPosition{0.0f};
  glm::vec3 handRotation{0.0f};
  glm::vec3 handScale{1.0f};
  glm::vec3 inHandPosition{0.0f};
  glm::vec3 inHandRotation{0.0f};
  glm::vec3 inHandScale{1.0f};
  InventoryItemPosition itemPosition = InventoryItemPosition::RightHand;
  PlayerState playerState = PlayerState::EmptyHand;
  std::string displayImage;
  platform::TemplateRef itemRef;
  platform::AudioClipRef toolSound;

  static void Describe(platform::FieldTable<InventoryItem>& t);
};

// The live record of a tool whose model has been created.
struct ItemDynamicProps {
  std::string itemName;
  int itemCurrentHealth = 0;
  int itemHealth = 0;
  int decreaseAmount = 0;
  float itemPower = 0.0f;
  platform::ObjectRef<platform::SceneObject> itemRef;
  std::string displayImage;
  PlayerState playerState = PlayerState::EmptyHand;
  bool canBePlacedInEnv = false;
};

// The player's tool bag: the tool table, the tools' models (created the first time a tool is
// selected), which tool is selected, and tool wear.
class PlayerInventory : public platform::Component {
 public:
  static inline platform::ObjectRef<PlayerInventory> instance;

  std::vector<platform::ObjectRef<platform::SceneObject>> spawnedToolParents;
  std::map<int, ItemDynamicProps> spawnedItems;
  int activeToolId = 0;
  platform::TemplateRef trashpack;
  platform::ObjectRef<platform::SceneObject> trashBagSpawndObject;
  std::vector<int> collectedItemIds;
  std::vector<InventoryItem> availableItems;

  void Awake() override;

  void SpawnItemsFromCollectedIds(int toolId);
  void DisableItem();
  bool OnUseTool();
  bool CanPickItem() const { return activeToolId == 0; }
  void UpdateActiveToolId(int toolId) { activeToolId = toolId; }
  int OnResetTool(int toolId);
  void OnCollectItem(int id);
  void OnToolHealthZero();

  // The tool record of a hand state, or none when the table has no such entry.
  const InventoryItem* ToolRecord(PlayerState state) const;
  ItemDynamicProps* LiveRecord(int toolId);
};

void RegisterPlayerEnums();

}  // namespace game
