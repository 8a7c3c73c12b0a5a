/*
 * Turns a relative asset path into its real location and refuses it when that lies outside the
 * assets folder. Rooted paths are turned away first, then both sides are made canonical so they
 * can be compared.
 */
#include "platform/engine/asset_paths.h"

#include <fmt/format.h>

#include <algorithm>

namespace sp {

bool isInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
  // Compares whole path components, so /assets-old does not count as inside /assets, as it would
  // with a string prefix.
  auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

std::optional<std::filesystem::path> resolveAssetPath(const std::filesystem::path& assetsDir,
                                                      const std::filesystem::path& relative,
                                                      const std::string& label,
                                                      std::string& error) {
  // Joining a path that has a root directory would discard assetsDir.
  if (relative.empty() || relative.has_root_path()) {
    error = fmt::format("{}: not a path inside the assets folder", label);
    return std::nullopt;
  }
  std::error_code failed;
  const auto realAssets = std::filesystem::canonical(assetsDir, failed);
  if (failed) {
    error = fmt::format("{}: the assets folder {} cannot be opened", label, assetsDir.string());
    return std::nullopt;
  }
  // canonical() needs an existing target, so a missing file fails here, before the containment
  // check.
  const auto real = std::filesystem::canonical(assetsDir / relative, failed);
  if (failed) {
    error = fmt::format("{}: cannot be opened", label);
    return std::nullopt;
  }
  if (!isInsideFolder(realAssets, real)) {
    error = fmt::format("{}: leads out of the assets folder (to {})", label, real.string());
    return std::nullopt;
  }
  return real;
}

}  // namespace sp
