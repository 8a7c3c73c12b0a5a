/*
 * Writes a replay as text with one JSON object per line, and reads it back with checks on its
 * shape and ranges. writeReplay puts the header first, merges checkpoints and inputs by frame, and
 * closes with the end line. readReplay expects that same order and picks the reader for a line by
 * the keys it finds there. The readers return an error text, empty on success; the first error
 * stops the reading and reaches the caller with its line number. A replay is handed over only once
 * the end line has been read.
 */
#include "app/replay/replay_file.h"

#include "platform/engine/asset_json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/packages/reward_time_text.h"

namespace sp::replay {
namespace {

using nlohmann::json;
// Lines are written with their fields in a fixed order, the version first.
using ordered = nlohmann::ordered_json;

// An indent of -1 gives compact output, and JSON escapes line breaks inside strings, so a value
// fills exactly one line. readReplay depends on that, since it splits the file at line breaks.
std::string dumpLine(const ordered& line) {
  // Names come from the game and the device; a byte that is not UTF-8 is written as U+FFFD
  // instead of stopping the recording.
  return line.dump(-1, ' ', false, ordered::error_handler_t::replace);
}

// Wraps a setting in an object whose single key names its type, because a bare JSON number would
// not say whether it was an int or a float. The int 3 becomes {"int":3} and the text "3" becomes
// {"text":"3"}; readStored goes by that key.
ordered storedJson(const StoredValue& value) {
  struct ToJson {
    ordered operator()(int i) const { return {{"int", i}}; }
    ordered operator()(float f) const { return {{"float", static_cast<double>(f)}}; }
    ordered operator()(const std::string& s) const { return {{"text", s}}; }
  };
  return std::visit(ToJson{}, value);
}

// The fields must agree with readHeader, which demands all of them but "about". A missing consent
// answer is written as null, which keeps it apart from an answer that is an empty text.
ordered headerJson(const ReplayHeader& header) {
  ordered store = ordered::object();
  for (const auto& [key, value] : header.store) store[key] = storedJson(value);
  // Dumping "about" and parsing it again turns it into the ordered type. Bytes that are not UTF-8
  // are replaced on the way, because the dump would otherwise throw on them.
  return {
      {"replay", kReplayVersion},
      {"source", header.source},
      {"seed", header.seed},
      {"frameTime", header.frameTime},
      {"offline", header.offline},
      {"ads", header.adFaults},
      {"firstScene", header.firstScene},
      {"clock", formatRewardTime(header.clock)},
      {"store", store},
      {"consent", header.consent ? ordered(*header.consent) : ordered(nullptr)},
      {"about", ordered::parse(header.about.dump(-1, ' ', false, json::error_handler_t::replace))},
  };
}

// Writes only the fields the kind uses. readEvent switches over the same groups, so a kind with
// other fields has to be added in both. A slide on the second visible object with its path gives
// frame, input, path, occurrence 1 and value.
ordered eventJson(const InputEvent& event) {
  ordered line = {{"frame", event.frame}, {"input", kindText(event.kind)}};
  switch (event.kind) {
    case InputKind::PointerDown:
    case InputKind::PointerUp:
      line["button"] = event.button;
      break;
    case InputKind::Touches: {
      ordered touches = ordered::array();
      for (const Touch& t : event.touches)
        touches.push_back({t.id, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y});
      line["touches"] = touches;
      break;
    }
    case InputKind::AdClose:
      break;
    default:
      line[isWidgetKind(event.kind) ? "path" : "name"] = event.name;
      if (isWidgetKind(event.kind) && event.occurrence != 0) line["occurrence"] = event.occurrence;
      break;
  }
  if (event.kind == InputKind::Axis || event.kind == InputKind::EngineAxis ||
      event.kind == InputKind::Slide)
    line["value"] = event.value;
  return line;
}

// Pads with zeros to 16 lower-case digits, so 255 gives 00000000000000ff; readHash refuses other
// lengths and upper-case letters.
std::string hexText(std::uint64_t hash) {
  return fmt::format("{:016x}", hash);
}

// The "checkpoint" key is what tells readReplay that the line is not an input. The hashes follow
// kHashedParts, which readCheckpoint walks too, so a part added to that table is both written and
// demanded, and files without it are then refused.
ordered checkpointJson(const Checkpoint& checkpoint) {
  ordered digest = {{"time", checkpoint.gameTime}, {"scene", checkpoint.scene}};
  for (const HashedPart& part : kHashedParts) digest[part.key] = hexText(checkpoint.*part.member);
  digest["coins"] = checkpoint.coins;
  return {{"frame", checkpoint.frame}, {"checkpoint", digest}};
}

// ---- reading: each reader returns an error text, empty when the value was taken

std::string member(const json& object, const char* name, const json*& out) {
  // Points out into the parsed line instead of copying, so the pointer holds only as long as that
  // line does. On a missing key out stays as it was.
  const auto it = object.find(name);
  if (it == object.end()) return fmt::format("\"{}\" is missing", name);
  out = &*it;
  return {};
}

std::string readText(const json& object, const char* name, std::string& out) {
  const json* value = nullptr;
  if (auto e = member(object, name, value); !e.empty()) return e;
  if (!value->is_string()) return fmt::format("\"{}\" must be a text", name);
  out = value->get<std::string>();
  return {};
}

// A whole number within min..max (max not negative).
bool wholeNumber(const json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
  // The parser holds numbers without a minus sign as unsigned. They are compared with max before
  // the cast, because 18446744073709551615 would otherwise turn into -1 and could pass the range
  // check at the end.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(max)) return false;
    out = static_cast<std::int64_t>(v);
  } else if (value.is_number_integer()) {
    out = value.get<std::int64_t>();
  } else {
    // A number with a fraction or an exponent is held as floating point, so 3.0 is refused
    // although it is whole.
    return false;
  }
  return out >= min && out <= max;
}

std::string readInteger(const json& object, const char* name, std::int64_t min, std::int64_t max,
                        std::int64_t& out) {
  const json* value = nullptr;
  if (auto e = member(object, name, value); !e.empty()) return e;
  if (!wholeNumber(*value, min, max, out))
    return fmt::format("\"{}\" must be a whole number from {} to {}", name, min, max);
  return {};
}

// A number that fits a float (the type axes, sliders and touches hold).
std::string readFloat(const json& value, const std::string& what, float& out) {
  if (!value.is_number()) return fmt::format("{} must be a number", what);
  const double d = value.get<double>();
  // A double can be finite and still too large for a float: 1e39 passes the first test and fails
  // the second. Casting such a value would be undefined.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return fmt::format("{} is out of range", what);
  out = static_cast<float>(d);
  return {};
}

std::string readStored(const json& value, StoredValue& out) {
  // With exactly one key demanded, the first entry is the whole setting and its key alone decides
  // the type.
  if (!value.is_object() || value.size() != 1)
    return "must be {\"int\": N}, {\"float\": N} or {\"text\": S}";
  const auto entry = value.begin();
  const std::string& kind = entry.key();
  const json& v = entry.value();
  if (kind == "int") {
    std::int64_t i = 0;
    if (!wholeNumber(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i))
      return "an int must be a whole number that fits 32 bits";
    out = static_cast<int>(i);
    return {};
  }
  if (kind == "float") {
    float f = 0;
    if (auto e = readFloat(v, "a float", f); !e.empty()) return e;
    out = f;
    return {};
  }
  if (kind == "text") {
    if (!v.is_string()) return "a text must be a text";
    out = v.get<std::string>();
    return {};
  }
  return fmt::format("unknown kind \"{}\"", kind);
}

// Returns at the first bad field, which can leave the header half filled; readReplay then drops
// the whole replay. Keys not looked for here are ignored.
std::string readHeader(const json& line, ReplayHeader& header) {
  std::int64_t version = 0;
  if (!line.contains("replay"))
    return "this is not a replay: its first line has no \"replay\" version";
  if (auto e = readInteger(line, "replay", 0, std::numeric_limits<int>::max(), version); !e.empty())
    return e;
  // The version is settled before the remaining fields are read, so a file in a later format is
  // refused for its version and not for some field that changed.
  if (version < kOldestReplayVersion || version > kReplayVersion)
    return fmt::format("replay version {} cannot be read (this game reads versions {} to {})",
                       version, kOldestReplayVersion, kReplayVersion);
  if (auto e = readText(line, "source", header.source); !e.empty()) return e;
  const json* seed = nullptr;
  if (auto e = member(line, "seed", seed); !e.empty()) return e;
  // The seed may use all 64 bits, which wholeNumber cannot return because its result is signed. A
  // value held as signed passes only when it is not negative.
  if (!seed->is_number_integer() || (!seed->is_number_unsigned() && seed->get<std::int64_t>() < 0))
    return "\"seed\" must be a whole number from 0";
  header.seed = seed->get<std::uint64_t>();
  const json* frameTime = nullptr;
  if (auto e = member(line, "frameTime", frameTime); !e.empty()) return e;
  // The negated comparison would refuse a NaN as well. Both limits themselves are accepted.
  if (!frameTime->is_number() || !(frameTime->get<double>() >= kMinFrameTime) ||
      frameTime->get<double>() > kMaxFrameTime)
    return fmt::format("\"frameTime\" must be a number of seconds from {} to {}", kMinFrameTime,
                       kMaxFrameTime);
  header.frameTime = frameTime->get<double>();
  const json* offline = nullptr;
  if (auto e = member(line, "offline", offline); !e.empty()) return e;
  if (!offline->is_boolean()) return "\"offline\" must be true or false";
  header.offline = offline->get<bool>();
  const json* ads = nullptr;
  if (auto e = member(line, "ads", ads); !e.empty()) return e;
  if (!ads->is_array()) return "\"ads\" must be a list of fault settings";
  header.adFaults.clear();
  // Only the shape is checked here; whether the words make a fault setting is found out when
  // playReplay applies them.
  for (const json& fault : *ads) {
    if (!fault.is_array()) return "each of \"ads\" must be a list of words";
    std::vector<std::string> words;
    for (const json& word : fault) {
      if (!word.is_string()) return "each of \"ads\" must be a list of words";
      words.push_back(word.get<std::string>());
    }
    header.adFaults.push_back(std::move(words));
  }
  if (auto e = readText(line, "firstScene", header.firstScene); !e.empty()) return e;
  std::string clock;
  if (auto e = readText(line, "clock", clock); !e.empty()) return e;
  const auto reading = parseRewardTime(clock);
  if (!reading) return fmt::format("\"clock\" \"{}\" is not a date and time", clock);
  header.clock = *reading;
  const json* store = nullptr;
  if (auto e = member(line, "store", store); !e.empty()) return e;
  if (!store->is_object()) return "\"store\" must be an object of settings";
  header.store.clear();
  for (const auto& [key, value] : store->items()) {
    StoredValue stored;
    if (auto e = readStored(value, stored); !e.empty())
      return fmt::format("stored setting \"{}\": {}", key, e);
    header.store.emplace(key, std::move(stored));
  }
  const json* consent = nullptr;
  if (auto e = member(line, "consent", consent); !e.empty()) return e;
  if (consent->is_string())
    header.consent = consent->get<std::string>();
  else if (!consent->is_null())
    return "\"consent\" must be a text or null";
  // The one optional field: without it the header keeps its empty object.
  if (const auto about = line.find("about"); about != line.end()) header.about = *about;
  return {};
}

std::string readTouches(const json& line, std::vector<Touch>& out) {
  const json* touches = nullptr;
  if (auto e = member(line, "touches", touches); !e.empty()) return e;
  if (!touches->is_array()) return "\"touches\" must be a list";
  for (const json& t : *touches) {
    if (!t.is_array() || t.size() != 5) return "each touch must be [id, x, y, dx, dy]";
    Touch touch;
    std::int64_t id = 0;
    if (!wholeNumber(t[0], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), id))
      return "a touch's id must be a whole number";
    touch.id = static_cast<int>(id);
    // The floats follow the id, so part i comes from element i + 1: i = 2 reads element 3 into
    // deltaPosition.x.
    float* parts[] = {&touch.position.x, &touch.position.y, &touch.deltaPosition.x,
                      &touch.deltaPosition.y};
    for (std::size_t i = 0; i < 4; ++i)
      if (auto e = readFloat(t[i + 1], "a touch's coordinate", *parts[i]); !e.empty()) return e;
    out.push_back(touch);
  }
  return {};
}

