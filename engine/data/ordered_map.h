#pragma once

// A map that iterates in insertion order. Used for every map whose order matters and for every
// map written to JSON, so a saved text comes out the same each time. Keys need operator<.
// Erasing is linear in the size; lookups are logarithmic. Never change a key through an iterator.

#include <cstddef>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> items) {
    for (auto& item : items) insert_or_assign(item.first, item.second);
  }

  // Lookup
  bool contains(const K& key) const { return index_.count(key) != 0; }
  size_t count(const K& key) const { return index_.count(key); }
  iterator find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? items_.end() : items_.begin() + it->second;
  }
  const_iterator find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? items_.end() : items_.begin() + it->second;
  }
  // Null when the key is missing.
  V* get(const K& key) {
    auto it = find(key);
    return it == items_.end() ? nullptr : &it->second;
  }
  const V* get(const K& key) const {
    auto it = find(key);
    return it == items_.end() ? nullptr : &it->second;
  }
  V& at(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("OrderedMap::at");
    return items_[it->second].second;
  }
  const V& at(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("OrderedMap::at");
    return items_[it->second].second;
  }

  // Change: a new key goes to the end; an existing key keeps its place.
  V& operator[](const K& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return items_[it->second].second;
    index_.emplace(key, items_.size());
    items_.emplace_back(key, V{});
    return items_.back().second;
  }
  std::pair<iterator, bool> insert_or_assign(const K& key, V value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      items_[it->second].second = std::move(value);
      return {items_.begin() + it->second, false};
    }
    index_.emplace(key, items_.size());
    items_.emplace_back(key, std::move(value));
    return {items_.end() - 1, true};
  }
  // Adds only when the key is missing, like a dictionary's TryAdd.
  std::pair<iterator, bool> try_emplace(const K& key, V value = V{}) {
    auto it = index_.find(key);
    if (it != index_.end()) return {items_.begin() + it->second, false};
    index_.emplace(key, items_.size());
    items_.emplace_back(key, std::move(value));
    return {items_.end() - 1, true};
  }
  size_t erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return 0;
    size_t pos = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + pos);
    for (auto& entry : index_)
      if (entry.second > pos) --entry.second;
    return 1;
  }
  void clear() {
    items_.clear();
    index_.clear();
  }
  void reserve(size_t n) { items_.reserve(n); }

  // Iteration, in insertion order
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  bool operator==(const OrderedMap& other) const { return items_ == other.items_; }

 private:
  std::vector<value_type> items_;
  std::map<K, size_t> index_;
};

}  // namespace engine
