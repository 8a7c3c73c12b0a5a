#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_pool.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/kind_of.h"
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
  using TriggerMoment = void (Component::*)(Collider&);
  if (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerMoment>) moments |= kMomentTriggerEnter;
  if (!std::is_same_v<decltype(&T::onTriggerStay), TriggerMoment>) moments |= kMomentTriggerStay;
  if (!std::is_same_v<decltype(&T::onTriggerExit), TriggerMoment>) moments |= kMomentTriggerExit;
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
  static_assert(std::is_arithmetic_v<D> || std::is_same_v<D, std::string>,
                "named operations take int, float, bool or text arguments");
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

// Calls `fn` with the arguments converted to A..., in order.
template <class... A, class F, std::size_t... I>
void applyArgs([[maybe_unused]] std::span<const Value> args, F&& fn, std::index_sequence<I...>) {
  fn(argFromValue<A>(args[I])...);
}

template <class... A, class F>
OpDesc makeOp(const std::string& name, F fn) {
  return {name, {argKindOf<A>()...}, [fn](void* self, std::span<const Value> args) {
            applyArgs<A...>(
                args, [&](auto&&... a) { fn(self, std::forward<decltype(a)>(a)...); },
                std::index_sequence_for<A...>{});
          }};
}

inline void addFieldTo(
    TypeDesc& desc, const std::string& name, std::string kind,
    std::function<Value(const void*)> get, std::function<std::string(void*, const Value&)> set,
    std::function<std::string(void*, const nlohmann::json&, const RefResolver&)> load,
    std::function<FieldDesc::Assign(const nlohmann::json&)> bind = {}) {
  desc.fields.push_back(
      {name, std::move(kind), std::move(get), std::move(set), std::move(load), std::move(bind)});
}

// Whether reading a value of type M replaces all a field holds, whatever it held before.
template <class M>
constexpr bool readsWhole() {
  if constexpr (!std::is_void_v<typename ListElement<M>::type>)
    return true;  // a list is read into a new one
  else
    return std::is_arithmetic_v<M> || std::is_enum_v<M> || std::is_same_v<M, std::string> ||
           std::is_same_v<M, glm::vec2> || std::is_same_v<M, glm::vec3>;
}

// FieldDesc::bind for a value of type M that `apply` gives to a component: the value is read
// with a resolver that only notes being asked, so that a value naming objects is left to `load`.
template <class M, class Apply>
std::function<FieldDesc::Assign(const nlohmann::json&)> bindWith(Apply apply) {
  return [apply](const nlohmann::json& j) -> FieldDesc::Assign {
    bool namesObjects = false;
    const RefResolver noting = [&namesObjects](const nlohmann::json&, std::string& error) {
      namesObjects = true;
      error = "names an object";
      return static_cast<GameObject*>(nullptr);
    };
    M value{};
    if (!FieldTraits<M>::fromJson(j, value, noting).empty() || namesObjects) return {};
    return [apply, value = std::move(value)](void* self) { return apply(self, M(value)); };
  };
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

  // For a component type with static state: puts it back to its initial values (a fresh process).
  TypeBuilder& resetStatics(void (*fn)()) {
    desc_.reset = fn;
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
        },
        detail::readsWhole<M>() ? detail::bindWith<M>([member](void* self, M value) {
          detail::asSelf<T>(self)->*member = std::move(value);
          return std::string();
        })
                                : nullptr);
    return *this;
  }

  // A field whose values must also pass `check` (field_checks.h), which returns an error text
  // for a value it refuses and nothing for one it takes; a refused value leaves the field as it
  // was.
  template <class M, class Owner, class Check>
  requires std::is_base_of_v<Owner, T> && std::is_invocable_r_v<std::string, Check, const M&>
      TypeBuilder& field(const std::string& name, M Owner::*member, Check check) {
    auto checked = [member, check](void* self, M value, std::string error) {
      if (error.empty()) error = check(value);
      if (error.empty()) detail::asSelf<T>(self)->*member = std::move(value);
      return error;
    };
    detail::addFieldTo(
        desc_, name, fieldKindName<M>(),
        [member](const void* self) {
          return FieldTraits<M>::toValue(detail::asSelf<const T>(self)->*member);
        },
        [checked](void* self, const Value& v) {
          M value{};
          auto error = FieldTraits<M>::fromValue(v, value);
          return checked(self, std::move(value), std::move(error));
        },
        [checked](void* self, const nlohmann::json& j, const RefResolver& refs) {
          M value{};
          auto error = FieldTraits<M>::fromJson(j, value, refs);
          return checked(self, std::move(value), std::move(error));
        },
        detail::bindWith<M>([checked](void* self, M value) {
          return checked(self, std::move(value), std::string());
        }));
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
        },
        detail::bindWith<M>([set](void* self, const M& value) {
          set(*detail::asSelf<T>(self), value);
          return std::string();
        }));
    return *this;
  }

  // A named operation with any number of int, float, bool or text arguments; a returned value
  // is ignored when the operation is called by name.
  template <class Owner, class R, class... A>
  requires std::is_base_of_v<Owner, T> TypeBuilder& op(const std::string& name,
                                                       R (Owner::*fn)(A...)) {
    desc_.ops.push_back(detail::makeOp<A...>(name, [fn](void* self, auto&&... a) {
      (void)(detail::asSelf<T>(self)->*fn)(std::forward<decltype(a)>(a)...);
    }));
    return *this;
  }

  // The operations of its own the type schedules as delayed calls (`invoke("name", delay)`);
  // `saddle-patrol check` makes sure each is registered and takes no argument.
  TypeBuilder& schedules(std::initializer_list<const char*> opNames) {
    for (const char* name : opNames) desc_.schedules.emplace_back(name);
    return *this;
  }

  // A check of what the type relies on in a component built from a file (that a list has the
  // entries it indexes, ...), run by `saddle-patrol check`: adds one text per problem.
  TypeBuilder& validate(std::function<void(const T&, std::vector<std::string>&)> check) {
    desc_.validate = [check = std::move(check)](const Component& c,
                                                std::vector<std::string>& problems) {
      check(*detail::asSelf<const T>(&c), problems);
    };
    return *this;
  }

 private:
  TypeDesc& desc_;
};

