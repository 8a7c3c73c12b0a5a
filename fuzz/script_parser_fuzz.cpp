// Every line of a scenario script through the word, value and path readers.

#include <string>
#include <vector>

#include "app/script/parser.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sp::script;
  const std::string_view input = sp::fuzz::text(data, size);
  std::size_t start = 0;
  // The test is `<=` so an empty input still gives one empty line: start 0 and end 0 pass, then
  // start becomes 1 and the loop stops.
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::vector<std::string> words;
    if (splitWords(input.substr(start, end - start), words).empty()) {
      for (const auto& word : words) {
        std::string unquoted;
        unquote(word, unquoted);
        sp::Value value;
        parseValue(word, value);
      }
      // A path may start at any word, so each one is tried. A successful read must use at least
      // one word and may end just past the last.
      for (std::size_t from = 0; from < words.size(); ++from) {
        std::size_t pos = from;
        Path path;
        if (parsePath(words, pos, path).empty() && (pos <= from || pos > words.size()))
          sp::fuzz::fail("a path read moved the position outside the words");
      }
    }
    start = end + 1;
  }
  return 0;
}
