#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace sp::fuzz {
namespace fs = std::filesystem;

namespace {

constexpr const char* kWorkPrefix = "sp-fuzz-";

// Folders of earlier runs whose process is gone (killed by a timeout or a finding) are removed.
void removeAbandonedWorkDirs(const fs::path& base) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kWorkPrefix, 0) != 0) continue;
    const std::string pid = name.substr(std::char_traits<char>::length(kWorkPrefix));
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!fs::exists(fs::path("/proc") / pid, ec)) fs::remove_all(entry.path(), ec);
  }
}

// The run's own folder, made on first use and removed when the process ends normally.
struct WorkDir {
  fs::path path;
  WorkDir() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    removeAbandonedWorkDirs(base);
    path = base / (kWorkPrefix + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
};

}  // namespace

const fs::path& workDir() {
  static const WorkDir dir;
  return dir.path;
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
  // The folder stays; what the last input left in it goes.
  const fs::path dir = workDir() / "data";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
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