// For validate hooks: a list of references that must hold at least `count` entries, each set.
template <class H>
void requireEntries(const std::vector<H>& list, std::size_t count, const char* field,
                    std::vector<std::string>& problems) {
  if (list.size() < count)
    problems.push_back(
        fmt::format("field {}: {} entries, at least {} needed", field, list.size(), count));
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i]) problems.push_back(fmt::format("field {}: entry {} is not set", field, i));
}

// For validate hooks: a reference field that must be set.
template <class H>
void requireSet(const H& reference, const char* field, std::vector<std::string>& problems) {
  if (!reference) problems.push_back(fmt::format("field {}: not set", field));
}

// For validate hooks: a text field that names an object template, which must be readable.
void requireTemplate(const Component& component, const std::string& name, const char* field,
                     std::vector<std::string>& problems);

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

  template <class R, class... A>
  StaticBuilder& op(const std::string& name, R (*fn)(A...)) {
    desc_.ops.push_back(detail::makeOp<A...>(
        name, [fn](void*, auto&&... a) { (void)fn(std::forward<decltype(a)>(a)...); }));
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
  // `file` is where the registration is written (the compiler fills it in).
  explicit AutoRegister(const char* name, const char* file = __builtin_FILE()) {
    TypeDesc desc;
    desc.name = name;
    desc.sourceFile = sourceFileName(file);
    desc.moments = detail::momentsOf<T>();
    // Each type's components come from its own pool, so they lie side by side in memory.
    desc.create = [] {
      return std::static_pointer_cast<Component>(std::allocate_shared<T>(PoolAllocator<T>()));
    };
    desc.isInstance = [](const Component& c) { return isKindOf<T>(c); };
    TypeDesc& stored = Registry::instance().add(std::move(desc));
    TypeBuilder<T> builder(stored);
    T::describe(builder);
    typeDescOf<T>() = &stored;
  }
};

// Registers a static class of the game (fields are static variables, operations free functions).
struct StaticRegister {
  StaticRegister(const char* name, const std::function<void(StaticBuilder&)>& describe,
                 const char* file = __builtin_FILE()) {
    TypeDesc desc;
    desc.name = name;
    desc.sourceFile = sourceFileName(file);
    desc.isStatic = true;
    TypeDesc& stored = Registry::instance().add(std::move(desc));
    StaticBuilder builder(stored);
    describe(builder);
  }
};

}  // namespace sp
