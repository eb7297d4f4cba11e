#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/guarded_call.h"

namespace engine {

// Multicast callback. Listeners bound to an object's member function are identified by that pair,
// so removing "the same listener" removes the first equal registration; free callables are
// identified by the id Add returns. A raise calls a snapshot: changes made during a raise take
// effect from the next one.
template <class... Args>
class Event {
 public:
  using ListenerId = std::uint64_t;

  ListenerId Add(std::function<void(Args...)> callback) {
    return Insert(Entry{nullptr, {}, 0, std::move(callback)});
  }

  template <class T>
  ListenerId Add(T* target, void (T::*member)(Args...)) {
    return Insert(Entry{target, KeyOf(member), 0,
                        [target, member](Args... args) { (target->*member)(args...); }});
  }

  template <class T>
  bool Remove(T* target, void (T::*member)(Args...)) {
    const auto key = KeyOf(member);
    return RemoveIf([&](const Entry& e) { return e.target == target && e.member == key; });
  }

  bool Remove(ListenerId id) {
    return RemoveIf([&](const Entry& e) { return e.id == id; });
  }

  void Clear() { entries_ = std::make_shared<const std::vector<Entry>>(); }
  std::size_t Count() const { return entries_->size(); }
  bool Empty() const { return entries_->empty(); }

  void Raise(Args... args) const {
    auto snapshot = entries_;
    for (const Entry& e : *snapshot) {
      GuardedCall("Event listener", [&] { e.callback(args...); });
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    const void* target;
    MemberKey member;
    ListenerId id;
    std::function<void(Args...)> callback;
  };

  template <class M>
  static MemberKey KeyOf(M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey), "member function pointer too large");
    MemberKey key{};
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
  }

  ListenerId Insert(Entry entry) {
    entry.id = nextId_++;
    auto copy = std::make_shared<std::vector<Entry>>(*entries_);
    copy->push_back(std::move(entry));
    entries_ = std::move(copy);
    return nextId_ - 1;
  }

  template <class Pred>
  bool RemoveIf(Pred pred) {
    auto copy = std::make_shared<std::vector<Entry>>(*entries_);
    for (auto it = copy->begin(); it != copy->end(); ++it) {
      if (pred(*it)) {
        copy->erase(it);
        entries_ = std::move(copy);
        return true;
      }
    }
    return false;
  }

  std::shared_ptr<const std::vector<Entry>> entries_ = std::make_shared<const std::vector<Entry>>();
  ListenerId nextId_ = 1;
};

}  // namespace engine
