/*
 * Runs three blinking props as endless chains of delayed calls. In each component onStart makes
 * the first step, and each step switches its objects and then uses invoke to schedule the next
 * step by name. The names passed to invoke are the ones that describe registers as ops and lists
 * in schedules. List entries are looked up through one shared helper that reports a gap and
 * returns null, so a badly wired prop keeps cycling with the entries it has.
 */
#include "world/flashers.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/light.h"
#include "platform/engine/registration.h"

namespace sp {
namespace {
// Seconds per half, so a full siren cycle takes 0.2 s.
constexpr float kSirenPhase = 0.1f;
constexpr std::size_t kArrowCount = 3;

// Entry `index` of a wired list, or nothing (reported once per field) when it is missing.
template <class T>
T* entry(const std::vector<Handle<T>>& list, std::size_t index, const Component& owner,
         ProblemLog& report, const char* field) {
  // Checked before indexing, since operator[] on a vector has no bounds check. A list of one entry
  // asked for entry 1 is reported and yields null.
  if (index >= list.size()) {
    report.error(owner, field,
                 "has " + std::to_string(list.size()) + " entries, entry " + std::to_string(index) +
                     " is needed");
    return nullptr;
  }
  // The handle can also be empty although the slot exists; that case is reported with its index.
  T* found = list[index].get();
  if (!found) report.error(owner, field, "entry " + std::to_string(index) + " is not set");
  return found;
}
}  // namespace

// ---- SirenScript

void SirenScript::onStart() {
  first();
}

void SirenScript::first() {
  light(0, 1);
  // Scheduled whether or not light found its objects, so a missing half does not end the
  // alternation.
  invoke("second", kSirenPhase);
}

void SirenScript::second() {
  light(1, 0);
  invoke("first", kSirenPhase);
}

void SirenScript::light(std::size_t lit, std::size_t dark) {
  // The two halves are looked up separately, so if one is missing the other still blinks.
  if (GameObject* half = entry(siren, lit, *this, report_, "siren")) half->setActive(true);
  if (GameObject* half = entry(siren, dark, *this, report_, "siren")) half->setActive(false);
}

void SirenScript::describe(TypeBuilder<SirenScript>& t) {
  t.field("siren", &SirenScript::siren);
  t.op("first", &SirenScript::first);
  t.op("second", &SirenScript::second);
  // Must match the strings given to invoke above; renaming a step means changing the op, this list
  // and the invoke call together.
  t.schedules({"first", "second"});
  t.validate([](const SirenScript& self, std::vector<std::string>& problems) {
    requireEntries(self.siren, 2, "siren", problems);
  });
}

// ---- BackLightsEffect

void BackLightsEffect::onStart() {
  showFirstLight();
}

void BackLightsEffect::showFirstLight() {
  show(true);
  // Each group stays on for `frequency` seconds, so it is a duration: the default 0.5 gives a full
  // cycle of 1 s.
  invoke("showSecondLight", frequency);
}

void BackLightsEffect::showSecondLight() {
  show(false);
  invoke("showFirstLight", frequency);
}

// The second group is walked by the indices of the first; its extra entries stay as they are.
void BackLightsEffect::show(bool firstGroup) {
  for (std::size_t i = 0; i < firstLights.size(); ++i) {
    // The two calls get opposite values, so a pair never has both lights switched on by the same
    // pass.
    setShown(firstLights, i, firstGroup, "firstLights");
    setShown(secondLights, i, !firstGroup, "secondLights");
  }
}

void BackLightsEffect::setShown(const std::vector<Handle<Light>>& group, std::size_t index,
                                bool shown, const char* field) {
  if (Light* light = entry(group, index, *this, report_, field))
    light->gameObject().setActive(shown);
}

void BackLightsEffect::describe(TypeBuilder<BackLightsEffect>& t) {
  t.field("firstLights", &BackLightsEffect::firstLights);
  t.field("secondLights", &BackLightsEffect::secondLights);
  t.field("frequency", &BackLightsEffect::frequency);
  t.op("showFirstLight", &BackLightsEffect::showFirstLight);
  t.op("showSecondLight", &BackLightsEffect::showSecondLight);
  t.schedules({"showFirstLight", "showSecondLight"});
  t.validate([](const BackLightsEffect& self, std::vector<std::string>& problems) {
    requireEntries(self.firstLights, 0, "firstLights", problems);
    // Asks for as many second lights as there are first ones, because show uses the first group's
    // indices on both lists.
    requireEntries(self.secondLights, self.firstLights.size(), "secondLights", problems);
  });
}

// ---- DirectionArrowAnim

void DirectionArrowAnim::onStart() {
  one();
}

void DirectionArrowAnim::one() {
  // The index is the arrow to light and the name is the step that follows; the three steps form
  // the ring one, two, three, one.
  lightOnly(0, "two");
}

void DirectionArrowAnim::two() {
  lightOnly(1, "three");
}

void DirectionArrowAnim::three() {
  lightOnly(2, "one");
}

void DirectionArrowAnim::lightOnly(std::size_t lit, const char* next) {
  // Every arrow is written on each step, not just the two that change, so the sign is right after
  // the first step whatever state the scene started in.
  for (std::size_t i = 0; i < kArrowCount; ++i)
    if (GameObject* arrow = entry(Arrows, i, *this, report_, "Arrows")) arrow->setActive(i == lit);
  // With the default interval of 0.7 s the whole ring takes 2.1 s.
  invoke(next, interval);
}

void DirectionArrowAnim::describe(TypeBuilder<DirectionArrowAnim>& t) {
  t.field("Arrows", &DirectionArrowAnim::Arrows);
  t.field("interval", &DirectionArrowAnim::interval);
  t.op("one", &DirectionArrowAnim::one);
  t.op("two", &DirectionArrowAnim::two);
  t.op("three", &DirectionArrowAnim::three);
  t.schedules({"one", "two", "three"});
  t.validate([](const DirectionArrowAnim& self, std::vector<std::string>& problems) {
    requireEntries(self.Arrows, kArrowCount, "Arrows", problems);
  });
}

namespace {
const AutoRegister<SirenScript> sirenType("SirenScript");
const AutoRegister<BackLightsEffect> backLightsType("BackLightsEffect");
const AutoRegister<DirectionArrowAnim> arrowAnimType("DirectionArrowAnim");
}  // namespace

}  // namespace sp
