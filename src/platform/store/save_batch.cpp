/*
 * Joins two saves key by key; a newer deletion, an empty value, replaces an older write.
 */
#include "platform/store/save_batch.h"

#include <utility>

namespace sp {

void SaveBatch::mergeNewer(SaveBatch&& newer) {
  if (newer.clearAll) {
    *this = std::move(newer);
    return;
  }
  for (auto& [key, value] : newer.changes) changes.insert_or_assign(key, std::move(value));
}

}  // namespace sp
