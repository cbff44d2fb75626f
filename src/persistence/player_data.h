#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "persistence/saved_records.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

// The player's profile and purchase record, loaded once at start-up and saved when they change.
// One instance for the app's life: it lives across scene loads, and a second copy destroys itself.
class PlayerData : public platform::Component {
 public:
  using PlayerDynamicData = game::PlayerDynamicData;

  static inline platform::ObjectRef<PlayerData> instance;

  // None until LoadSavePlayerData has run.
  std::optional<PlayerDynamicData> playerDynamicData;
  std::optional<PurchasedCategory> purchasedCategories;

  void Awake() override;
  // Saves the profile when the app is paused; nothing on resume.
  void OnApplicationPause(bool paused) override;

  void LoadSavePlayerData();
  // Writes pl/pldata.meta. Before the profile is loaded there is nothing to write, and the file on
  // disk is left as it is.
  void SavePlayer();
  bool isLoaded() const { return playerDynamicData.has_value() && purchasedCategories.has_value(); }

  // The getters and setters load the records first if nothing has loaded them yet, so an early
  // caller sees (and changes) the saved profile rather than an empty one.
  std::int32_t GetPlayerCash();
  void SetPlayerCash(std::int32_t _res);  // adds _res
  std::int32_t GetPlayerLevel();
  void UpdatePlayerLevel(std::int32_t _res);  // adds _res
  std::string GetPlayerName();
  void SetPlayerName(const std::string& _res);  // "" stores "PLAYER"
  std::int32_t GetCurrentXps();
  void SetCurrentXps(std::int32_t _res);  // adds _res

  bool IsItemPurchased(std::int32_t mainCatID, std::int32_t subCatID, std::int32_t itemID);
  // How many times the item was bought (furniture and equipment can be bought more than once).
  std::int32_t PurchasedCount(std::int32_t mainCatID, std::int32_t subCatID, std::int32_t itemID);
  void OnPurchaseItem(std::int32_t mainCatID, std::int32_t subCatID, std::int32_t itemID);
  // Takes one purchase of the item back out of the record (the latest) and saves the record; a
  // level left empty goes with it. False, and nothing saved, when the item was never bought.
  bool OnSellItem(std::int32_t mainCatID, std::int32_t subCatID, std::int32_t itemID);
  // Catalogue records (ItemData) carry mainCatID, subCatID and itemID.
  template <class Item>
  bool IsItemPurchased(const Item& _item) {
    return IsItemPurchased(static_cast<std::int32_t>(_item.mainCatID), _item.subCatID, _item.itemID);
  }
  template <class Item>
  void OnPurchaseItem(const Item& _item) {
    OnPurchaseItem(static_cast<std::int32_t>(_item.mainCatID), _item.subCatID, _item.itemID);
  }
  template <class Item>
  bool OnSellItem(const Item& _item) {
    return OnSellItem(static_cast<std::int32_t>(_item.mainCatID), _item.subCatID, _item.itemID);
  }

 private:
  void EnsureLoaded();
  void SavePurchases();
};

// Registers PlayerData under its name for scene files.
void RegisterPlayerData(platform::ComponentRegistry& registry);

}  // namespace game