// lastFrame is the lowest frame allowed, so inputs fed between the same two frames may share a
// number. After a line at frame 120, an input at 120 passes and one at 119 is refused.
std::string readEvent(const json& line, std::int64_t lastFrame, InputEvent& event) {
  if (auto e = readInteger(line, "frame", lastFrame, kMaxFrames, event.frame); !e.empty())
    return lastFrame > 0 ? e + " (inputs never go back to an earlier frame)" : e;
  std::string kind;
  if (auto e = readText(line, "input", kind); !e.empty()) return e;
  const auto found = kindFromText(kind);
  if (!found) return fmt::format("unknown input \"{}\"", kind);
  event.kind = *found;
  switch (event.kind) {
    case InputKind::PointerDown:
    case InputKind::PointerUp: {
      std::int64_t button = 0;
      if (auto e = readInteger(line, "button", 0, 2, button); !e.empty()) return e;
      event.button = static_cast<int>(button);
      break;
    }
    case InputKind::Touches:
      if (auto e = readTouches(line, event.touches); !e.empty()) return e;
      break;
    case InputKind::AdClose:
      break;
    default:
      if (auto e = readText(line, isWidgetKind(event.kind) ? "path" : "name", event.name);
          !e.empty())
        return e;
      if (isWidgetKind(event.kind) && line.contains("occurrence")) {
        std::int64_t occurrence = 0;
        if (auto e =
                readInteger(line, "occurrence", 0, std::numeric_limits<int>::max(), occurrence);
            !e.empty())
          return e;
        event.occurrence = static_cast<int>(occurrence);
      }
      break;
  }
  // These must stay the same three kinds for which eventJson writes a value; for the others a
  // "value" in the line is ignored.
  if (event.kind == InputKind::Axis || event.kind == InputKind::EngineAxis ||
      event.kind == InputKind::Slide) {
    const json* value = nullptr;
    if (auto e = member(line, "value", value); !e.empty()) return e;
    if (auto e = readFloat(*value, "\"value\"", event.value); !e.empty()) return e;
  }
  return {};
}

