/*
 * Turns service paths into Places whose read functions query the engine when called, and counts
 * the saves behind store.saves. No write function is set, so these places are read-only.
 */
#include "app/script/service_paths.h"

#include <fmt/format.h>

#include <limits>

namespace sp::script {

SaveCounter::SaveCounter(Engine& engine) {
  engine.store().addSaveListener([state = state_] {
    // The count stops at the largest int instead of overflowing.
    if (!state->quitting && state->saves < std::numeric_limits<int>::max()) ++state->saves;
  });
}

std::string resolveServicePlace(Engine& engine, const Path& path, Place& out) {
  switch (path.kind) {
    case Path::Kind::ObjectExists: {
      // The name is copied because the reader may be called after path is gone.
      const std::string name = path.head;
      out.read = [&engine, name] {
        for (const auto& object : engine.objects())
          if (!object->destroyed() && object->name() == name) return Value(true);
        return Value(false);
      };
      return {};
    }
    case Path::Kind::StoreSaves:
      out.read = [&engine] { return Value(engine.system<SaveCounter>().saves()); };
      return {};
    case Path::Kind::OpenedUrl:
      out.read = [&engine] {
        const auto& opened = engine.app().openedUrls();
        return Value(opened.empty() ? std::string() : opened.back());
      };
      return {};
    default:
      break;
  }
  return fmt::format("{} is not a path of the game's services", path.text);
}

}  // namespace sp::script
