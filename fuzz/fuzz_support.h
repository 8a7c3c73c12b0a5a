#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sp {
struct EngineConfig;
}

namespace sp::fuzz {

// A folder of this process's own (in memory where the system has one), removed at exit.
const std::filesystem::path& workDir();

// The game's assets with the test scenes and templates and fuzz/assets beside them, copied once
// into workDir()
// so that a target can write its input as one more file.
const std::filesystem::path& assetsCopy();

// The data folder, emptied for one input (the folder itself is made once).
std::filesystem::path freshDataDir();

void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string readFile(const std::filesystem::path& file);

// Game state that lives beyond one engine: diagnostic lines and the static classes.
void resetProcessState();

// Starts one input's game: resets the process state, writes `bytes` as the asset file `file`
// (relative to assetsCopy()) and gives the engine settings for assetsCopy() and a fresh data
// folder.
EngineConfig gameWithAsset(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run as a finding, with the reason on stderr.
[[noreturn]] void fail(const std::string& reason);

}  // namespace sp::fuzz
