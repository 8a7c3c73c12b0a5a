/*
 * Parses JSON with comments into a tree, sorts the keys of scene entries and components into a
 * fixed order and prints the tree with two spaces per level. A value without comments goes on one
 * line if it is shallow and short enough; otherwise it is opened and its parts are tried again one
 * by one. Sorting must come before printing, because it also marks the nodes that may never be
 * packed. Keys are held with their quotes, so they are compared and printed in that form.
 */
#include "app/fmt/json_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/fmt/json_tree.h"

namespace sp::assetfmt {
namespace {

// What an object stands for in a scene file, which decides its key order. Objects under Root and
// Other keep their keys as written.
enum class Context { Root, SceneEntry, Component, Other };

// Keys not listed sort after the short ones and before the nested parts.
constexpr std::array<std::string_view, 14> kSceneEntryKeys{
    "\"include\"", "\"template\"",  "\"name\"",       "\"id\"",       "\"parent\"",
    "\"tag\"",     "\"active\"",    "\"survives\"",   "\"position\"", "\"rotation\"",
    "\"scale\"",   "\"overrides\"", "\"components\"", "\"children\""};
// The index of "overrides", so unlisted keys get rank 11 * 2 - 1 = 21, between "scale" at 20 and
// "overrides" at 22. It must move along when a key is inserted ahead of it.
constexpr std::size_t kSceneEntryUnknown = 11;
constexpr std::array<std::string_view, 3> kComponentKeys{"\"type\"", "\"enabled\"", "\"fields\""};
// The index of "fields": unlisted keys get rank 3, between "enabled" at 2 and "fields" at 4.
constexpr std::size_t kComponentUnknown = 2;

// Listed keys get even ranks, twice their index, which leaves an odd rank free for the unlisted
// ones just before index `unknown`. That index must be at least 1, or the unsigned subtraction
// wraps round.
template <std::size_t N>
std::size_t rankOf(const std::string& key, const std::array<std::string_view, N>& keys,
                   std::size_t unknown) {
  const auto it = std::find(keys.begin(), keys.end(), key);
  return it == keys.end() ? unknown * 2 - 1 : static_cast<std::size_t>(it - keys.begin()) * 2;
}

// Only arrays pass a meaning on to their elements. Since "children" leads back to SceneEntry,
// entries are ordered at whatever depth they are nested.
Context childContext(Context parent, const Entry& entry) {
  if (entry.value.kind != Node::Kind::Array) return Context::Other;
  if (parent == Context::Root && entry.key == "\"objects\"") return Context::SceneEntry;
  if (parent == Context::SceneEntry && entry.key == "\"children\"") return Context::SceneEntry;
  if (parent == Context::SceneEntry && entry.key == "\"components\"") return Context::Component;
  return Context::Other;
}

// `context` is what the node's elements (array) or the node itself (object) are.
void orderKeys(Node& node, Context context) {
  if (node.kind == Node::Kind::Array) {
    // Only objects directly in the array take its context; an array within an array falls back to
    // Other.
    for (auto& entry : node.entries)
      orderKeys(entry.value, entry.value.kind == Node::Kind::Object ? context : Context::Other);
    return;
  }
  if (node.kind != Node::Kind::Object) return;
  auto rank = [context](const Entry& e) {
    if (context == Context::SceneEntry) return rankOf(e.key, kSceneEntryKeys, kSceneEntryUnknown);
    if (context == Context::Component) return rankOf(e.key, kComponentKeys, kComponentUnknown);
    return std::size_t{0};
  };
  // An entry with components or children is opened even when it would fit, as in `{"name": "A",
  // "children": []}`. Whatever encloses it is opened too, because packable() looks at the nested
  // nodes.
  if (context == Context::SceneEntry)
    node.neverPacked = std::any_of(node.entries.begin(), node.entries.end(), [](const Entry& e) {
      return e.key == "\"components\"" || e.key == "\"children\"";
    });
  // The sort must be stable: keys of equal rank, such as several unlisted ones, keep their written
  // order. Comments belong to their entry and move with it.
  std::stable_sort(node.entries.begin(), node.entries.end(),
                   [&rank](const Entry& a, const Entry& b) { return rank(a) < rank(b); });
  for (auto& entry : node.entries) orderKeys(entry.value, childContext(context, entry));
}

bool hasComments(const Node& node) {
  if (!node.openComments.empty() || !node.endComments.empty()) return true;
  return std::any_of(node.entries.begin(), node.entries.end(),
                     [](const Entry& e) { return !e.before.empty() || !e.after.empty(); });
}

// Whether the node may go on one line: no comment, and plain values at most `levels` deep.
bool packable(const Node& node, int levels) {
  // Plain values use up no level. Called with 3, this allows three containers inside one another,
  // such as an array in an object in an array; a fourth, even an empty one, forces the outermost
  // open.
  if (node.kind == Node::Kind::Scalar) return true;
  if (levels == 0 || node.neverPacked || hasComments(node)) return false;
  return std::all_of(node.entries.begin(), node.entries.end(),
                     [levels](const Entry& e) { return packable(e.value, levels - 1); });
}

void appendOneLine(const Node& node, std::string& out) {
  if (node.kind == Node::Kind::Scalar) {
    out += node.text;
    return;
  }
  const bool object = node.kind == Node::Kind::Object;
  out += object ? '{' : '[';
  for (std::size_t i = 0; i < node.entries.size(); ++i) {
    if (i > 0) out += ", ";
    if (object) out += node.entries[i].key + ": ";
    appendOneLine(node.entries[i].value, out);
  }
  out += object ? '}' : ']';
}

void appendSameLine(const std::vector<Comment>& comments, std::string& out) {
  for (std::size_t i = 0; i < comments.size(); ++i) out += (i == 0 ? "  " : " ") + comments[i].text;
}

class Printer {
 public:
  // Moves the text out at the end, so a Printer is good for one document.
  std::string take(const Document& doc) {
    bool first = true;
    entry(doc.root, 0, true, first);
    ownLines(doc.end, 0, first);
    return std::move(out_);
  }

