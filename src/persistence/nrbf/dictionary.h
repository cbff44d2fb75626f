#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persistence/nrbf/hash_helpers.h"
#include "persistence/nrbf/seeded_hash.h"

namespace game::nrbf {

// A map that behaves as a .NET Dictionary<K, V> does in everything a save file records:
// enumeration order (entries in slot order; a removed entry's slot is reused by the next add, the
// last freed first), the bucket count ("HashSize": 0 until the first add, then 3, 7, 17, 37, ...)
// and the modification counter ("Version"). Lookups go through a hash index of its own.
template <class K, class V>
class Dictionary {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()) - freeCount_; }
  bool empty() const { return Count() == 0; }
  std::int32_t HashSize() const { return hashSize_; }
  std::int32_t version() const { return version_; }

  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }
  bool ContainsKey(const K& key) const { return index_.count(key) != 0; }

  // Add: false (and no change) when the key is already there.
  bool Add(K key, V value) { return Insert(std::move(key), std::move(value), true); }
  // The indexer's set: adds or replaces.
  void Set(K key, V value) { Insert(std::move(key), std::move(value), false); }

  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const std::int32_t slot = it->second;
    index_.erase(it);
    entries_[slot] = Entry{};
    entries_[slot].next = freeList_;
    freeList_ = slot;
    ++freeCount_;
    ++version_;
    return true;
  }

  void Clear() {
    if (entries_.empty()) return;
    entries_.clear();
    index_.clear();
    freeList_ = -1;
    freeCount_ = 0;
    ++version_;
  }

  // Entries in enumeration order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& entry : entries_) {
      if (entry.used) f(entry.key, entry.value);
    }
  }
  std::vector<std::pair<K, V>> Pairs() const {
    std::vector<std::pair<K, V>> pairs;
    pairs.reserve(static_cast<std::size_t>(Count()));
    ForEach([&](const K& k, const V& v) { pairs.emplace_back(k, v); });
    return pairs;
  }

  // A map as a save file holds it: the buckets are made `hashSize` long and the pairs added in
  // order, then the counter takes its saved value. None when a key repeats.
  static std::optional<Dictionary> FromSaved(std::int32_t hashSize, std::int32_t version,
                                             std::vector<std::pair<K, V>> pairs) {
    Dictionary map;
    map.hashSize_ = hashSize;
    // Sized for the pairs at once: a map read from a file takes no more than its entries need.
    if (!pairs.empty()) {
      map.entries_.reserve(pairs.size());
      map.index_.reserve(pairs.size());
    }
    for (auto& [key, value] : pairs) {
      if (!map.Insert(std::move(key), std::move(value), true)) return std::nullopt;
    }
    map.version_ = version;
    return map;
  }

  // Same entries in the same order, same bucket count and counter.
  friend bool operator==(const Dictionary& a, const Dictionary& b) {
    return a.hashSize_ == b.hashSize_ && a.version_ == b.version_ && a.Pairs() == b.Pairs();
  }

 private:
  struct Entry {
    K key{};
    V value{};
    bool used = false;
    std::int32_t next = -1;
  };

  bool Insert(K key, V value, bool add) {
    if (hashSize_ == 0) hashSize_ = GetPrime(0);
    if (auto it = index_.find(key); it != index_.end()) {
      if (add) return false;
      entries_[it->second].value = std::move(value);
      ++version_;
      return true;
    }
    std::int32_t slot;
    if (freeCount_ > 0) {
      slot = freeList_;
      freeList_ = entries_[slot].next;
      --freeCount_;
    } else {
      if (static_cast<std::int32_t>(entries_.size()) == hashSize_) hashSize_ = ExpandPrime(hashSize_);
      slot = static_cast<std::int32_t>(entries_.size());
      entries_.emplace_back();
    }
    index_.emplace(key, slot);
    entries_[slot] = Entry{std::move(key), std::move(value), true, -1};
    ++version_;
    return true;
  }

  std::vector<Entry> entries_;  // every slot ever used, freed ones included
  std::unordered_map<K, std::int32_t, SeededHash> index_;
  std::int32_t hashSize_ = 0;
  std::int32_t freeList_ = -1;
  std::int32_t freeCount_ = 0;
  std::int32_t version_ = 0;
};

}  // namespace game::nrbf
