// A replay file of any bytes through the replay reader: what reads as a replay writes back as a
// file that reads again, and writes the same a second time.

#include <sstream>
#include <string>

#include "app/replay/replay_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp::replay;
  std::istringstream in{std::string(sp::fuzz::text(data, size))};
  const ReadResult first = readReplay(in);
  if (!first.replay) {
    if (first.error.rfind("line ", 0) != 0)
      sp::fuzz::fail("a refusal names no line: " + first.error);
    return 0;
  }
  std::ostringstream written;
  writeReplay(*first.replay, written);
  std::istringstream again(written.str());
  const ReadResult second = readReplay(again);
  if (!second.replay) sp::fuzz::fail("a written replay does not read back: " + second.error);
  std::ostringstream rewritten;
  writeReplay(*second.replay, rewritten);
  if (rewritten.str() != written.str())
    sp::fuzz::fail("a replay writes differently once read back");
  return 0;
}
