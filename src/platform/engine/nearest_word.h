#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// The known word that a misspelt `word` most likely meant: the one fewest edits away (letters
// inserted, removed, changed or two neighbours swapped), if that is at most a third of the
// word's length; empty when none is that near.
std::string nearestWord(std::string_view word, const std::vector<std::string_view>& known);

// " (did you mean \"name\"?)" for the nearest known word, or nothing.
std::string didYouMean(std::string_view word, const std::vector<std::string_view>& known);

}  // namespace sp