std::string readHash(const json& object, const char* name, std::uint64_t& out) {
  std::string hash;
  if (auto e = readText(object, name, hash); !e.empty()) return e;
  // Checking length and digits first leaves stoull nothing to throw on, as 16 hexadecimal digits
  // fit 64 bits exactly. On its own stoull would also take leading spaces or a sign.
  if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
    return fmt::format("\"{}\" must be 16 hexadecimal digits", name);
  out = std::stoull(hash, nullptr, 16);
  return {};
}

// A checkpoint is taken after a frame has run, so never at frame 0.
std::string readCheckpoint(const json& line, std::int64_t lastFrame, Checkpoint& checkpoint) {
  if (auto e = readInteger(line, "frame", std::max<std::int64_t>(lastFrame, 1), kMaxFrames,
                           checkpoint.frame);
      !e.empty())
    return e;
  // readReplay has already found this key; indexing a const object by a missing one is undefined.
  const json& digest = line["checkpoint"];
  if (!digest.is_object()) return "\"checkpoint\" must be an object";
  const json* time = nullptr;
  if (auto e = member(digest, "time", time); !e.empty()) return e;
  if (!time->is_number() || !std::isfinite(time->get<double>()) || time->get<double>() < 0)
    return "\"time\" must be a number of seconds from 0";
  checkpoint.gameTime = time->get<double>();
  if (auto e = readText(digest, "scene", checkpoint.scene); !e.empty()) return e;
  for (const HashedPart& part : kHashedParts)
    if (auto e = readHash(digest, part.key, checkpoint.*part.member); !e.empty()) return e;
  return readInteger(digest, "coins", std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max(), checkpoint.coins);
}

