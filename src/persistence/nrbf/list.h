#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace game::nrbf {

// A list that keeps what a .NET List<T> keeps and a save file records: the backing array, whose
// length is the capacity (0, then 4, doubling when full), the number of items in use and a
// modification counter. Saving and loading keep all three as they were.
template <class T>
class List {
 public:
  List() = default;
  // Like a collection initializer: one Add per item.
  List(std::initializer_list<T> items) {
    for (const T& item : items) Add(item);
  }

  // A list as a save file holds it; `size` must not exceed the backing array.
  static List FromSaved(std::vector<T> backing, std::size_t size, std::int32_t version) {
    List list;
    list.items_ = std::move(backing);
    list.size_ = std::min(size, list.items_.size());
    list.version_ = version;
    return list;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int32_t Count() const { return static_cast<std::int32_t>(size_); }
  std::size_t capacity() const { return items_.size(); }
  std::int32_t version() const { return version_; }

  const T& operator[](std::size_t index) const { return items_[index]; }
  // The indexer's set: counts as a modification.
  void Set(std::size_t index, T value) {
    items_[index] = std::move(value);
    ++version_;
  }

  void Add(T value) {
    if (size_ == items_.size()) Grow(size_ + 1);
    items_[size_++] = std::move(value);
    ++version_;
  }
  void RemoveAt(std::size_t index) {
    --size_;
    std::move(items_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
              items_.begin() + static_cast<std::ptrdiff_t>(size_) + 1,
              items_.begin() + static_cast<std::ptrdiff_t>(index));
    items_[size_] = T{};
    ++version_;
  }
  void Clear() {
    std::fill(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(size_), T{});
    size_ = 0;
    ++version_;
  }
  bool Contains(const T& value) const { return std::find(begin(), end(), value) != end(); }

  std::span<const T> items() const { return {items_.data(), size_}; }
  // The whole backing array, unused capacity included.
  std::span<const T> backing() const { return items_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }

  friend bool operator==(const List&, const List&) = default;

 private:
  void Grow(std::size_t min) {
    constexpr std::size_t kMaxLength = 0x7FEFFFFF;
    std::size_t capacity = items_.empty() ? 4 : items_.size() * 2;
    if (capacity > kMaxLength) capacity = kMaxLength;
    if (capacity < min) capacity = min;
    items_.resize(capacity);
  }

  std::vector<T> items_;
  std::size_t size_ = 0;
  std::int32_t version_ = 0;
};

}  // namespace game::nrbf
