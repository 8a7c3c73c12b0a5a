#pragma once

#include <string>

namespace sp::script {

inline constexpr const char* kQuitMessage = "the application has quit; restart starts it again";

// A script's number of seconds (not negative, not absurdly long); an error message when `word`
// is none.
std::string parseSeconds(const std::string& word, double& out);
// The frames that last `seconds` at `frameTime` a frame.
long long framesFor(double seconds, double frameTime);
// An object's or button's name, quoted or not; an error when it is empty.
std::string parseName(const std::string& word, std::string& out);

}  // namespace sp::script
