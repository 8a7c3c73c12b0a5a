/*
 * Suggests a known word for a misspelt one. didYouMean asks nearestWord, which scores the
 * candidates by edit distance and keeps the closest within a limit that grows with the word. An
 * empty result means no suggestion and yields empty text.
 */
#include "platform/engine/nearest_word.h"

#include <fmt/format.h>

#include <algorithm>

namespace sp {
namespace {

// Edit distance with swaps of neighbours (optimal string alignment).
std::size_t editDistance(std::string_view a, std::string_view b) {
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  // at(i, j) is the distance between the first i letters of a and the first j of b.
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
      // Two crossed letters cost one edit instead of two: "psuh" is 1 from "push", which is all a
      // four-letter word is allowed.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  return at(a.size(), b.size());
}

constexpr std::size_t kLongestCompared = 64;  // longer words are never typos of a key

}  // namespace

std::string nearestWord(std::string_view word, const std::vector<std::string_view>& known) {
  if (word.empty() || word.size() > kLongestCompared) return {};
  const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
  std::string_view best;
  // Starting one above the limit lets the strict comparison accept a distance equal to it; on a
  // tie the earlier candidate stays.
  std::size_t bestDistance = allowed + 1;
  for (std::string_view candidate : known) {
    if (candidate.size() > kLongestCompared) continue;
    const std::size_t distance = editDistance(word, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return std::string(best);
}

std::string didYouMean(std::string_view word, const std::vector<std::string_view>& known) {
  const std::string nearest = nearestWord(word, known);
  return nearest.empty() ? std::string() : fmt::format(" (did you mean \"{}\"?)", nearest);
}

}  // namespace sp
