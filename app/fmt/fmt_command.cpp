/*
 * Brings JSON asset files into their canonical layout, or reports the ones that differ. The file
 * list comes from the arguments, with folders expanded, or from the default assets folder. Each
 * file is read, parsed, laid out anew and parsed again to prove that its meaning is unchanged, and
 * only then compared with the check option and written. The outcomes are counted for the summary
 * and the exit status.
 */
#include "app/fmt/fmt_command.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/fmt/json_layout.h"
#include "platform/engine/asset_json.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// An empty SP_ASSETS counts as unset; the fallback is the source folder fixed when the program was
// built.
fs::path defaultAssetsDir() {
  if (const char* env = std::getenv("SP_ASSETS"); env && *env) return env;
  return fs::path(SP_SOURCE_DIR) / "assets";
}

// The files of an assets folder the game reads as JSON: its settings, its check list, and every
// file under scenes/ and templates/.
void addAssetFiles(const fs::path& dir, std::vector<fs::path>& files) {
  std::vector<fs::path> found;
  for (const char* top : {"settings.json", "check.json"})
    if (fs::is_regular_file(dir / top)) found.push_back(dir / top);
  for (const char* sub : {"scenes", "templates"}) {
    std::error_code ec;
    if (!fs::is_directory(dir / sub, ec)) continue;
    for (const auto& item : fs::recursive_directory_iterator(dir / sub, ec))
      if (item.is_regular_file() && item.path().extension() == ".json")
        found.push_back(item.path());
  }
  // Directory iteration has no specified order, so sorting keeps the report the same from run to
  // run. Only this folder's files are sorted; the order of the arguments stays.
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
}

// Writes a sibling file first and renames it over the target, so the old content stays whole while
// the new text is being written. The inner scope closes the stream before the rename.
bool writeWhole(const fs::path& file, const std::string& text) {
  const fs::path temporary = file.string() + ".fmt-tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

enum class Outcome { Canonical, Differs, Rewritten, Failed };

Outcome formatFile(const fs::path& file, bool check, std::ostream& err) {
  const std::string label = file.string();
  std::string error;
  const auto text = readAssetText(file, label, error);
  // The game's own reader has the last word on what the file holds.
  const auto meaning = text ? parseAssetJson(*text, label, error) : std::nullopt;
  // Each stage runs only if the one before it succeeded, so `error` holds the message of the first
  // that failed.
  const auto canonical =
      meaning ? assetfmt::canonicalForm(*text, error) : std::optional<std::string>{};
  if (!canonical) {
    // The reader and the parser were given the label, but canonicalForm was not, so the label is
    // added only for its errors.
    err << (meaning ? label + ": " : "") << error << '\n';
    return Outcome::Failed;
  }
  if (*canonical == *text) return Outcome::Canonical;
  std::string rereadError;
  const auto reread = parseAssetJson(*canonical, label, rereadError);
  if (!reread || *reread != *meaning) {
    err << label << ": the canonical form would change what the file says; left as it is\n";
    return Outcome::Failed;
  }
  // Tested after the comparison of meanings, so a file that cannot be laid out faithfully fails
  // under --check too.
  if (check) return Outcome::Differs;
  if (!writeWhole(file, *canonical)) {
    err << label << ": cannot be written\n";
    return Outcome::Failed;
  }
  return Outcome::Rewritten;
}

}  // namespace

int runFmt(const FmtOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<fs::path> files;
  if (options.files.empty()) addAssetFiles(defaultAssetsDir(), files);
  for (const auto& name : options.files) {
    // A name that is not a folder is taken as a file, whatever its extension.
    if (fs::is_directory(name))
      addAssetFiles(name, files);
    else
      files.emplace_back(name);
  }
  int differing = 0, rewritten = 0, failed = 0;
  for (const auto& file : files) {
    switch (formatFile(file, options.check, err)) {
      case Outcome::Canonical:
        break;
      case Outcome::Differs:
        ++differing;
        out << file.string() << ": not in canonical form (saddle-patrol fmt rewrites it)\n";
        break;
      case Outcome::Rewritten:
        ++rewritten;
        out << file.string() << ": rewritten\n";
        break;
      case Outcome::Failed:
        ++failed;
        break;
    }
  }
  out << "fmt: " << files.size() << " files, " << (options.check ? differing : rewritten)
      << (options.check ? " not canonical" : " rewritten") << (failed ? ", " : "")
      << (failed ? std::to_string(failed) + " failed" : "") << '\n';
  // Failures outrank differences: one failed and three differing files give 2, not 1.
  if (failed) return 2;
  return differing ? 1 : 0;
}

}  // namespace sp
