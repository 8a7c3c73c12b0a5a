#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/component.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/registry.h"

namespace sp {

// The registry entry of component type T, set when T registers.
template <class T>
const TypeDesc*& typeDescOf() {
  static const TypeDesc* desc = nullptr;
  return desc;
}

namespace detail {

template <class T>
constexpr std::uint32_t momentsOf() {
  std::uint32_t moments = 0;
  // A moment counts as overridden when T (or a base between T and Component) declares it.
  if (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) moments |= kMomentUpdate;
  if (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>)
    moments |= kMomentFixedUpdate;
  if (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>)
    moments |= kMomentLateUpdate;
  if (!std::is_same_v<decltype(&T::onAnimatorIK), void (Component::*)()>)
    moments |= kMomentAnimatorIK;
  return moments;
}

// Component fields and operations receive the Component* as void*; convert back safely even when
// Component is not the first base of T.
template <class T>
T* asSelf(const void* self) {
  if constexpr (std::is_const_v<T>)
    return static_cast<T*>(static_cast<const Component*>(self));
  else
    return static_cast<T*>(static_cast<Component*>(const_cast<void*>(self)));
}

template <class A>
constexpr ArgKind argKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ArgKind::Float;
  else
    return ArgKind::Text;
}

template <class A>
std::decay_t<A> argFromValue(const Value& v) {
  using D = std::decay_t<A>;
  D out{};
  FieldTraits<D>::fromValue(v, out);  // callOp has already checked the kind
  return out;
}

inline void addFieldTo(
    TypeDesc& desc, const std::string& name, std::string kind,
    std::function<Value(const void*)> get, std::function<std::string(void*, const Value&)> set,
    std::function<std::string(void*, const nlohmann::json&, const RefResolver&)> load) {
  desc.fields.push_back({name, std::move(kind), std::move(get), std::move(set), std::move(load)});
}

}  // namespace detail

// Declares the fields and named operations of component type T, next to the type:
//   void T::describe(TypeBuilder<T>& t) { t.field("speed", &T::speed); t.op("Go", &T::Go); }
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDesc& desc) : desc_(desc) {}

  TypeBuilder& order(int executionOrder) {
    desc_.executionOrder = executionOrder;
    return *this;
  }

  template <class M, class Owner>
  requires std::is_base_of_v<Owner, T> TypeBuilder& field(const std::string& name,
                                                          M Owner::*member) {
    detail::addFieldTo(
        desc_, name, fieldKindName<M>(),
        [member](const void* self) {
          return FieldTraits<M>::toValue(detail::asSelf<const T>(self)->*member);
        },
        [member](void* self, const Value& v) {
          return FieldTraits<M>::fromValue(v, detail::asSelf<T>(self)->*member);
        },
        [member](void* self, const nlohmann::json& j, const RefResolver& refs) {
          return FieldTraits<M>::fromJson(j, detail::asSelf<T>(self)->*member, refs);
        });
    return *this;
  }

  // A field read and written through accessors (for values that keep an invariant).
  template <class M>
  TypeBuilder& property(const std::string& name, std::function<M(const T&)> get,
                        std::function<void(T&, const M&)> set) {
    detail::addFieldTo(
        desc_, name, fieldKindName<M>(),
        [get](const void* self) {
          return FieldTraits<M>::toValue(get(*detail::asSelf<const T>(self)));
        },
        [set](void* self, const Value& v) {
          M value{};
          auto error = FieldTraits<M>::fromValue(v, value);
          if (error.empty()) set(*detail::asSelf<T>(self), value);
          return error;
        },
        [set](void* self, const nlohmann::json& j, const RefResolver& refs) {
          M value{};
          auto error = FieldTraits<M>::fromJson(j, value, refs);
          if (error.empty()) set(*detail::asSelf<T>(self), value);
          return error;
        });
    return *this;
  }

  template <class Owner>
  requires std::is_base_of_v<Owner, T> TypeBuilder& op(const std::string& name,
                                                       void (Owner::*fn)()) {
    desc_.ops.push_back({name, ArgKind::None,
                         [fn](void* self, const Value&) { (detail::asSelf<T>(self)->*fn)(); }});
    return *this;
  }

  template <class Owner, class A>
  requires std::is_base_of_v<Owner, T> TypeBuilder& op(const std::string& name,
                                                       void (Owner::*fn)(A)) {
    desc_.ops.push_back({name, detail::argKindOf<A>(), [fn](void* self, const Value& arg) {
                           (detail::asSelf<T>(self)->*fn)(detail::argFromValue<A>(arg));
                         }});
    return *this;
  }

  // Operations that return a value (the result is ignored when called by name).
  template <class Owner, class R>
  requires(std::is_base_of_v<Owner, T> &&
           !std::is_void_v<R>) TypeBuilder& op(const std::string& name, R (Owner::*fn)()) {
    desc_.ops.push_back({name, ArgKind::None, [fn](void* self, const Value&) {
                           (void)(detail::asSelf<T>(self)->*fn)();
                         }});
    return *this;
  }

  template <class Owner, class R, class A>
  requires(std::is_base_of_v<Owner, T> &&
           !std::is_void_v<R>) TypeBuilder& op(const std::string& name, R (Owner::*fn)(A)) {
    desc_.ops.push_back({name, detail::argKindOf<A>(), [fn](void* self, const Value& arg) {
                           (void)(detail::asSelf<T>(self)->*fn)(detail::argFromValue<A>(arg));
                         }});
    return *this;
  }

 private:
  TypeDesc& desc_;
};

