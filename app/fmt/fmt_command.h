#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sp {

struct FmtOptions {
  bool check = false;              // report files that differ instead of rewriting them
  std::vector<std::string> files;  // files, or assets folders; empty: the game's assets folder
};

// `saddle-patrol fmt`: rewrites scene, template and settings files in their canonical form, or
// with `check` names each one that is not in it. 0 when every file is (or now is) canonical, 1
// when `check` found a file that differs, 2 when a file cannot be read, parsed or written.
int runFmt(const FmtOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sp
