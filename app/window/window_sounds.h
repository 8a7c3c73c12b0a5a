#pragma once

#include <vector>

#include "platform/window/tone_audio.h"

namespace sp {
class Engine;
}

namespace sp::window {

// A tone for every audio source playing, at its volume; silence while audio is paused. Each
// source has its own pitch, from its object's name, so sounds tell apart.
std::vector<Tone> tonesOf(const Engine& engine);

}  // namespace sp::window
