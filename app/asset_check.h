#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace sp {

struct CheckOptions {
  std::filesystem::path assetsDir;  // empty: $SP_ASSETS, else the source tree's assets/
  std::vector<std::string> names;   // scenes or templates; empty: every one of the folder
};

// `saddle-patrol check`: builds every scene and template of the assets folder (or the named
// ones) without running them, so that every reference, binding operation, delayed-call name and
// list a component relies on is checked. Prints one line per problem and a summary; returns the
// number of problems found.
int checkAssets(const CheckOptions& options, std::ostream& out);

}  // namespace sp
