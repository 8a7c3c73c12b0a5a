/*
 * Cuts script lines into words and reads values and paths from them, without looking anything up
 * in the engine. splitWords leaves quotes and brackets in the words, and the readers rely on that:
 * a leading quote tells the text "true" from the flag true. Readers of a word list take a position
 * and move it past what they used, so calls can follow one another along a line. Errors come back
 * as text, and a Path may be partly filled when one is returned.
 */
#include "app/script/parser.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/script/input_paths.h"

namespace sp::script {
namespace {

constexpr const char* kPathForms =
    "TYPE.FIELD, TYPE#NAME.FIELD, store.KEY, store.saves, object \"NAME\".active, "
    "object \"NAME\" exists, time.scale, time.game, audio.paused, app.openedUrl, clock.utc, "
    "scene, ads.WHAT or input.axis \"NAME\"";

// Reads a quoted text starting at word[i] (the opening quote); i ends past the closing quote.
bool readQuoted(std::string_view word, std::size_t& i, std::string& out) {
  ++i;
  while (i < word.size() && word[i] != '"') {
    // The two escapes are \" and \\. Any other backslash stays in the text, so "a\n" gives three
    // characters: a, the backslash and n.
    if (word[i] == '\\' && i + 1 < word.size() && (word[i + 1] == '"' || word[i + 1] == '\\')) {
      out += word[i + 1];
      i += 2;
    } else {
      out += word[i++];
    }
  }
  if (i >= word.size()) return false;
  ++i;
  return true;
}

// One part of a dotted word, with the separator written before it ('\0' for the first).
struct Piece {
  char before = '\0';
  std::string text;
  // Set when some part of the piece was in quotes; parseMember refuses such a piece as a type
  // name.
  bool quoted = false;
};

// Dots and # inside quotes are plain text: "Level 1.2".active gives the pieces Level 1.2 and
// active. The last piece is pushed after the loop, so success yields at least one piece even for
// an empty word, and callers index the first without checking.
std::string splitPieces(std::string_view word, std::vector<Piece>& out) {
  out.clear();
  Piece current;
  std::size_t i = 0;
  while (i < word.size()) {
    const char c = word[i];
    if (c == '"') {
      if (!readQuoted(word, i, current.text)) return "a quote is not closed";
      current.quoted = true;
    } else if (c == '.' || c == '#') {
      out.push_back(std::move(current));
      current = Piece{c, {}, false};
      ++i;
    } else {
      current.text += c;
      ++i;
    }
  }
  out.push_back(std::move(current));
  return {};
}

// A filter on characters, not a full check: 1-2 passes and is refused later, when from_chars stops
// before its end. Words such as inf and nan, which from_chars accepts for a double, are kept out
// here.
bool isNumberText(std::string_view word) {
  if (word.empty()) return false;
  bool digit = false;
  for (char c : word) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E')
      return false;
  }
  return digit;
}

// Door#"Left 1".open gives the head Door, the object name Left 1 and the single segment open. At
// least one segment is required, so a bare type name is an error.
std::string parseMember(const std::string& word, Path& out) {
  std::vector<Piece> pieces;
  if (auto error = splitPieces(word, pieces); !error.empty()) return error;
  std::size_t i = 0;
  const Piece& head = pieces[i++];
  if (head.text.empty() || head.quoted)
    return fmt::format("{} is not a path ({})", word, kPathForms);
  out.head = head.text;
  if (i < pieces.size() && pieces[i].before == '#') {
    if (pieces[i].text.empty()) return fmt::format("{}: an object name must follow #", word);
    out.objectName = pieces[i++].text;
  }
  for (; i < pieces.size(); ++i) {
    if (pieces[i].before != '.')
      return fmt::format("{}: #NAME may only follow the type name, once", word);
    if (pieces[i].text.empty()) return fmt::format("{}: a name is missing after a dot", word);
    out.segments.push_back(pieces[i].text);
  }
  if (out.segments.empty()) {
    if (out.head == "time") return fmt::format("{}: use time.scale or time.game", word);
    return fmt::format("{} is not a path ({})", word, kPathForms);
  }
  // parsePath has already taken the valid time and audio words whole. What is left under these
  // heads would otherwise be looked up as a component type and give a less helpful message.
  if (out.head == "time" || out.head == "audio")
    return fmt::format("{} is not a path: use time.scale, time.game or audio.paused", word);
  return {};
}

std::string parseObject(const std::vector<std::string>& words, std::size_t& pos, Path& out) {
  if (pos >= words.size()) return "object needs a name and what to read: object \"NAME\".active";
  const std::string& word = words[pos++];
  out.text += " " + word;
  std::vector<Piece> pieces;
  if (auto error = splitPieces(word, pieces); !error.empty()) return error;
  if (pieces[0].text.empty()) return "object needs a name: object \"NAME\".active";
  out.head = pieces[0].text;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (pieces[i].before != '.' || pieces[i].text.empty())
      return fmt::format("{}: expected object \"NAME\".active", out.text);
    out.segments.push_back(pieces[i].text);
  }
  if (out.segments.empty()) {
    // The word exists is taken when the name has no segments. After "NAME".active it stays unread
    // for the caller.
    if (pos < words.size() && words[pos] == "exists") {
      out.kind = Path::Kind::ObjectExists;
      out.text += " exists";
      ++pos;
      return {};
    }
    return fmt::format("{}: say what to read of the object, as in object \"NAME\".active",
                       out.text);
  }
  return {};
}

