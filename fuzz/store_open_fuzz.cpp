// A store file of any bytes (the seeds are real store files) opened, saved and opened again.

#include "fuzz/fuzz_support.h"
#include "fuzz/store_check.h"
#include "platform/store/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  const auto dir = fuzz::freshDataDir();
  const std::string bytes(fuzz::text(data, size));
  fuzz::writeFile(dir / KeyValueStore::kFileName, bytes);
  fuzz::checkStoreOpening(dir, bytes);
  return 0;
}