 private:
  void indent(int level) { out_.append(static_cast<std::size_t>(level) * 2, ' '); }

  void ownLines(const std::vector<Comment>& comments, int level, bool& first) {
    for (const auto& c : comments) {
      if (c.blankBefore && !first) out_ += '\n';
      indent(level);
      out_ += c.text + '\n';
      first = false;
    }
  }

  // `first` stays true until something has been printed at this level, which drops blank lines
  // right after an opening bracket or at the top of the document.
  void entry(const Entry& e, int level, bool last, bool& first) {
    if (!e.before.empty() && e.before.front().blankBefore && !first) out_ += '\n';
    bool afterComments = false;
    for (std::size_t i = 0; i < e.before.size(); ++i) {
      if (i > 0 && e.before[i].blankBefore) out_ += '\n';
      indent(level);
      out_ += e.before[i].text + '\n';
      afterComments = true;
    }
    // The comments above have not cleared `first`, so afterComments is what keeps a blank line
    // between them and the entry they precede.
    if (e.blankBefore && !(first && !afterComments)) out_ += '\n';
    first = false;
    const std::size_t lineStart = out_.size();
    indent(level);
    if (!e.key.empty()) out_ += e.key + ": ";
    // The column is the indent plus the key: `"id": ` at level 1 gives 2 + 6 = 8. The last
    // argument reserves one place for the comma that follows all but the last entry.
    value(e.value, level, out_.size() - lineStart, last ? 0 : 1);
    if (!last) out_ += ',';
    appendSameLine(e.after, out_);
    out_ += '\n';
  }

  void value(const Node& node, int level, std::size_t column, std::size_t suffix) {
    if (node.kind == Node::Kind::Scalar) {
      out_ += node.text;
      return;
    }
    if (packable(node, 3)) {
      std::string line;
      appendOneLine(node, line);
      // Lengths are in bytes, so a letter outside ASCII counts more than once. A comment after the
      // value is not counted and may run past the width.
      if (column + line.size() + suffix <= kLineWidth) {
        out_ += line;
        return;
      }
    }
    const bool object = node.kind == Node::Kind::Object;
    out_ += object ? '{' : '[';
    appendSameLine(node.openComments, out_);
    out_ += '\n';
    bool first = true;
    for (std::size_t i = 0; i < node.entries.size(); ++i)
      entry(node.entries[i], level + 1, i + 1 == node.entries.size(), first);
    ownLines(node.endComments, level + 1, first);
    indent(level);
    out_ += object ? '}' : ']';
  }

  std::string out_;
};

}  // namespace

std::optional<std::string> canonicalForm(std::string_view text, std::string& error) {
  auto doc = parseDocument(text, error);
  if (!doc) return std::nullopt;
  orderKeys(doc->root.value, Context::Root);
  return Printer().take(*doc);
}

}  // namespace sp::assetfmt
