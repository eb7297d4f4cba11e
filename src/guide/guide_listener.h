#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

#include "engine/core/object.h"

// A parameterless callback bound to a method of a scene object or component. Two listeners are
// equal when they call the same method on the same object, which is how a registration is found
// again to remove it. A listener whose object has been destroyed does nothing when called.
class GuideListener {
 public:
  template <class T>
  requires std::is_base_of_v<engine::Object, T> GuideListener(T* target, void (T::*method)())
      : target_(target), method_(KeyOf(method)), call_([ref = engine::Ref<T>(target), method] {
          if (T* live = ref.get()) (live->*method)();
        }) {}

  void operator()() const { call_(); }
  const std::function<void()>& callback() const { return call_; }

  bool operator==(const GuideListener& other) const {
    return target_ == other.target_ && method_ == other.method_;
  }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  const void* target_;
  MethodKey method_;
  std::function<void()> call_;
};
