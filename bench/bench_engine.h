// The engine set-up the benchmarks share: log lines kept off the console, and a data folder of
// the benchmark's own in the temporary folder.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

inline sp::EngineConfig benchEngineConfig(const std::string& name) {
  sp::setLogEcho(false);
  sp::EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / ("sp-bench-" + name);
  return config;
}
