/*
 * Lets the player change settings that live in the key-value store, with the store as the single
 * source of what the panel shows. Toggles and the quality button write through storeInt, which
 * then calls refresh to redraw the widgets from the stored values. Sliders write through
 * storeVolume, which skips the redraw because the slider already shows its new position.
 */
#include "menus/settings_panel.h"

#include <algorithm>

#include "mission/scene_refs.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "platform/store/key_value_store.h"

namespace sp {
namespace {

// A missing key gives full volume, and a stored value outside the range is pulled in, so 1.7 reads
// as 1.
float volumeIn(const KeyValueStore& store, const char* key) {
  return std::clamp(store.getFloat(key, 1.0f), 0.0f, 1.0f);
}

const char* qualityName(int quality) {
  switch (quality) {
    case 0:
      return "Quality: Low";
    case 1:
      return "Quality: Medium";
    default:
      return "Quality: High";
  }
}

}  // namespace

// Refilled on each opening, because the stored values may have changed while the panel was hidden.
void SettingsPanel::open() {
  gameObject().setActive(true);
  refresh();
}

void SettingsPanel::close() {
  gameObject().setActive(false);
}

void SettingsPanel::refresh() {
  const KeyValueStore& store = engine().store();
  // A value is only stored when the player moves a slider, not when the panel shows it.
  refreshing_ = true;
  if (Slider* sound = need(soundSlider, *this, "soundSlider"))
    sound->setValue(volumeIn(store, kSoundVolume));
  if (Slider* music = need(musicSlider, *this, "musicSlider"))
    music->setValue(volumeIn(store, kMusicVolume));
  // Has to be cleared once the sliders are set: left true, it would make storeVolume drop the
  // player's later changes.
  refreshing_ = false;
  if (Text* text = need(muteText, *this, "muteText"))
    text->text = store.getInt(kMuted, 0) != 0 ? "Sound: Off" : "Sound: On";
  if (Text* text = need(qualityText, *this, "qualityText"))
    text->text = qualityName(std::clamp(store.getInt(kQuality, kHighQuality), 0, kHighQuality));
  if (Text* text = need(invertLookText, *this, "invertLookText"))
    text->text = store.getInt(kInvertLook, 0) != 0 ? "Invert Look: On" : "Invert Look: Off";
}

// Returns before touching the store when the slider is missing or refresh() is the one moving it.
void SettingsPanel::storeVolume(const Handle<Slider>& slider, const char* key, const char* field) {
  const Slider* source = need(slider, *this, field);
  if (!source || refreshing_) return;
  KeyValueStore& store = engine().store();
  store.setFloat(key, std::clamp(source->value(), 0.0f, 1.0f));
  store.save();
}

void SettingsPanel::storeInt(const char* key, int value) {
  KeyValueStore& store = engine().store();
  store.setInt(key, value);
  store.save();
  refresh();
}

void SettingsPanel::soundChanged() {
  storeVolume(soundSlider, kSoundVolume, "soundSlider");
}

void SettingsPanel::musicChanged() {
  storeVolume(musicSlider, kMusicVolume, "musicSlider");
}

void SettingsPanel::toggleMute() {
  // Any non-zero value counts as muted, so the result is always 0 or 1.
  storeInt(kMuted, engine().store().getInt(kMuted, 0) != 0 ? 0 : 1);
}

void SettingsPanel::nextQuality() {
  // Clamped before stepping, so a stray stored 7 is treated as 2, the same level the label shows.
  const int quality = std::clamp(engine().store().getInt(kQuality, kHighQuality), 0, kHighQuality);
  // Steps 0, 1, 2 and back to 0, since (2 + 1) % 3 is 0. With nothing stored the quality counts as
  // 2, so the first press gives Low.
  storeInt(kQuality, (quality + 1) % (kHighQuality + 1));
}

void SettingsPanel::toggleInvertLook() {
  storeInt(kInvertLook, engine().store().getInt(kInvertLook, 0) != 0 ? 0 : 1);
}

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& t) {
  using S = SettingsPanel;
  t.field("soundSlider", &S::soundSlider);
  t.field("musicSlider", &S::musicSlider);
  t.field("muteText", &S::muteText);
  t.field("qualityText", &S::qualityText);
  t.field("invertLookText", &S::invertLookText);
  t.op("open", &S::open);
  t.op("close", &S::close);
  t.op("soundChanged", &S::soundChanged);
  t.op("musicChanged", &S::musicChanged);
  t.op("toggleMute", &S::toggleMute);
  t.op("nextQuality", &S::nextQuality);
  t.op("toggleInvertLook", &S::toggleInvertLook);
}

namespace {
const AutoRegister<SettingsPanel> settingsPanelType("SettingsPanel");
}  // namespace

}  // namespace sp
