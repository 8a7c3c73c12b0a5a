// `saddle-patrol fmt` on any text the game reads as an asset file: the canonical form says what
// the text said, and is its own canonical form.

#include "app/fmt/json_layout.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/asset_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp;
  const std::string_view text = fuzz::text(data, size);
  std::string error;
  const auto meaning = parseAssetJson(text, "fuzz.json", error);
  if (!meaning) return 0;
  const auto canonical = assetfmt::canonicalForm(text, error);
  // The game's reader ends the text at a NUL byte; fmt refuses such a file rather than drop the
  // rest.
  if (text.find('\0') != std::string_view::npos) {
    if (canonical) fuzz::fail("a text with a NUL byte has a canonical form");
    return 0;
  }
  if (!canonical) fuzz::fail("a file the game reads has no canonical form: " + error);
  const auto reread = parseAssetJson(*canonical, "fuzz.json", error);
  if (!reread) fuzz::fail("the canonical form does not read: " + error);
  if (*reread != *meaning) fuzz::fail("the canonical form says something else");
  const auto again = assetfmt::canonicalForm(*canonical, error);
  if (!again || *again != *canonical) fuzz::fail("the canonical form is not its own");
  return 0;
}