// Declares the fields and operations of a static class of the game.
class StaticBuilder {
 public:
  explicit StaticBuilder(TypeDesc& desc) : desc_(desc) {}

  template <class M>
  StaticBuilder& field(const std::string& name, M* variable) {
    detail::addFieldTo(
        desc_, name, fieldKindName<M>(),
        [variable](const void*) { return FieldTraits<M>::toValue(*variable); },
        [variable](void*, const Value& v) { return FieldTraits<M>::fromValue(v, *variable); },
        [variable](void*, const nlohmann::json& j, const RefResolver& refs) {
          return FieldTraits<M>::fromJson(j, *variable, refs);
        });
    return *this;
  }

  StaticBuilder& op(const std::string& name, void (*fn)()) {
    desc_.ops.push_back({name, ArgKind::None, [fn](void*, const Value&) { fn(); }});
    return *this;
  }

  template <class A>
  StaticBuilder& op(const std::string& name, void (*fn)(A)) {
    desc_.ops.push_back({name, detail::argKindOf<A>(),
                         [fn](void*, const Value& arg) { fn(detail::argFromValue<A>(arg)); }});
    return *this;
  }

  StaticBuilder& reset(void (*fn)()) {
    desc_.reset = fn;
    return *this;
  }

 private:
  TypeDesc& desc_;
};

// Registers component type T under `name` when the program starts. T provides
// `static void describe(TypeBuilder<T>&)`.
template <class T>
struct AutoRegister {
  explicit AutoRegister(const char* name) {
    TypeDesc desc;
    desc.name = name;
    desc.moments = detail::momentsOf<T>();
    desc.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    desc.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeDesc& stored = Registry::instance().add(std::move(desc));
    TypeBuilder<T> builder(stored);
    T::describe(builder);
    typeDescOf<T>() = &stored;
  }
};

// Registers a static class of the game (fields are static variables, operations free functions).
struct StaticRegister {
  StaticRegister(const char* name, const std::function<void(StaticBuilder&)>& describe) {
    TypeDesc desc;
    desc.name = name;
    desc.isStatic = true;
    TypeDesc& stored = Registry::instance().add(std::move(desc));
    StaticBuilder builder(stored);
    describe(builder);
  }
};

}  // namespace sp