// Inputs fed after the final frame carry the final frame count, so the end may share its frame
// with them: a run of 300 frames can hold inputs at 300 but not at 301.
std::string readEnd(const json& end, std::int64_t lastFrame, Replay& replay) {
  if (!end.is_object()) return "\"end\" must be an object with \"frames\" and \"hash\"";
  if (auto e = readInteger(end, "frames", lastFrame, kMaxFrames, replay.frames); !e.empty())
    return lastFrame > 0 ? e + " (not before the last input)" : e;
  return readHash(end, "hash", replay.hash);
}

}  // namespace

void writeReplay(const Replay& replay, std::ostream& out) {
  out << dumpLine(headerJson(replay.header)) << '\n';
  // In frame order; a checkpoint comes before the inputs fed after the same frame.
  auto checkpoint = replay.checkpoints.begin();
  // One pass over two lists that must already be in frame order. Checkpoints at 60 and 120 with
  // inputs at 30, 60 and 90 come out as input 30, checkpoint 60, input 60, input 90, and
  // checkpoint 120 from the loop below.
  for (const InputEvent& event : replay.events) {
    for (; checkpoint != replay.checkpoints.end() && checkpoint->frame <= event.frame; ++checkpoint)
      out << dumpLine(checkpointJson(*checkpoint)) << '\n';
    out << dumpLine(eventJson(event)) << '\n';
  }
  for (; checkpoint != replay.checkpoints.end(); ++checkpoint)
    out << dumpLine(checkpointJson(*checkpoint)) << '\n';
  out << dumpLine(
             {{"end", {{"frames", replay.frames}, {"hash", fmt::format("{:016x}", replay.hash)}}}})
      << '\n';
}

