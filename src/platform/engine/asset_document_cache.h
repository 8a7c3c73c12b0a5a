#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sp {

// Parsed asset files by path. A file is read on every request but parsed again only when its
// text changed, so reloading a scene skips the parsing, and an edited file is never served stale.
class AssetDocumentCache {
 public:
  // The parsed file, or nullptr with the reason in `error` (prefixed by `label`). A document
  // handed out stays valid while the caller holds it, whatever later reads replace.
  std::shared_ptr<const nlohmann::json> read(const std::filesystem::path& file,
                                             const std::string& label, std::string& error);
  // The labels of the files whose text on disk is no longer the text they were last parsed from
  // (or that can no longer be read), in path order.
  std::vector<std::string> changedOnDisk() const;

 private:
  struct Entry {
    std::string label;
    std::string text;
    std::shared_ptr<const nlohmann::json> document;
  };
  std::map<std::filesystem::path, Entry> entries_;
};

}  // namespace sp
