/*
 * Carries hits to the components that react to them, in two ways. deliverHit climbs from the hit
 * object to the nearest one with hit receivers and calls them directly. notify runs bindings wired
 * in scene files, each of which finds its operation by name in a shared table that addDamageOp
 * fills; an operation has to be registered before a binding naming it is read.
 */
#include "platform/packages/hit_receiver.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace sp {
namespace {

// A local static is built on first use, so registrations made during static initialization work in
// whatever order the source files start up. A multimap lets several component types register the
// same operation name.
std::multimap<std::string, detail::DamageOp, std::less<>>& damageOps() {
  static std::multimap<std::string, detail::DamageOp, std::less<>> ops;
  return ops;
}

}  // namespace

void detail::addDamageOp(const std::string& op, DamageOp call) {
  damageOps().emplace(op, std::move(call));
}

bool deliverHit(GameObject& hit, int damage) {
  for (GameObject* o = &hit; o; o = o->parent()) {
    // Receivers are gathered as handles first, since an onHit may destroy components or change the
    // list being walked; each one is checked again just before its call.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : o->components())
      if (!c->destroyed() && dynamic_cast<HitReceiver*>(c.get())) receivers.emplace_back(c.get());
    if (receivers.empty()) continue;
    for (const auto& handle : receivers)
      if (Component* c = handle.get(); c && !c->destroyed())
        dynamic_cast<HitReceiver*>(c)->onHit(damage);
    // Parents further up are not told: with receivers on both the parent and the grandparent of
    // the hit object, only the parent's are called.
    return true;
  }
  return false;
}

std::string DamageBinding::run(const DamageRecord& record) const {
  Component* component = target.get();
  if (!component || component->destroyed()) return fmt::format("the target of \"{}\" is gone", op);
  auto [first, last] = damageOps().equal_range(op);
  // Operations sharing the name are tried until one accepts the component's type; the others
  // return false without doing anything.
  for (auto it = first; it != last; ++it)
    if (it->second(*component, record)) return {};
  return fmt::format("{} has no operation \"{}\" taking a damage record", component->type().name,
                     op);
}

void notify(const std::vector<DamageBinding>& bindings, const DamageRecord& record) {
  // A handler may rewire the list, so run a copy of it.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const std::vector<DamageBinding> copy = bindings;
  for (const auto& binding : copy)
    if (auto error = binding.run(record); !error.empty()) logError("Hit notification: {}", error);
}

Value FieldTraits<DamageBinding>::toValue(const DamageBinding& b) {
  return Value(std::vector<Value>{Value(b.target), Value(b.op)});
}

std::string FieldTraits<DamageBinding>::fromValue(const Value&, DamageBinding&) {
  return "hit notifications are wired in scene files";
}

std::string FieldTraits<DamageBinding>::fromJson(const nlohmann::json& j, DamageBinding& out,
                                                 const RefResolver& refs) {
  Component* component = nullptr;
  std::string opName;
  if (auto error = readBindingTarget(j, refs, component, opName); !error.empty()) return error;
  // Only the name is checked here. Whether it fits the component's type shows when the binding
  // runs.
  if (damageOps().find(opName) == damageOps().end())
    return fmt::format("no operation \"{}\" takes a damage record", opName);
  out.target = Handle<Component>(component);
  out.op = opName;
  return {};
}

}  // namespace sp