ReadResult readReplay(std::istream& in) {
  ReadResult result;
  Replay replay;
  bool headerRead = false;
  bool ended = false;
  int number = 0;
  // number is captured by reference, so the error names the line being read at the time of the
  // call. Callers return at once, which is why result may be moved out.
  const auto fail = [&result, &number](const std::string& error) {
    result.error = fmt::format("line {}: {}", number, error);
    return std::move(result);
  };
  for (std::string text; std::getline(in, text);) {
    ++number;
    // Blank lines count in the numbering but are otherwise skipped, even after the end line. The
    // \r covers files whose lines end in CR LF.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (ended) return fail("nothing may follow the end line");
    // With exceptions turned off, bad text gives a discarded value for the checks below.
    const json line = json::parse(text, nullptr, false);
    // A last line without its line end was being written when the file was cut.
    if (line.is_discarded() && in.eof())
      return fail(fmt::format("the file is cut short at line {}, in the middle of it", number));
    // Catches a bad line that does have its line end, and valid JSON of another type, such as a
    // list.
    if (line.is_discarded() || !line.is_object()) return fail("not a JSON object");
    // Copying or printing a value walks it recursively: bound the nesting before anything does.
    if (jsonDeeperThan(line, kMaxJsonDepth))
      return fail(fmt::format("nested more than {} levels deep", kMaxJsonDepth));
    if (!headerRead) {
      if (auto e = readHeader(line, replay.header); !e.empty()) return fail(e);
      headerRead = true;
      continue;
    }
    // The later of the last input and the last checkpoint, or 0 when there is neither. Sharing one
    // bound keeps the two kinds of line in frame order with each other.
    const std::int64_t lastFrame =
        std::max(replay.events.empty() ? 0 : replay.events.back().frame,
                 replay.checkpoints.empty() ? 0 : replay.checkpoints.back().frame);
    if (line.contains("checkpoint")) {
      Checkpoint checkpoint;
      if (auto e = readCheckpoint(line, lastFrame, checkpoint); !e.empty()) return fail(e);
      replay.checkpoints.push_back(std::move(checkpoint));
      continue;
    }
    // A line with neither key is taken for an input, so a stray object fails in readEvent.
    if (const auto end = line.find("end"); end != line.end()) {
      if (auto e = readEnd(*end, lastFrame, replay); !e.empty()) return fail(e);
      ended = true;
      continue;
    }
    InputEvent event;
    if (auto e = readEvent(line, lastFrame, event); !e.empty()) return fail(e);
    replay.events.push_back(std::move(event));
  }
  // A read error ends the loop just as the end of the file does, so it is told apart here before a
  // missing end line is put down to a cut file.
  if (in.bad()) return fail("the file could not be read");
  ++number;
  if (!headerRead) return fail("the file is empty: a replay starts with its header line");
  if (!ended) return fail("the replay stops before its end line (the file is cut short)");
  result.replay = std::move(replay);
  return result;
}

}  // namespace sp::replay
