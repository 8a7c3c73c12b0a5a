#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sp {

// The real path of the asset `relative` (a path inside the assets folder, e.g.
// "scenes/Boot.json"), or nullopt with `error` set ("LABEL: ...") when it cannot be found or
// when it leads out of the assets folder's real path: through "..", an absolute path or a
// symbolic link. Scenes, templates, includes, models and sounds are all opened through it.
std::optional<std::filesystem::path> resolveAssetPath(const std::filesystem::path& assetsDir,
                                                      const std::filesystem::path& relative,
                                                      const std::string& label, std::string& error);

// Whether `path` is `folder` or lies below it (both already real paths).
bool isInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace sp
