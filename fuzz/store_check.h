#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sp::fuzz {

// Opens the store on `dataDir` as the game does, saves one change and opens it again, stopping
// the run when a promise of the store breaks: a file moved aside keeps its bytes (when
// `original` is given), a file that opened keeps every key it held through the save, and what
// was saved is read back.
void checkStoreOpening(const std::filesystem::path& dataDir,
                       const std::optional<std::string>& original);

}  // namespace sp::fuzz