// .bool and .trigger name an animator parameter in the quoted word that follows them.
std::string parseParameter(const std::vector<std::string>& words, std::size_t& pos, Path& out) {
  if (out.segments.empty() || (out.segments.back() != "bool" && out.segments.back() != "trigger"))
    return {};
  // Without a quoted word the path simply has no parameter and pos stays put, so a field that
  // happens to be named bool or trigger can still be reached.
  if (pos >= words.size() || !words[pos].starts_with('"')) return {};
  std::string name;
  if (auto error = unquote(words[pos], name); !error.empty()) return error;
  if (name.empty()) return fmt::format("{}: the parameter name is empty", out.text);
  out.text += " " + words[pos++];
  out.parameter = std::move(name);
  return {};
}

// [x, y, z] or [x, y]: finite numbers that fit a float.
std::string parseVector(std::string_view word, Value& out) {
  constexpr const char* kForm = "a vector is written [x, y, z]";
  if (!word.ends_with(']')) return fmt::format("{}: {}", word, kForm);
  // The word starts with [ and ends with ], so it has at least two characters and size() - 2
  // cannot wrap.
  std::string_view inside = word.substr(1, word.size() - 2);
  std::vector<float> numbers;
  while (true) {
    const auto comma = inside.find(',');
    // With no comma left, npos makes substr take the whole rest, which is the last number. An
    // empty piece, as in [1,,2], is refused by parseValue.
    std::string_view piece = inside.substr(0, comma);
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
      piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    Value number;
    double d = 0;
    if (!parseValue(piece, number).empty() || !number.toNumber(d))
      return fmt::format("{}: \"{}\" is not a number ({})", word, piece, kForm);
    // Must come before the cast, because converting a double outside the range of float is
    // undefined. 1e39 is a valid double and stops here.
    if (std::abs(d) > std::numeric_limits<float>::max())
      return fmt::format("{}: {} is too large", word, piece);
    numbers.push_back(static_cast<float>(d));
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  if (numbers.size() != 2 && numbers.size() != 3)
    return fmt::format("{}: {} (two or three numbers)", word, kForm);
  out = Value(glm::vec3(numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : 0.0f));
  return {};
}

}  // namespace

// The line set A#"x y".pos [1, 2] gives three words: set, A#"x y".pos and [1, 2]. Brackets do not
// nest; the first ] outside quotes closes them.
std::string splitWords(std::string_view line, std::vector<std::string>& out) {
  out.clear();
  std::string current;
  bool inWord = false;
  bool inQuote = false;
  bool inBracket = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuote) {
      current += c;
      // An escaped character is copied along with its backslash, so \" does not end the quote.
      // readQuoted removes the backslash later.
      if (c == '\\' && i + 1 < line.size()) {
        current += line[++i];
      } else if (c == '"') {
        inQuote = false;
      }
    } else if ((c == ' ' || c == '\t') && !inBracket) {
      // Runs of spaces give no empty words, while "" counts as a word because its quotes are kept.
      if (inWord) out.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is cleared before the next word.
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
      if (c == '"') inQuote = true;
      if (c == '[') inBracket = true;
      if (c == ']') inBracket = false;
    }
  }
  if (inQuote) return "a quote is not closed";
  if (inBracket) return "a bracket is not closed";
  if (inWord) out.push_back(std::move(current));
  return {};
}

std::string unquote(std::string_view word, std::string& out) {
  out.clear();
  if (word.empty() || word.front() != '"') {
    out = std::string(word);
    return {};
  }
  std::size_t i = 0;
  if (!readQuoted(word, i, out)) return "a quote is not closed";
  // For "a"b the position after the closing quote is 3 and the word has 4 characters, so it is
  // refused.
  if (i != word.size()) return fmt::format("{}: unexpected text after the closing quote", word);
  return {};
}

