/*
 * Stores each parsed asset with the exact text it came from, and compares that text with the disk
 * to decide whether the stored document still holds. Both methods read files through
 * readAssetText.
 */
#include "platform/engine/asset_document_cache.h"

#include "platform/engine/asset_json.h"

namespace sp {

std::shared_ptr<const nlohmann::json> AssetDocumentCache::read(const std::filesystem::path& file,
                                                               const std::string& label,
                                                               std::string& error) {
  auto text = readAssetText(file, label, error);
  if (!text) return nullptr;
  auto found = entries_.find(file);
  if (found != entries_.end() && found->second.text == *text) return found->second.document;
  auto document = parseAssetJson(*text, label, error);
  // A failed parse leaves the previous entry in place, so changedOnDisk() goes on listing the file
  // while its text differs from the last good one.
  if (!document) return nullptr;
  auto parsed = std::make_shared<const nlohmann::json>(std::move(*document));
  entries_.insert_or_assign(file, Entry{label, std::move(*text), parsed});
  return parsed;
}

std::vector<std::string> AssetDocumentCache::changedOnDisk() const {
  std::vector<std::string> changed;
  for (const auto& [file, entry] : entries_) {
    std::string error;
    const auto text = readAssetText(file, entry.label, error);
    if (!text || *text != entry.text) changed.push_back(entry.label);
  }
  return changed;
}

}  // namespace sp
