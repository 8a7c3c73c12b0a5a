/*
 * Stores named animator parameters and runs timed bindings. Enabling an AnimationEvents component
 * rewinds its clock and sorts its events; each update then adds the frame's time and runs those
 * that have come due, in order. onUpdate relies on that sorting.
 */
#include "platform/engine/animator.h"

#include <algorithm>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

// Appends a default value when the name is absent, so the first write creates the parameter. The
// reference holds only until the next append to the same list, which may move the elements.
template <class V>
V& Animator::slot(Parameters<V>& list, std::string_view name) {
  for (auto& [key, value] : list)
    if (key == name) return value;
  return list.emplace_back(std::string(name), V{}).second;
}

// Unlike slot, adds nothing: an unknown name gives nullptr, which the getters turn into false or
// 0.
template <class V>
const V* Animator::find(const Parameters<V>& list, std::string_view name) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
  slot(bools_, name) = value;
}

bool Animator::getBool(std::string_view name) const {
  const bool* value = find(bools_, name);
  return value && *value;
}

void Animator::setTrigger(std::string_view name) {
  int& count = slot(triggers_, name);
  // Stops at the largest int, since overflowing a signed int is undefined.
  if (count < std::numeric_limits<int>::max()) ++count;
}

int Animator::triggerCount(std::string_view name) const {
  const int* count = find(triggers_, name);
  return count ? *count : 0;
}

GameObject* Animator::boneTransform(HumanBone bone) const {
  switch (bone) {
    case HumanBone::RightLowerArm:
      return rightLowerArm.get();
    case HumanBone::RightHand:
      return rightHand.get();
  }
  return nullptr;
}

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("rightLowerArm", &Animator::rightLowerArm);
  t.field("rightHand", &Animator::rightHand);
}

Value FieldTraits<AnimationEvent>::toValue(const AnimationEvent& e) {
  return Value(std::vector<Value>{Value(e.time), FieldTraits<OpBinding>::toValue(e.call)});
}

std::string FieldTraits<AnimationEvent>::fromValue(const Value&, AnimationEvent&) {
  return "animation events are wired in scene files";
}

std::string FieldTraits<AnimationEvent>::fromJson(const nlohmann::json& j, AnimationEvent& out,
                                                  const RefResolver& refs) {
  if (!j.is_object() || !j.contains("time") || !j["time"].is_number())
    return "an animation event needs a \"time\" number";
  out.time = j["time"].get<float>();
  return FieldTraits<OpBinding>::fromJson(j, out.call, refs);
}

void AnimationEvents::onEnabled() {
  elapsed_ = 0;
  next_ = 0;
  // Stable, so events with equal times run in the order they were listed.
  std::stable_sort(
      events.begin(), events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationEvents::onUpdate() {
  if (events.empty()) return;
  elapsed_ += engine().deltaTime();
  // The small margin absorbs rounding in the summed frame times. One long frame can run several
  // events: with times 1, 1.5 and 3, a step from 0.9 to 2 runs the first two.
  while (next_ < events.size() && elapsed_ + 1e-7 >= events[next_].time) {
    // Copied, and next_ advanced, before the call: the operation may change the list, or re-enable
    // this component and so reset next_.
    const OpBinding call = events[next_].call;
    ++next_;
    if (auto error = call.run(); !error.empty()) logError("Animation event: {}", error);
    if (!isActiveAndEnabled()) return;
  }
  if (loop && next_ >= events.size()) {
    const double period = length > 0 ? length : events.back().time;
    if (period > 0 && elapsed_ >= period) {
      // Subtracting keeps the overshoot: with a period of 2, an elapsed 2.1 restarts at 0.1.
      elapsed_ -= period;
      next_ = 0;
    }
  }
}

void AnimationEvents::describe(TypeBuilder<AnimationEvents>& t) {
  t.field("events", &AnimationEvents::events);
  t.field("loop", &AnimationEvents::loop);
  t.field("length", &AnimationEvents::length);
}

namespace {
const AutoRegister<Animator> animatorType("Animator");
const AutoRegister<AnimationEvents> eventsType("AnimationEvents");
}  // namespace

}  // namespace sp
