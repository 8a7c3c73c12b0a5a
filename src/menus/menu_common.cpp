/*
 * Helpers shared by the menu screens for the button sound, the music volume and the coin label.
 * Each copes with its scene object being absent, so the calling screen carries on.
 */
#include "menus/menu_common.h"

#include "mission/scene_refs.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/format.h"
#include "platform/engine/ui.h"
#include "state/stored_settings.h"

namespace sp {

void playButtonSound(const Handle<AudioSource>& sound, const Component& owner,
                     std::string_view field) {
  if (AudioSource* source = need(sound, owner, field)) source->play();
}

void setMusicVolume(Engine& engine, float volume) {
  if (GameObject* music = engine.findWithTag("Music"))
    if (auto* source = music->getComponent<AudioSource>()) source->volume = volume;
}

void showCoins(const Handle<Text>& label, const Component& owner, std::string_view field,
               ProblemLog& problems) {
  Text* text = label.get();
  if (!text) {
    problems.error(owner, field, "is not set in the scene");
    return;
  }
  // The balance is read from the store on each call, so callers need not announce a change.
  text->text = formatCoins(coins(owner.engine().store()));
}

}  // namespace sp
