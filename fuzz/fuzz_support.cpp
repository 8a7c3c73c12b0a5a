/*
 * Gives the fuzz targets a folder tree of their own and a clean start for each input. The work
 * folder and the asset copy are function-local statics, built on first use and kept for the life
 * of the process, while the data folder is emptied on each request. An input written into the
 * asset copy therefore stays there until a later write to the same name replaces it.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace sp::fuzz {
namespace fs = std::filesystem;

const fs::path& workDir() {
  static const fs::path dir = [] {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path made = base / ("sp-fuzz-" + std::to_string(getpid()));
    // A process id can come round again, and a run ended by fail() skips the exit handlers, so a
    // folder of this name may already hold old files.
    fs::remove_all(made);
    fs::create_directories(made);
    std::atexit([] { fs::remove_all(workDir()); });
    return made;
  }();
  return dir;
}

const fs::path& assetsCopy() {
  static const fs::path assets = [] {
    const fs::path copy = workDir() / "assets";
    const fs::path source(SP_SOURCE_DIR);
    // Without an overwrite or skip option this copy throws on an existing file, so it relies on
    // workDir() starting empty.
    fs::copy(source / "assets", copy, fs::copy_options::recursive);
    // The test scenes and templates join them; the game's own files win on a shared name.
    fs::copy(source / "tests" / "assets", copy,
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    // And the files that the seeds of fuzz/corpus place and include.
    fs::copy(source / "fuzz" / "assets", copy,
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    return copy;
  }();
  return assets;
}

fs::path freshDataDir() {
  const fs::path dir = workDir() / "data";
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void writeFile(const fs::path& file, std::string_view bytes) {
  // The parent folder must already exist, since the stream creates the file but no folders.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void resetProcessState() {
  setLogEcho(false);
  clearLog();
  Registry::instance().resetStatics();
}

EngineConfig gameWithAsset(const fs::path& file, std::string_view bytes) {
  resetProcessState();
  writeFile(assetsCopy() / file, bytes);
  EngineConfig config;
  config.assetsDir = assetsCopy();
  config.dataDir = freshDataDir();
  return config;
}

void fail(const std::string& reason) {
  std::fprintf(stderr, "fuzz finding: %s\n", reason.c_str());
  std::abort();
}

}  // namespace sp::fuzz
