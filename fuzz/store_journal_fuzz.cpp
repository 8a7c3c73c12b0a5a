// A store file with the rollback journal a crash mid-save leaves beside it. The input is a
// 4-byte little-endian length, that many bytes of store file, then the journal's bytes.

#include "fuzz/fuzz_support.h"
#include "fuzz/store_check.h"
#include "platform/store/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  if (size < 4) return 0;
  std::size_t length = 0;
  for (int i = 3; i >= 0; --i) length = length << 8 | data[i];
  const std::string_view rest = fuzz::text(data + 4, size - 4);
  length = std::min(length, rest.size());
  const auto dir = fuzz::freshDataDir();
  const std::string file = (dir / KeyValueStore::kFileName).string();
  fuzz::writeFile(file, rest.substr(0, length));
  fuzz::writeFile(file + "-journal", rest.substr(length));
  // Rolling the journal back rewrites the file, so only the store's other promises are checked.
  fuzz::checkStoreOpening(dir, std::nullopt);
  return 0;
}
