/*
 * Finds what a parsed path names in the running engine and hands back a Place, whose functions
 * read and write it later. Fixed kinds get their functions directly or from helpers; Member and
 * Object paths are walked segment by segment, a Cursor holding what has been reached. Objects and
 * components are kept as handles, so one destroyed after resolving gives an empty Value or an
 * error text. Many of the functions capture the engine by reference, so a Place must not outlive
 * it. Operation targets use the same walk but stop one segment early.
 */
#include "app/script/paths.h"

#include "app/script/ads.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "app/script/input_paths.h"
#include "app/script/object_words.h"
#include "app/script/service_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/ui.h"
#include "platform/packages/reward_time_text.h"

namespace sp::script {
namespace {

// Used in messages alone; a word added to referenceWord or objectWord has to be added here by
// hand.
constexpr const char* kReferenceWords =
    ".active, .text, .value, .fill, .interactable, .position, .localPosition, .rotation, .scale, "
    ".enabled, .bool \"NAME\" or .trigger \"NAME\"";

using Parameter = std::optional<std::string>;

// What the walk along a path has reached so far.
struct Cursor {
  // The kind says which members count: type for Static, type and component for Component, object
  // for Object, and value for Plain. A Plain cursor can be followed further when its value is a
  // list.
  enum class Kind { Static, Component, Object, Plain };
  Kind kind = Kind::Plain;
  const TypeDesc* type = nullptr;
  Handle<Component> component;
  Handle<GameObject> object;
  Value value;
  // Stays false for the starting point that baseCursor makes. cursorFor sets it for what comes
  // after, and step uses it to decide which names win.
  bool viaReference = false;  // reached through a reference field
  Place place;
  std::string where;  // the path so far, for messages
};

// Inactive candidates count when no candidate is active. Three candidates with one active give
// that one; two inactive ones give nullptr and a count of 2. A null result thus comes with 0 or
// with 2 and more, which callers turn into different messages.
template <class T, class IsActive>
T* pickOne(const std::vector<T*>& candidates, IsActive isActive, std::size_t& count) {
  std::vector<T*> active;
  for (T* c : candidates)
    if (isActive(c)) active.push_back(c);
  const auto& pool = active.empty() ? candidates : active;
  count = pool.size();
  return pool.size() == 1 ? pool.front() : nullptr;
}

// A live handle becomes a Component or Object cursor, so the walk can go on through it. Anything
// else stays Plain, including a handle to nothing; its value is kept so that step can report an
// empty reference.
Cursor cursorFor(const Value& value, Place place, std::string where) {
  Cursor next;
  next.place = std::move(place);
  next.where = std::move(where);
  next.value = value;
  next.viaReference = true;
  if (const auto* c = value.as<Handle<Component>>(); c && c->get()) {
    next.kind = Cursor::Kind::Component;
    next.component = *c;
    next.type = &c->get()->type();
  } else if (const auto* o = value.as<Handle<GameObject>>(); o && o->get()) {
    next.kind = Cursor::Kind::Object;
    next.object = *o;
  }
  return next;
}

// The functions keep the bare field pointer, so the descriptor must outlive the Place. The owner
// is fetched from its handle on each call; for a static field it is not used, and the field gets
// nullptr instead.
Place fieldPlace(const FieldDesc* field, const Handle<Component>& owner, bool isStatic) {
  Place place;
  place.read = [field, owner, isStatic]() -> Value {
    if (isStatic) return field->get(nullptr);
    Component* c = owner.get();
    return c ? field->get(c) : Value();
  };
  place.write = [field, owner, isStatic](const Value& v) -> std::string {
    if (isStatic) return field->set(nullptr, v);
    Component* c = owner.get();
    if (!c) return "the component is gone";
    return field->set(c, v);
  };
  return place;
}

// The widget of kind W that a reference word reads: the component itself when it is one, else
// the first one on its object.
template <class W>
W* widgetOf(GameObject& object, Component* self) {
  // dynamic_cast of a null self gives null, so a path that reached the object itself goes on to
  // getComponent.
  if (auto* own = dynamic_cast<W*>(self)) return own;
  return object.getComponent<W>();
}

// A missing widget is an error at once, while resolving. One that disappears later reads as an
// empty Value and refuses writes. get and set are called with a live widget, so they need no null
// check.
template <class W, class Get, class Set>
std::string widgetPlace(GameObject& object, Component* self, const char* widgetName, Get get,
                        Set set, Place& out) {
  W* widget = widgetOf<W>(object, self);
  if (!widget) return fmt::format("object \"{}\" has no {}", object.name(), widgetName);
  Handle<W> handle(widget);
  out.read = [handle, get]() -> Value {
    W* w = handle.get();
    return w ? get(*w) : Value();
  };
  out.write = [handle, set](const Value& v) -> std::string {
    W* w = handle.get();
    if (!w) return "the widget is gone";
    return set(*w, v);
  };
  return {};
}

// .active, .text, .value, .fill, .interactable and the words of object_words.h, of an
// object (or of a component's object). Returns false when `word` is not one of them.
bool referenceWord(GameObject& object, Component* self, std::string_view word,
                   const Parameter& parameter, Place& out, std::string& error) {
  if (word == "active") {
    // Reading and writing go through different members, activeInHierarchy and setActive, so do not
    // count on a read giving back what was just written.
    flagPlace(object, &GameObject::activeInHierarchy, &GameObject::setActive, "the object is gone",
              out);
    return true;
  }
  if (word == "text") {
    error = widgetPlace<Text>(
        object, self, "Text", [](Text& t) { return Value(t.text); },
        [](Text& t, const Value& v) { return FieldTraits<std::string>::fromValue(v, t.text); },
        out);
    return true;
  }
  if (word == "value") {
    error = widgetPlace<Slider>(
        object, self, "Slider", [](Slider& s) { return Value(s.value()); },
        [](Slider& s, const Value& v) {
          // Converted into a local first, so a value that does not fit leaves the slider
          // unchanged.
          float value = 0;
          auto e = FieldTraits<float>::fromValue(v, value);
          if (e.empty()) s.setValue(value);
          return e;
        },
        out);
    return true;
  }
  if (word == "fill") {
    error = widgetPlace<Image>(
        object, self, "Image", [](Image& i) { return Value(i.fillAmount()); },
        [](Image& i, const Value& v) {
          // As with the slider, setFillAmount runs after a successful conversion and not
          // otherwise.
          float fill = 0;
          auto e = FieldTraits<float>::fromValue(v, fill);
          if (e.empty()) i.setFillAmount(fill);
          return e;
        },
        out);
    return true;
  }
  if (word == "interactable") {
    error = widgetPlace<Button>(
        object, self, "Button", [](Button& b) { return Value(b.interactable); },
        [](Button& b, const Value& v) { return FieldTraits<bool>::fromValue(v, b.interactable); },
        out);
    return true;
  }
  return objectWord(object, self, word, parameter, out, error);
}

// found and the returned text answer different questions. Not found with no error means the type
// lacks the field and the caller may look elsewhere; found with an error means the field exists
// but the path misuses it, and the search must stop.
std::string stepField(const Cursor& at, const std::string& segment, const Parameter& parameter,
                      Cursor& next, bool& found) {
  found = false;
  const FieldDesc* field = at.type->field(segment);
  if (!field) return {};
  found = true;
  if (parameter) return fmt::format("{}.{} is a field: it takes no parameter", at.where, segment);
  const bool isStatic = at.kind == Cursor::Kind::Static;
  Place place = fieldPlace(field, at.component, isStatic);
  // Read during the walk because the next segment continues from this value, and before place is
  // moved away. The stored Place reads the field afresh when it is used.
  Value value = place.read();
  next = cursorFor(value, std::move(place), at.where + "." + segment);
  return {};
}

// Follows the same contract as stepField: an error with found set, such as a missing widget, is
// final.
std::string stepReferenceWord(GameObject& object, Component* self, const Cursor& at,
                              const std::string& segment, const Parameter& parameter, Cursor& next,
                              bool& found) {
  Place place;
  std::string error;
  found = referenceWord(object, self, segment, parameter, place, error);
  if (!found || !error.empty()) return error;
  Value value = place.read();
  next = cursorFor(value, std::move(place), at.where + "." + segment);
  next.kind = Cursor::Kind::Plain;  // what a reference word gives is a plain value
  return {};
}

// `parameter` belongs to the path's last segment only.
std::string step(const Cursor& at, const std::string& segment, const Parameter& parameter,
                 Cursor& next) {
  bool found = false;
  switch (at.kind) {
    case Cursor::Kind::Static: {
      auto error = stepField(at, segment, parameter, next, found);
      if (!found) return fmt::format("{} has no field \"{}\"", at.type->name, segment);
      return error;
    }
    case Cursor::Kind::Component: {
      Component* self = at.component.get();
      if (!self) return fmt::format("{}: the component is gone", at.where);
      // Reached through a reference, the reference words come first; on the named type itself,
      // its own fields do.
      if (at.viaReference) {
        auto error =
            stepReferenceWord(self->gameObject(), self, at, segment, parameter, next, found);
        // A word that was recognised but failed also ends the search. Through a reference, value
        // on an object without a Slider reports that, and a field named value is not tried.
        if (found) return error;
        error = stepField(at, segment, parameter, next, found);
        if (found) return error;
      } else {
        // Here the order is reversed: a component type with its own field named value gives that
        // field when the path starts at the type, and the Slider word is tried when there is no
        // such field.
        auto error = stepField(at, segment, parameter, next, found);
        if (found) return error;
        error = stepReferenceWord(self->gameObject(), self, at, segment, parameter, next, found);
        if (found) return error;
      }
      return fmt::format("{} has no field \"{}\" (and it is not one of {})", at.type->name, segment,
                         kReferenceWords);
    }
    case Cursor::Kind::Object: {
      GameObject* object = at.object.get();
      if (!object) return fmt::format("{}: the object is gone", at.where);
      auto error = stepReferenceWord(*object, nullptr, at, segment, parameter, next, found);
      if (found) return error;
      return fmt::format("{} is an object: read {} of it, not \"{}\"", at.where, kReferenceWords,
                         segment);
    }
    case Cursor::Kind::Plain:
      break;
  }
  // Static, Component and Object cursors have returned by now. Entries are counted from 0, so
  // items.2 is the third.
  if (const auto* items = at.value.as<std::vector<Value>>()) {
    std::size_t index = 0;
    auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
    // The index must fill the whole segment: 2x fails the end check, and -1 is refused because
    // from_chars takes no minus for an unsigned type.
    if (ec != std::errc() || end != segment.data() + segment.size())
      return fmt::format("{} is a list: follow it with an index, not \"{}\"", at.where, segment);
    if (index >= items->size())
      return fmt::format("{} has {} entries; there is no entry {}", at.where, items->size(), index);
    // Copied because the Place outlives the cursor holding the list. Later reads give the entry as
    // it was during the walk, and write is left unset.
    Value item = (*items)[index];
    Place place;
    place.read = [item] { return item; };
    next = cursorFor(item, std::move(place), at.where + "." + segment);
    return {};
  }
  // cursorFor gives a live handle a cursor kind of its own, so a field or list entry that is still
  // Plain with a handle inside has no target.
  if (at.value.as<Handle<GameObject>>() || at.value.as<Handle<Component>>())
    return fmt::format("{} refers to nothing", at.where);
  return fmt::format("{} holds {}, which has no \"{}\"", at.where, at.value.describe(), segment);
}

// Settles where the walk starts: a named object, a static class, or the one component of the type
// that pickOne accepts. No segment is used up here, and place stays empty until the first step.
std::string baseCursor(Engine& engine, const Path& path, Cursor& out) {
  out.where = path.head;
  if (path.kind == Path::Kind::Object) {
    GameObject* object = nullptr;
    if (auto error = findNamedObject(engine, path.head, object); !error.empty()) return error;
    out.kind = Cursor::Kind::Object;
    out.object = Handle<GameObject>(object);
    out.where = fmt::format("object \"{}\"", path.head);
    return {};
  }
  const TypeDesc* type = Registry::instance().find(path.head);
  if (!type) return fmt::format("no component type or static class is named \"{}\"", path.head);
  out.type = type;
  if (type->isStatic) {
    if (path.objectName)
      return fmt::format("{} is a static class: it lives on no object", path.head);
    out.kind = Cursor::Kind::Static;
    return {};
  }
  std::vector<Component*> found = engine.findComponents(*type, true);
  if (path.objectName) {
    // Filtering comes before pickOne so that the count covers the named objects alone. With three
    // active Door components, two of them on objects named Left, Door#Left reports 2.
    std::erase_if(found, [&](Component* c) { return c->gameObject().name() != *path.objectName; });
    out.where = fmt::format("{}#{}", path.head, *path.objectName);
  }
  std::size_t count = 0;
  Component* chosen = pickOne(
      found, [](Component* c) { return c->gameObject().activeInHierarchy(); }, count);
  if (!chosen) {
    const std::string on =
        path.objectName ? fmt::format(" on objects named \"{}\"", *path.objectName) : "";
    if (count == 0) return fmt::format("there is no {} component{} in the scene", path.head, on);
    return fmt::format("there are {} {} components{} in the scene; name one with {}#NAME", count,
                       path.head, on, path.head);
  }
  out.kind = Cursor::Kind::Component;
  out.component = Handle<Component>(chosen);
  return {};
}

// Follows the first segmentCount segments: resolvePlace passes their full number, resolveOpTarget
// one less.
std::string walk(Engine& engine, const Path& path, std::size_t segmentCount, Cursor& out) {
  if (auto error = baseCursor(engine, path, out); !error.empty()) return error;
  for (std::size_t i = 0; i < segmentCount; ++i) {
    // step reads the old cursor while it fills the new one, so they must be separate objects; out
    // moves on after a successful step.
    Cursor next;
    // Compared with the full length of the path, not with segmentCount, so a walk that stops early
    // gives the parameter to no step.
    const bool last = i + 1 == path.segments.size();
    if (auto error = step(out, path.segments[i], last ? path.parameter : Parameter(), next);
        !error.empty())
      return error;
    out = std::move(next);
  }
  return {};
}

}  // namespace

// Destroyed objects still in the engine's list are skipped. An active object wins over inactive
// ones of the same name, and on failure out is nullptr. The result is a raw pointer; wrap it in a
// Handle to keep it.
std::string findNamedObject(Engine& engine, std::string_view name, GameObject*& out) {
  std::vector<GameObject*> named;
  for (const auto& object : engine.objects())
    if (!object->destroyed() && object->name() == name) named.push_back(object.get());
  std::size_t count = 0;
  out = pickOne(
      named, [](GameObject* o) { return o->activeInHierarchy(); }, count);
  if (out) return {};
  if (count == 0) return fmt::format("there is no object named \"{}\"", name);
  return fmt::format("there are {} objects named \"{}\"", count, name);
}

std::string resolvePlace(Engine& engine, const Path& path, Place& out) {
  // The reset leaves write empty for kinds that set read alone, such as time.game and scene.
  out = Place{};
  switch (path.kind) {
    case Path::Kind::Store: {
      // Copied into the functions, since path is a reference and may be gone when they run.
      const std::string key = path.head;
      out.read = [&engine, key] { return Value(engine.store().getInt(key, 0)); };
      out.write = [&engine, key](const Value& v) -> std::string {
        int value = 0;
        if (auto e = FieldTraits<int>::fromValue(v, value); !e.empty())
          return "stored values are integers: " + e;
        engine.store().setInt(key, value);
        return {};
      };
      return {};
    }
    // Tells a stored 0 from a missing key; both read as 0 through the plain store path.
    case Path::Kind::StoreExists: {
      const std::string key = path.head;
      out.read = [&engine, key] { return Value(engine.store().hasKey(key)); };
      return {};
    }
    case Path::Kind::TimeScale:
      out.read = [&engine] { return Value(engine.timeScale()); };
      out.write = [&engine](const Value& v) -> std::string {
        float scale = 0;
        if (auto e = FieldTraits<float>::fromValue(v, scale); !e.empty()) return e;
        // NaN fails every comparison, so scale < 0 would let it through. isfinite stops it, and
        // infinity too.
        if (!std::isfinite(scale) || scale < 0) return "the time scale cannot be negative";
        engine.setTimeScale(scale);
        return {};
      };
      return {};
    case Path::Kind::TimeGame:
      out.read = [&engine] { return Value(engine.time().gameTime); };
      return {};
    case Path::Kind::AudioPaused:
      out.read = [&engine] { return Value(engine.audioPaused()); };
      out.write = [&engine](const Value& v) -> std::string {
        bool paused = false;
        if (auto e = FieldTraits<bool>::fromValue(v, paused); !e.empty()) return e;
        engine.setAudioPaused(paused);
        return {};
      };
      return {};
    case Path::Kind::Scene:
      out.read = [&engine] { return Value(engine.activeSceneName()); };
      return {};
    case Path::Kind::Input:
      return resolveInputPlace(engine, path, out);
    case Path::Kind::Ads:
      return resolveAdPlace(engine, path.head, out);
    case Path::Kind::ObjectExists:
    case Path::Kind::StoreSaves:
    case Path::Kind::OpenedUrl:
      return resolveServicePlace(engine, path, out);
    case Path::Kind::ClockUtc:
      out.read = [&engine] { return Value(formatRewardTime(engine.wallClock().now())); };
      out.write = [&engine](const Value& v) -> std::string {
        std::string text;
        if (auto e = FieldTraits<std::string>::fromValue(v, text); !e.empty()) return e;
        // Parsed before the clock is touched, so a malformed text leaves the time as it was.
        const auto time = parseRewardTime(text);
        if (!time)
          return fmt::format("\"{}\" is not a date and time like \"2026-12-24T09:00:00+00:00\"",
                             text);
        engine.wallClock().set(*time);
        return {};
      };
      return {};
    case Path::Kind::Member:
    case Path::Kind::Object:
      break;
  }
  // The cursor ends up with the Place of the last segment. parsePath gives Member and Object paths
  // at least one; with none, the Place would come back empty.
  Cursor cursor;
  if (auto error = walk(engine, path, path.segments.size(), cursor); !error.empty()) return error;
  out = std::move(cursor.place);
  return {};
}

// Splits a path into a target and an operation name. For Door#Left.open no segment is walked, out
// gets that component and op is open; for Game.door.open the walk first follows the field door.
// Whether the type has such an operation is not checked here.
std::string resolveOpTarget(Engine& engine, const Path& path, OpTarget& out, std::string& op) {
  out = OpTarget{};
  if ((path.kind != Path::Kind::Member && path.kind != Path::Kind::Object) || path.segments.empty())
    return fmt::format("{} has no operations: name TYPE.OPERATION", path.text);
  if (path.parameter) return fmt::format("{} is a value, not an operation", path.text);
  Cursor cursor;
  // The check above ensures there is a segment, so size() - 1 cannot wrap.
  if (auto error = walk(engine, path, path.segments.size() - 1, cursor); !error.empty())
    return error;
  op = path.segments.back();
  switch (cursor.kind) {
    case Cursor::Kind::Static:
      out.type = cursor.type;
      return {};
    case Cursor::Kind::Component:
      out.component = cursor.component.get();
      if (!out.component) return fmt::format("{}: the component is gone", cursor.where);
      // Taken from the component itself, because the cursor's type may be the one looked up by the
      // name in the path.
      out.type = &out.component->type();
      return {};
    case Cursor::Kind::Object:
      // An object path with a single segment, such as object "NAME".open, ends here, since nothing
      // in it picks a component.
      return fmt::format("{} is an object: call an operation of one of its components",
                         cursor.where);
    case Cursor::Kind::Plain:
      break;
  }
  return fmt::format("{} holds {}, which has no operations", cursor.where, cursor.value.describe());
}

}  // namespace sp::script
