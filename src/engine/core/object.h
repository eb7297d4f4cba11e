#pragma once

#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every reference to it; cleared when the object is destroyed so that
// references can tell a destroyed object from a live one without touching freed memory.
struct ObjectToken {
  Object* object = nullptr;
};

// Base of everything that lives in a scene (scene objects and components).
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<ObjectToken>& token() const { return token_; }

  // Pending destruction: still usable until the end of the frame, but already on its way out.
  bool IsDestroying() const { return destroying_; }

 protected:
  Object();

 private:
  friend class Lifecycle;
  std::shared_ptr<ObjectToken> token_;
  int instanceId_;
  bool destroying_ = false;
};

// A weak reference to an object (or to an interface an object implements). Reads as null once the
// object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.get()); }

  void Reset(T* target) {
    ptr_ = target;
    token_.reset();
    if (target) {
      if (const auto* object = dynamic_cast<const Object*>(target)) token_ = object->token();
    }
  }

  T* get() const { return token_ && token_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectToken> token_;
};

}  // namespace engine
