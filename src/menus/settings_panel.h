#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class Slider;
class Text;

// The settings panel of the main menu and the pause panel: sound and music volumes, mute, the
// picture quality and inverted look, kept in the data folder. It sits on the panel itself, which
// stays hidden until opened; each change is saved at once, and nothing is written until the
// player changes something.
class SettingsPanel : public Component {
 public:
  static constexpr const char* kSoundVolume = "SettingsSoundVolume";  // 0..1, default 1
  static constexpr const char* kMusicVolume = "SettingsMusicVolume";  // 0..1, default 1
  static constexpr const char* kMuted = "SettingsMuted";              // 0 or 1
  static constexpr const char* kQuality = "SettingsQuality";          // 0 low, 1 medium, 2 high
  static constexpr const char* kInvertLook = "SettingsInvertLook";    // 0 or 1
  static constexpr int kHighQuality = 2;

  Handle<Slider> soundSlider;
  Handle<Slider> musicSlider;
  Handle<Text> muteText;
  Handle<Text> qualityText;
  Handle<Text> invertLookText;

  void open();
  void close();
  void soundChanged();
  void musicChanged();
  void toggleMute();
  void nextQuality();
  void toggleInvertLook();
  static void describe(TypeBuilder<SettingsPanel>& t);

 private:
  // Shows the stored values on the panel's widgets.
  void refresh();
  void storeVolume(const Handle<Slider>& slider, const char* key, const char* field);
  void storeInt(const char* key, int value);

  bool refreshing_ = false;  // the sliders' change bindings run while refresh() sets them
};

}  // namespace sp
