#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvanta::SceneManagement {

// A map from text keys that remembers the order in which its keys were first added, so that
// key lists rebuilt from it keep registration order. Values stay in place until their key is
// removed (pointers to them stay valid across other additions).
template <class V>
class InsertionOrderedMap {
 public:
  V* Find(std::string_view key) {
    auto entry = values_.find(key);
    return entry == values_.end() ? nullptr : &entry->second;
  }
  const V* Find(std::string_view key) const {
    auto entry = values_.find(key);
    return entry == values_.end() ? nullptr : &entry->second;
  }
  bool Contains(std::string_view key) const { return values_.find(key) != values_.end(); }

  // False, changing nothing, when the key is already there.
  bool Add(const std::string& key, V value) {
    if (!values_.emplace(key, std::move(value)).second) return false;
    order_.push_back(key);
    return true;
  }
  // Replaces the value of a key that is already there, keeping its place; adds it otherwise.
  void Set(const std::string& key, V value) {
    if (V* held = Find(key))
      *held = std::move(value);
    else
      Add(key, std::move(value));
  }
  bool Remove(std::string_view key) {
    auto entry = values_.find(key);
    if (entry == values_.end()) return false;
    values_.erase(entry);
    std::erase(order_, key);
    return true;
  }

  // In the order the keys were added.
  const std::vector<std::string>& Keys() const { return order_; }
  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }

 private:
  std::map<std::string, V, std::less<>> values_;
  std::vector<std::string> order_;
};

}  // namespace Orvanta::SceneManagement