std::string parseValue(std::string_view word, Value& out) {
  // Quotes are tested first so that "12" and "true" stay texts.
  if (!word.empty() && word.front() == '"') {
    std::string text;
    if (auto error = unquote(word, text); !error.empty()) return error;
    out = Value(std::move(text));
    return {};
  }
  if (word.starts_with('[')) return parseVector(word, out);
  if (word == "true" || word == "false") {
    out = Value(word == "true");
    return {};
  }
  if (isNumberText(word)) {
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    const char* first = word.data() + (word.front() == '+' ? 1 : 0);
    const char* last = word.data() + word.size();
    // The spelling decides the type: 3 becomes a 64-bit integer, 3.0 and 3e2 become doubles.
    if (word.find_first_of(".eE") == std::string_view::npos) {
      std::int64_t integer = 0;
      auto [end, ec] = std::from_chars(first, last, integer);
      if (ec == std::errc::result_out_of_range) return fmt::format("{} is too large", word);
      // from_chars also succeeds on a valid beginning, so the end has to match as well.
      if (ec == std::errc() && end == last) {
        out = Value(integer);
        return {};
      }
    } else {
      double decimal = 0;
      auto [end, ec] = std::from_chars(first, last, decimal);
      if (ec == std::errc() && end == last && std::isfinite(decimal)) {
        out = Value(decimal);
        return {};
      }
      if (ec == std::errc::result_out_of_range) return fmt::format("{} is too large", word);
    }
  }
  return fmt::format("{} is not a value (a number, true, false or \"text\")", word);
}

// A leading dot is refused, which covers . and .. too, and so is a slash of either kind. This
// looks at the text alone, not at whether the scene exists.
bool isSceneName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos;
}

// Fixed words and prefixes are tried before the general TYPE.FIELD form, so they win over a
// component type of the same name.
std::string parsePath(const std::vector<std::string>& words, std::size_t& pos, Path& out) {
  out = Path{};
  if (pos >= words.size()) return fmt::format("a path is missing ({})", kPathForms);
  const std::string& word = words[pos++];
  out.text = word;
  if (word == "object") {
    out.kind = Path::Kind::Object;
    if (auto error = parseObject(words, pos, out); !error.empty()) return error;
    return parseParameter(words, pos, out);
  }
  // Has to precede the store. prefix, which would read it as the key saves. That key can still be
  // written store."saves".
  if (word == "store.saves") {
    out.kind = Path::Kind::StoreSaves;
    return {};
  }
  if (word == "app.openedUrl") {
    out.kind = Path::Kind::OpenedUrl;
    return {};
  }
  if (word.starts_with("app.")) return fmt::format("{} is not a path: use app.openedUrl", word);
  if (word.starts_with("store.")) {
    // Everything after store. is one key, dots included: store.level.2 has the key level.2. Quotes
    // allow a key with spaces.
    if (auto error = unquote(std::string_view(word).substr(6), out.head); !error.empty())
      return error;
    if (out.head.empty()) return "store needs a key: store.KEY";
    out.kind = Path::Kind::Store;
    if (pos < words.size() && words[pos] == "exists") {
      out.kind = Path::Kind::StoreExists;
      out.text += " exists";
      ++pos;
    }
    return {};
  }
  if (word.starts_with("ads.")) {
    out.kind = Path::Kind::Ads;
    // The rest stays in one piece, unsplit, and resolvePlace hands it to resolveAdPlace as it is.
    out.head = word.substr(4);
    return {};
  }
  if (word == "time.scale") {
    out.kind = Path::Kind::TimeScale;
    return {};
  }
  if (word == "time.game") {
    out.kind = Path::Kind::TimeGame;
    return {};
  }
  if (word == "audio.paused") {
    out.kind = Path::Kind::AudioPaused;
    return {};
  }
  if (word == "clock.utc") {
    out.kind = Path::Kind::ClockUtc;
    return {};
  }
  if (word == "scene") {
    out.kind = Path::Kind::Scene;
    return {};
  }
  // A true result ends the parsing here, with an empty error on success or a message on failure;
  // false lets the word go on as a TYPE path.
  if (std::string error; parseInputPath(words, pos, out, error)) return error;
  out.kind = Path::Kind::Member;
  if (auto error = parseMember(word, out); !error.empty()) return error;
  return parseParameter(words, pos, out);
}

}  // namespace sp::script
