#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "persistence/nrbf/graph.h"
#include "persistence/nrbf/read_graph.h"
#include "persistence/nrbf/stream_reader.h"
#include "persistence/nrbf/stream_writer.h"
#include "persistence/saved_records.h"
#include "persistence/surrogates.h"

namespace game {

// The game's serialiser: turns a saved record into the MS-NRBF object graph a .NET
// BinaryFormatter would write for the same classes, and back. Reading knows exactly the record
// types of the save files; it never makes anything from a type name it does not expect.
class BinaryFormatter {
 public:
  // The library record that names the game's code module.
  static constexpr std::string_view kGameLibrary = "DinerRevival, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view kProfileClass = "PlayerData+PlayerDynamicData";
  static constexpr std::string_view kPurchasedCategoryClass = "PurchasedCategory";
  static constexpr std::string_view kPurchasedSubCategoryClass = "PurchasedSubCategory";
  static constexpr std::string_view kPurchasedItemsClass = "PurchasedItems";
  static constexpr std::string_view kRestaurantPlacedItemsClass = "RestaurantPlacedItems";
  static constexpr std::string_view kRestaurantDynamicPropsClass = "RestaurantDynamicProps";
  static constexpr std::string_view kCareerProgressClass = "CareerProgress";

  BinaryFormatter() = default;
  explicit BinaryFormatter(SurrogateSelector selector) : selector_(std::move(selector)) {}
  const SurrogateSelector& surrogateSelector() const { return selector_; }
  void SetSurrogateSelector(SurrogateSelector selector) { selector_ = std::move(selector); }

  nrbf::Graph ToGraph(const SavedObject& object) const;
  nrbf::WriteResult Serialize(const SavedObject& object) const;

  struct Result {
    std::optional<SavedObject> object;  // none when the stream is damaged or holds something else
    std::string error;
  };
  Result FromGraph(const nrbf::ReadGraph& graph) const;
  Result Deserialize(std::span<const std::uint8_t> bytes) const;

  // Engine value types in a record: none when no surrogate for the type is registered.
  std::optional<nrbf::Object> EncodeVector3(const glm::vec3& value) const;
  std::optional<glm::vec3> DecodeVector3(const nrbf::ObjectView& info) const;
  std::optional<nrbf::Object> EncodeQuaternion(const glm::quat& value) const;
  std::optional<glm::quat> DecodeQuaternion(const nrbf::ObjectView& info) const;

 private:
  SurrogateSelector selector_;
};

}  // namespace game
