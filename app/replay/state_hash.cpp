/*
 * Writes the engine's state out as one text, a line per fact, and folds that text into a 64-bit
 * number. The sections come in a fixed order, and within a section the lines follow the container
 * that is walked, so order counts towards the hash as much as the values do. Changing a format
 * string, a section's place or what is left out changes the hash of an otherwise equal state, and
 * hashes recorded before no longer match.
 */
#include "app/replay/state_hash.h"

#include <fmt/format.h>

#include <string_view>
#include <variant>

#include "app/replay/input_event.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/ui.h"
#include "platform/sdk/ad_record.h"
#include "platform/sdk/primary_ad_network.h"
#include "platform/sdk/secondary_ad_network.h"
#include "platform/store/key_value_store.h"

namespace sp::replay {
namespace {

// The type goes in front so that int 1, float 1 and text "1" stay three different lines; the
// escaped form keeps a text with a newline in it on one line.
std::string storedText(const KeyValueStore::Value& value) {
  struct Describer {
    std::string operator()(int i) const { return fmt::format("int {}", i); }
    std::string operator()(float f) const { return fmt::format("float {}", f); }
    std::string operator()(const std::string& s) const { return fmt::format("text {:?}", s); }
  };
  return std::visit(Describer{}, value);
}

// What each ad network was asked and what the player saw, as counts per ad kind and step.
void addAds(std::string& text, const char* network, const AdRecord& record) {
  // A count of zero adds no line.
  for (std::size_t format = 0; format < kAdFormatCount; ++format)
    for (std::size_t step = 0; step < kAdStepCount; ++step)
      if (const int count = record.count(static_cast<AdFormat>(format), static_cast<AdStep>(step)))
        text += fmt::format("ads {} {} {} {}\n", network, toText(static_cast<AdFormat>(format)),
                            toText(static_cast<AdStep>(step)), count);
}

}  // namespace

std::string staticFieldsText() {
  std::string text;
  for (const auto& [name, type] : Registry::instance().all()) {
    if (!type.isStatic) continue;
    // A static class has no instance, so its fields are read with a null object.
    for (const FieldDesc& field : type.fields)
      text += fmt::format("{}.{} {}\n", name, field.name, field.get(nullptr).describe());
  }
  return text;
}

std::string stateText(Engine& engine) {
  const Time& time = engine.time();
  std::string text =
      fmt::format("scene {}\nframes {}\ngame time {}\ntime scale {}\n", engine.activeSceneName(),
                  time.frameCount, time.gameTime, time.timeScale);
  for (const auto& [key, value] : engine.store().entries())
    text += fmt::format("store {:?} {}\n", key, storedText(value));
  text += staticFieldsText();
  if (const auto* primary = engine.findSystem<PrimaryAdNetwork>())
    addAds(text, "primary", primary->record());
  if (const auto* secondary = engine.findSystem<SecondaryAdNetwork>())
    addAds(text, "secondary", secondary->record());
  // Millimetres: enough to tell runs apart, and the same however the positions were summed up.
  for (const auto& object : engine.objects()) {
    if (object->destroyed() || !object->activeInHierarchy()) continue;
    const glm::vec3 at = object->transform().position();
    text += fmt::format("{:?} {:.3f} {:.3f} {:.3f}", objectPath(*object), at.x, at.y, at.z);
    if (const Text* label = object->getComponent<Text>()) text += fmt::format(" {:?}", label->text);
    text += '\n';
  }
  return text;
}

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  // Bytes are taken as unsigned so that one above 127 is not sign-extended before the xor; the
  // product wraps modulo 2^64. An empty text gives the starting value.
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::uint64_t stateHash(Engine& engine) {
  return fnv1a(stateText(engine));
}

}  // namespace sp::replay
