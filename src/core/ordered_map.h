#pragma once

#include <utility>
#include <vector>

namespace game {

// A small map that enumerates its entries in the order they were first added. The catalogue's
// maps hold a handful of entries, so a linear search is the cheapest lookup.
template <class K, class V>
class InsertionOrderedMap {
 public:
  using Entry = std::pair<K, V>;

  // Adds an entry; a key that is already there is refused (false) and its value kept.
  bool Add(K key, V value) {
    if (Find(key)) return false;
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
  }
  V* Find(const K& key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(const K& key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
  // Removes an entry, keeping the order of the others; false when there is none.
  bool Remove(const K& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void Clear() { entries_.clear(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
