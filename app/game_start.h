#pragma once

#include <string>

namespace sp {

class Engine;

// The first scene of the build.
inline constexpr const char* kFirstScene = "Boot";

// Starts the game as a new process does: loads the first scene, then runs the once-per-process
// steps that follow the first scene load (the ad facade's RunOnStart). False, with an error
// line, when the first scene is refused.
bool launchGame(Engine& engine, const std::string& firstScene = kFirstScene);

// False, with an error line, when another running game holds the engine's data folder: the
// caller stops with the bad-input status rather than play on progress it could not save.
bool dataFolderFree(Engine& engine);

}  // namespace sp
