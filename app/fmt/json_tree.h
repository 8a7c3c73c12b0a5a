#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sp::assetfmt {

// A comment of an asset file, `// …` or `/* … */`, as written.
struct Comment {
  std::string text;
  bool blankBefore = false;  // an empty line stood between it and what came before
};

struct Entry;

// A JSON value with the comments around its parts. Scalars keep their text as written, so a
// number such as 0.50 or 1e3 comes back out unchanged.
struct Node {
  enum class Kind { Scalar, Array, Object };
  Kind kind = Kind::Scalar;
  std::string text;                   // the scalar's text
  std::vector<Entry> entries;         // the members or elements
  std::vector<Comment> openComments;  // on the line of the opening bracket
  std::vector<Comment> endComments;   // on lines of their own before the closing bracket
  bool neverPacked = false;           // written one entry a line even when it would fit on one
};

// A member of an object (with its key) or an element of an array (no key).
struct Entry {
  std::vector<Comment> before;  // on lines of their own before the entry
  bool blankBefore = false;     // an empty line stood before the entry (after its comments)
  std::string key;              // the key's text with its quotes; empty in an array
  Node value;
  std::vector<Comment> after;  // on the entry's last line, after it
};

// A whole file: its one value (with the comments before it and on its last line) and the
// comments after it.
struct Document {
  Entry root;
  std::vector<Comment> end;
};

// Reads JSON with `//` and `/* */` comments. Empty on failure, with the line and what was
// expected in `error`.
std::optional<Document> parseDocument(std::string_view text, std::string& error);

}  // namespace sp::assetfmt
