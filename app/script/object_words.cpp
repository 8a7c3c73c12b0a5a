/*
 * Resolves the words that scripts can put after an object or component: its transform, its enabled
 * flag and its Animator's parameters. objectWord finds the word and fills a Place with closures
 * that do the reading and writing later. The closures hold handles, so an object destroyed in the
 * meantime reads as an empty value and refuses writes with an error.
 */
#include "app/script/object_words.h"

#include <fmt/format.h>

#include "platform/engine/animator.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/game_object.h"

namespace sp::script {
namespace {

using Getter = glm::vec3 (*)(const Transform&);
using Setter = void (*)(Transform&, const glm::vec3&);

// One row per transform word. `meaning` goes into the Place and tells a later comparison how to
// match the vectors.
struct TransformWord {
  std::string_view word;
  Getter get;
  Setter set;
  VectorMeaning meaning;
};

// A new transform word needs only a row here. The lambdas capture nothing, which is what lets them
// convert to the plain function pointers of Getter and Setter.
const TransformWord kTransformWords[] = {
    {"position", [](const Transform& t) { return t.position(); },
     [](Transform& t, const glm::vec3& v) { t.setPosition(v); }, VectorMeaning::Coordinates},
    {"localPosition", [](const Transform& t) { return t.localPosition(); },
     [](Transform& t, const glm::vec3& v) { t.setLocalPosition(v); }, VectorMeaning::Coordinates},
    {"rotation", [](const Transform& t) { return t.eulerAngles(); },
     [](Transform& t, const glm::vec3& v) { t.setEulerAngles(v); }, VectorMeaning::EulerAngles},
    {"scale", [](const Transform& t) { return t.localScale(); },
     [](Transform& t, const glm::vec3& v) { t.setLocalScale(v); }, VectorMeaning::Coordinates},
};

void transformPlace(GameObject& object, const TransformWord& word, Place& out) {
  Handle<GameObject> handle(&object);
  out.vectors = word.meaning;
  out.read = [handle, get = word.get]() -> Value {
    GameObject* o = handle.get();
    return o ? Value(get(o->transform())) : Value();
  };
  out.write = [handle, set = word.set](const Value& v) -> std::string {
    glm::vec3 vector{0.0f};
    if (auto e = FieldTraits<glm::vec3>::fromValue(v, vector); !e.empty()) return e;
    GameObject* o = handle.get();
    if (!o) return "the object is gone";
    set(o->transform(), vector);
    return {};
  };
}

std::string animatorPlace(GameObject& object, Component* self, std::string_view word,
                          const std::optional<std::string>& parameter, Place& out) {
  if (!parameter) return fmt::format(".{} needs the parameter's name: .{} \"NAME\"", word, word);
  // When the path names an Animator component, that very one is used. For any other component, or
  // none, the object's own Animator is looked up.
  auto* animator = dynamic_cast<Animator*>(self);
  if (!animator) animator = object.getComponent<Animator>();
  if (!animator) return fmt::format("object \"{}\" has no Animator", object.name());
  Handle<Animator> handle(animator);
  // Only a reference here, but the closures capture it by value and so keep their own copy of the
  // text.
  const std::string& name = *parameter;
  if (word == "trigger") {
    // How often the trigger was set; the count is the animator's own and never written.
    out.read = [handle, name]() -> Value {
      Animator* a = handle.get();
      return a ? Value(a->triggerCount(name)) : Value();
    };
    // Returns before a writer is set, which keeps the trigger count read only.
    return {};
  }
  out.read = [handle, name]() -> Value {
    Animator* a = handle.get();
    return a ? Value(a->getBool(name)) : Value();
  };
  out.write = [handle, name](const Value& v) -> std::string {
    bool value = false;
    if (auto e = FieldTraits<bool>::fromValue(v, value); !e.empty()) return e;
    Animator* a = handle.get();
    if (!a) return "the animator is gone";
    a->setBool(name, value);
    return {};
  };
  return {};
}

}  // namespace

bool takesParameter(std::string_view word) {
  return word == "bool" || word == "trigger";
}

// True means that the word belongs here, even when it could not be resolved and `error` says why;
// false leaves it to the caller. Transform words do not touch `error`, so it should come in empty.
bool objectWord(GameObject& object, Component* self, std::string_view word,
                const std::optional<std::string>& parameter, Place& out, std::string& error) {
  for (const auto& t : kTransformWords)
    if (word == t.word) {
      transformPlace(object, t, out);
      return true;
    }
  if (word == "enabled") {
    // `self` is null when the path leads to the object itself, which has no flag of this kind to
    // offer.
    if (self)
      flagPlace(*self, &Component::enabled, &Component::setEnabled, "the component is gone", out);
    else
      error = fmt::format("object \"{}\" is an object: .enabled belongs to one of its components",
                          object.name());
    return true;
  }
  if (takesParameter(word)) {
    error = animatorPlace(object, self, word, parameter, out);
    return true;
  }
  return false;
}

}  // namespace sp::script
