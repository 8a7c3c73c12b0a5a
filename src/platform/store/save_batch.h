#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace sp {

using StoredValue = std::variant<int, float, std::string>;

// The changes of one save, as they stood when the game saved: what the file must hold once the
// save has landed, written in one transaction.
struct SaveBatch {
  bool clearAll = false;  // every entry goes before the changes are written
  // Each changed key with its new value; no value for a key that was deleted.
  std::map<std::string, std::optional<StoredValue>, std::less<>> changes;

  // Takes in a later save, as if both had been made as one: the later one's values win, and a
  // later clear drops everything before it.
  void mergeNewer(SaveBatch&& newer);
  // How many changes a log line counts for this save (the clear is one).
  std::size_t size() const { return changes.size() + (clearAll ? 1 : 0); }
};

}  // namespace sp
