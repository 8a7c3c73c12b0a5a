/*
 * Reads JSON with comments into a tree that keeps scalars, keys and comments as text. One Reader
 * moves a single position forward through the text: value() looks at the next character and hands
 * brackets to container(), which calls value() again for each entry. Between tokens trivia()
 * collects comments and splits them at the first line break, which decides the entry a comment is
 * attached to. The first failure is remembered, so the callers unwind and the result is empty with
 * that failure's message.
 */
#include "app/fmt/json_tree.h"

#include "platform/engine/asset_json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace sp::assetfmt {
namespace {

// The comments and line breaks between two tokens, split at the first line break.
struct Trivia {
  std::vector<Comment> sameLine;  // before the first line break: they belong to what came before
  std::vector<Comment> ownLines;
  bool newline = false;
  bool blankAtEnd = false;  // an empty line stands right before the next token
};

void append(std::vector<Comment>& to, std::vector<Comment>&& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
  }

  std::optional<Document> document(std::string& error) {
    // The game's reader stops at a NUL byte and ignores the rest; a rewrite would drop it.
    if (const auto nul = text_.find('\0'); nul != std::string_view::npos) {
      // Moving here first makes expected() report the line of the NUL byte, not the first line.
      pos_ = nul;
      expected("text, not a NUL byte");
      return fail(error);
    }
    Document doc;
    Trivia lead = trivia();
    if (failed_) return fail(error);
    append(doc.root.before, std::move(lead.sameLine));
    append(doc.root.before, std::move(lead.ownLines));
    if (!value(doc.root.value, 1)) return fail(error);
    Trivia tail = trivia();
    doc.root.after = std::move(tail.sameLine);
    doc.end = std::move(tail.ownLines);
    if (!failed_ && pos_ < text_.size()) expected("the end of the file");
    if (failed_) return fail(error);
    return doc;
  }

 private:
  std::optional<Document> fail(std::string& error) const {
    error = error_;
    return std::nullopt;
  }

  // Keeps the first failure only and returns false each time, so callers can return its result
  // directly. The line is one more than the breaks before the position, which is clamped because
  // string() can step past the end after a final backslash.
  bool expected(std::string_view what) {
    if (failed_) return false;
    failed_ = true;
    const auto line =
        std::count(text_.begin(),
                   text_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, text_.size())),
                   '\n') +
        1;
    error_ = fmt::format("line {}: expected {}", line, what);
    return false;
  }

  // The NUL returned at the end cannot be mistaken for input, since document() refuses text that
  // contains one.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  // Two breaks in a row mean an empty line. Given 1 // a, an empty line, // b on its own line,
  // then 2, the first comment goes to sameLine, the second to ownLines with blankBefore set, and
  // blankAtEnd stays false.
  Trivia trivia() {
    Trivia t;
    int newlines = 0;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++newlines;
        t.newline = true;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() &&
                 (text_[pos_ + 1] == '/' || text_[pos_ + 1] == '*')) {
        const bool line = text_[pos_ + 1] == '/';
        // A line comment ends at a line break of either kind, as the game's reader has it.
        std::size_t end = line ? text_.find_first_of("\n\r", pos_) : text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) {
          if (!line) {
            expected("the end of a /* comment */");
            return t;
          }
          end = text_.size();
        } else if (!line) {
          end += 2;
        }
        std::string body(text_.substr(pos_, end - pos_));
        while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back())))
          body.pop_back();
        (t.newline ? t.ownLines : t.sameLine).push_back({std::move(body), newlines >= 2});
        newlines = 0;
        pos_ = end;
      } else {
        break;
      }
    }
    t.blankAtEnd = newlines >= 2;
    return t;
  }

  // The root is depth 1 and container() passes one more for each level, which bounds the
  // recursion.
  bool value(Node& out, int depth) {
    const char c = peek();
    if ((c == '{' || c == '[') && depth > kMaxJsonDepth)
      return expected(fmt::format("no more than {} levels of nesting", kMaxJsonDepth));
    switch (c) {
      case '{':
        out.kind = Node::Kind::Object;
        return container(out, '}', depth);
      case '[':
        out.kind = Node::Kind::Array;
        return container(out, ']', depth);
      case '"':
        return string(out.text);
      default:
        break;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                   text_[pos_] == '-' || text_[pos_] == '+' || text_[pos_] == '.'))
      ++pos_;
    if (pos_ == start) return expected("a value");
    out.text = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  // Starts on the opening quote and keeps quotes and escapes in the result. A backslash takes the
  // next character with it, so an escaped quote does not end the string.
  bool string(std::string& out) {
    const std::size_t start = pos_++;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      if (text_[pos_] == '\\') ++pos_;
      ++pos_;
    }
    if (pos_ >= text_.size()) return expected("the end of a string");
    ++pos_;
    out = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  // Comments on their own lines wait in carry until the next entry takes them as its before list,
  // or the closing bracket takes them as endComments.
  bool container(Node& out, char close, int depth) {
    ++pos_;
    Trivia open = trivia();
    out.openComments = std::move(open.sameLine);
    std::vector<Comment> carry = std::move(open.ownLines);
    bool carryBlank = open.blankAtEnd;
    if (peek() == close) {
      ++pos_;
      out.endComments = std::move(carry);
      return !failed_;
    }
    while (!failed_) {
      Entry entry;
      entry.before = std::move(carry);
      carry.clear();
      entry.blankBefore = carryBlank;
      if (close == '}') {
        if (peek() != '"') return expected("a key");
        if (!string(entry.key)) return false;
        Trivia beforeColon = trivia();
        if (peek() != ':') return expected("':'");
        ++pos_;
        Trivia afterColon = trivia();
        // An entry has no place for comments around the colon, so they move in front of it.
        for (Trivia* t : {&beforeColon, &afterColon}) {
          append(entry.before, std::move(t->sameLine));
          append(entry.before, std::move(t->ownLines));
        }
      }
      if (!value(entry.value, depth + 1)) return false;
      Trivia after = trivia();
      entry.after = std::move(after.sameLine);
      carry = std::move(after.ownLines);
      carryBlank = after.blankAtEnd;
      if (peek() == ',') {
        ++pos_;
        Trivia next = trivia();
        // In 1, // one the comment stays with 1 although it follows the comma. If a line break
        // came before the comma, the comment goes on to what follows.
        append(after.newline ? carry : entry.after, std::move(next.sameLine));
        append(carry, std::move(next.ownLines));
        carryBlank = carryBlank || next.blankAtEnd;
        out.entries.push_back(std::move(entry));
        if (peek() == close) return expected("a value after ','");
        continue;
      }
      out.entries.push_back(std::move(entry));
      if (peek() != close) return expected(close == '}' ? "',' or '}'" : "',' or ']'");
      ++pos_;
      out.endComments = std::move(carry);
      return true;
    }
    // Reached when a comment after the opening bracket or after a comma is never closed.
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  std::string error_;
};

}  // namespace

std::optional<Document> parseDocument(std::string_view text, std::string& error) {
  return Reader(text).document(error);
}

}  // namespace sp::assetfmt
