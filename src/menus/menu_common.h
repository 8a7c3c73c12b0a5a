#pragma once

#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

class AudioSource;
class Component;
class Engine;
class Text;

// The button sound of a menu screen; a missing sound is reported and skipped.
void playButtonSound(const Handle<AudioSource>& sound, const Component& owner,
                     std::string_view field);

// The volume of the background music (the audio source on the object tagged "Music"), when
// there is one.
void setMusicVolume(Engine& engine, float volume);

// Writes the stored coins into a coin label with group separators. A missing label is reported
// once (through `problems`), not every frame.
void showCoins(const Handle<Text>& label, const Component& owner, std::string_view field,
               ProblemLog& problems);

}  // namespace sp
