#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/reflection/field_codec.h"
#include "engine/reflection/type_info.h"

namespace engine {

class TypeRegistry;

namespace reflection_detail {

// Scene types reach their accessors as `Object*`; structs as themselves.
template <class T>
T* Cast(void* instance) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<T*>(static_cast<Object*>(instance));
  else
    return static_cast<T*>(instance);
}
template <class T>
const T* Cast(const void* instance) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<const T*>(static_cast<const Object*>(instance));
  else
    return static_cast<const T*>(instance);
}

// The value an operation's parameter is decoded into: the parameter's own type, or for a raw
// pointer the reference a field of that type would hold.
template <class P>
struct Parameter {
  using Value = P;
  static Value& Pass(Value& value) { return value; }
};
template <class U>
struct Parameter<U*> {
  using Value = Ref<U>;
  static U* Pass(const Value& value) { return value.get(); }
};

}  // namespace reflection_detail

// The chain a type's registration is written with:
//   r.Register<Camera>("Camera").Field("fieldOfView", &Camera::fieldOfView).Operation("Render",
//   &Camera::Render);
// Fields, properties and operation parameters are all described and decoded by FieldCodec, so
// every type a field may have is also a type an operation may take.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(&registry), info_(&info) {}

  // A public data member of T or of one of its bases.
  template <class C, class V>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    static_assert(!std::is_function_v<V>, "Field takes a data member; functions are Operations");
    const TypeRegistry* registry = registry_;
    info_->fields_.emplace_back(
        std::move(name), FieldCodec<V>::Type(),
        [registry, member](const void* instance) {
          return FieldCodec<V>::Get(*registry, reflection_detail::Cast<T>(instance)->*member);
        },
        [registry, member](void* instance, const FieldValue& value) {
          return FieldCodec<V>::Set(*registry, reflection_detail::Cast<T>(instance)->*member,
                                    value);
        });
    return *this;
  }

  // A getter/setter pair; the setter runs with the whole new value. A property is also an
  // operation of its name taking the new value, so scene events can set it.
  template <class C, class G, class S>
  TypeBuilder& Property(std::string name, G (C::*getter)() const, void (C::*setter)(S)) {
    static_assert(std::is_base_of_v<C, T>, "the property belongs to another type");
    using V = std::decay_t<G>;
    const TypeRegistry* registry = registry_;
    info_->operations_.emplace_back(name, FieldCodec<V>::Type(),
                                    [registry, setter](Object& target, const FieldValue& argument) {
                                      V value{};
                                      if (!FieldCodec<V>::Set(*registry, value, argument))
                                        return false;
                                      (static_cast<T&>(target).*setter)(std::move(value));
                                      return true;
                                    });
    info_->fields_.emplace_back(
        std::move(name), FieldCodec<V>::Type(),
        [registry, getter](const void* instance) {
          return FieldCodec<V>::Get(*registry, (reflection_detail::Cast<T>(instance)->*getter)());
        },
        [registry, getter, setter](void* instance, const FieldValue& value) {
          T* object = reflection_detail::Cast<T>(instance);
          V current = (object->*getter)();
          if (!FieldCodec<V>::Set(*registry, current, value)) return false;
          (object->*setter)(std::move(current));
          return true;
        });
    return *this;
  }

  // A getter read by name only: state that follows from what the component did, so neither a
  // copy nor a scene file sets it (a setter may act, as by starting routines).
  template <class C, class G>
  TypeBuilder& Reading(std::string name, G (C::*getter)() const) {
    static_assert(std::is_base_of_v<C, T>, "the reading belongs to another type");
    using V = std::decay_t<G>;
    const TypeRegistry* registry = registry_;
    info_->fields_.emplace_back(
        std::move(name), FieldCodec<V>::Type(),
        [registry, getter](const void* instance) {
          return FieldCodec<V>::Get(*registry, (reflection_detail::Cast<T>(instance)->*getter)());
        },
        FieldInfo::Setter());
    return *this;
  }

  // An operation without parameter (a result, if any, is dropped).
  template <class C, class R>
  TypeBuilder& Operation(std::string name, R (C::*operation)()) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    return OperationWithoutParameter(std::move(name), operation);
  }
  template <class C, class R>
  TypeBuilder& Operation(std::string name, R (C::*operation)() const) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    return OperationWithoutParameter(std::move(name), operation);
  }

  // An operation with one parameter of any type a field may have (a raw pointer stands for a
  // reference).
  template <class C, class R, class A>
  TypeBuilder& Operation(std::string name, R (C::*operation)(A)) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    return OperationWithParameter<A>(std::move(name), operation);
  }
  template <class C, class R, class A>
  TypeBuilder& Operation(std::string name, R (C::*operation)(A) const) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    return OperationWithParameter<A>(std::move(name), operation);
  }

 private:
  template <class Member>
  TypeBuilder& OperationWithoutParameter(std::string name, Member operation) {
    info_->operations_.emplace_back(std::move(name), std::nullopt,
                                    [operation](Object& target, const FieldValue&) {
                                      (static_cast<T&>(target).*operation)();
                                      return true;
                                    });
    return *this;
  }

  template <class A, class Member>
  TypeBuilder& OperationWithParameter(std::string name, Member operation) {
    using Parameter = reflection_detail::Parameter<std::decay_t<A>>;
    using V = typename Parameter::Value;
    const TypeRegistry* registry = registry_;
    info_->operations_.emplace_back(
        std::move(name), FieldCodec<V>::Type(),
        [registry, operation](Object& target, const FieldValue& argument) {
          V value{};
          if (!FieldCodec<V>::Set(*registry, value, argument)) return false;
          (static_cast<T&>(target).*operation)(Parameter::Pass(value));
          return true;
        });
    return *this;
  }

  TypeRegistry* registry_;
  TypeInfo* info_;
};

}  // namespace engine
