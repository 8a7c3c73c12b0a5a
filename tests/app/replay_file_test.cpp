/*
 * Checks the text form of a replay in both directions, in memory and without touching the disk.
 * One test fills a Replay with awkward values, writes it, reads the text back and compares the
 * parts it set. The other feeds the reader a table of damaged texts and expects each to yield no
 * replay and an error that opens with the line at fault. Those texts are spliced together from one
 * good header, one good checkpoint and one good end line, so that a case differs from a valid file
 * only where it means to.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/replay/replay_file.h"
#include "platform/packages/reward_time_text.h"

namespace sp::replay {
namespace {

// A complete version 1 header on a single line, without its newline, so the cases below add "\n"
// themselves. None of its string values holds a comma or bracket, which the value scan in `with`
// relies on.
const char* const kHeader =
    R"({"replay":1,"source":"headless","seed":7,"frameTime":0.016666666666666666,)"
    R"("offline":false,"ads":[],"firstScene":"Boot","clock":"2026-03-01T10:00:00Z",)"
    R"("store":{},"consent":null})";

ReadResult readText(const std::string& text) {
  std::istringstream in(text);
  return readReplay(in);
}

// Fields not passed here keep their InputEvent defaults; occurrence, button and touches are set by
// the test on the events that need them.
InputEvent event(std::int64_t frame, InputKind kind, std::string name, float value = 0) {
  InputEvent e;
  e.frame = frame;
  e.kind = kind;
  e.name = std::move(name);
  e.value = value;
  return e;
}

TEST(ReplayFile, EveryInputAndTheHeaderReadBackAsWritten) {
  Replay replay;
  replay.header.source = "campaign";
  // The largest unsigned 64-bit value: it would not survive a trip through a signed integer or a
  // double.
  replay.header.seed = 18446744073709551615ull;
  replay.header.frameTime = 1.0 / 30.0;
  replay.header.offline = true;
  // The second fault leaves its third part out, so a fault with only two parts given has to read
  // back equal too.
  replay.header.adFaults = {{"primary", "init-fail", "always"}, {"video", "skip"}};
  replay.header.clock = *parseRewardTime("2026-12-24T09:30:00.1234567Z");
  // One setting of each kind, int, float and string, since the kind has to come back along with
  // the value. The string holds a quote and a non-ASCII letter to exercise escaping.
  replay.header.store = {{"currency", 1500}, {"volume", 0.1f}, {"lastClaim", std::string("é\"x")}};
  replay.header.consent = "{\"status\":\"OBTAINED\"}\n";
  replay.header.about = {{"missions", "1-2"}};
  replay.events = {
      event(0, InputKind::Axis, "Horizontal", 0.1f),
      event(0, InputKind::Press, "RT"),
      event(3, InputKind::Release, "RT"),
      event(3, InputKind::KeyDown, "escape"),
      event(4, InputKind::KeyUp, "escape"),
      event(4, InputKind::KeyTap, "left"),
      event(5, InputKind::EngineAxis, "Mouse X", -3.25f),
      event(6, InputKind::Click, "Canvas/Menu/PlayButton"),
      event(6, InputKind::Hold, "Canvas/Lift"),
      event(7, InputKind::LetGo, "Canvas/Lift"),
      event(8, InputKind::Slide, "Canvas/Lever", 0.3f),
      event(8, InputKind::AdClose, ""),
  };
  // Index 7 is the Click on "Canvas/Menu/PlayButton"; an event inserted earlier in the list would
  // shift it.
  replay.events[7].occurrence = 2;
  InputEvent pointer = event(9, InputKind::PointerDown, "");
  pointer.button = 1;
  // push_back stores a copy, so the same variable can be turned into the matching PointerUp, still
  // with button 1 and frame 9.
  replay.events.push_back(pointer);
  pointer.kind = InputKind::PointerUp;
  replay.events.push_back(pointer);
  InputEvent touches = event(10, InputKind::Touches, "");
  touches.touches = {{1, {10.5f, 20}, {0.25f, -1}}, {2, {300, 400}, {0, 0}}};
  replay.events.push_back(touches);
  // Must not be below the last frame used above, here the checkpoint at 11, or the reader refuses
  // the end line.
  replay.frames = 12;
  // The leading zero matters: hashes are read as exactly 16 hexadecimal digits, so the writer has
  // to pad.
  replay.hash = 0x0123456789abcdefull;
  // One taken after the frame that inputs were fed after as well, one after the last input.
  replay.checkpoints = {{6, 0.1, "GamePlay", 1, 2, 3, 4, 0xffffffffffffffffull, 1500},
                        {11, 1.0 / 3.0, "MainMenu\"", 5, 6, 7, 8, 9, -1}};

  std::ostringstream out;
  writeReplay(replay, out);
  const ReadResult read = readText(out.str());
  // Stops the test here on a refusal, because the next line dereferences the result.
  ASSERT_TRUE(read.replay) << read.error << "\n" << out.str();
  const Replay& back = *read.replay;
  EXPECT_EQ(back.header.source, "campaign");
  EXPECT_EQ(back.header.seed, replay.header.seed);
  // Compared exactly: 1/30 has no finite binary form, so the text must carry enough digits to give
  // back the same double.
  EXPECT_EQ(back.header.frameTime, replay.header.frameTime);
  EXPECT_TRUE(back.header.offline);
  EXPECT_EQ(back.header.adFaults, replay.header.adFaults);
  EXPECT_EQ(back.header.clock, replay.header.clock);
  EXPECT_EQ(back.header.store, replay.header.store);
  EXPECT_EQ(back.header.consent, replay.header.consent);
  EXPECT_EQ(back.header.about, replay.header.about);
  // Equal sizes are required before the loop indexes both lists with the same i; the touches below
  // are guarded likewise.
  ASSERT_EQ(back.events.size(), replay.events.size());
  for (std::size_t i = 0; i < back.events.size(); ++i) {
    const InputEvent& a = replay.events[i];
    const InputEvent& b = back.events[i];
    EXPECT_EQ(a.frame, b.frame) << i;
    EXPECT_EQ(a.kind, b.kind) << i;
    EXPECT_EQ(a.name, b.name) << i;
    EXPECT_EQ(a.value, b.value) << i;  // exactly: a replay must feed the very same numbers
    EXPECT_EQ(a.button, b.button) << i;
    EXPECT_EQ(a.occurrence, b.occurrence) << i;
    ASSERT_EQ(a.touches.size(), b.touches.size()) << i;
    for (std::size_t t = 0; t < a.touches.size(); ++t) {
      EXPECT_EQ(a.touches[t].id, b.touches[t].id);
      EXPECT_EQ(a.touches[t].position, b.touches[t].position);
      EXPECT_EQ(a.touches[t].deltaPosition, b.touches[t].deltaPosition);
    }
  }
  EXPECT_EQ(back.frames, 12);
  EXPECT_EQ(back.hash, replay.hash);
  EXPECT_EQ(back.checkpoints, replay.checkpoints);
  // Checkpoints come in frame order, before the inputs fed after the same frame.
  const std::string text = out.str();
  // Frame 6 has a checkpoint and two inputs, a click and a hold. find gives the first input line,
  // so the checkpoint must precede both.
  EXPECT_LT(text.find(R"({"frame":6,"checkpoint")"), text.find(R"({"frame":6,"input")"));
  EXPECT_LT(text.find(R"({"frame":10,"input")"), text.find(R"({"frame":11,"checkpoint")"));
}

// `error` is only the start of the expected message, so the reader may go on to say more.
struct BadFile {
  std::string text;
  std::string error;
};

TEST(ReplayFile, ABadOrCutFileIsRefusedNamingTheLine) {
  const std::string h = kHeader;
  const std::string end = R"({"end":{"frames":10,"hash":"00000000000000ff"}})";
  // Returns the header with the value of one top-level key swapped; the key must be present. For
  // "replay" the key starts at 1, so the value starts at 1 + 6 + 3 = 10, past two quotes and a
  // colon, and ends before the comma at 11. Depth counting steps over commas inside a nested
  // value.
  const auto with = [&h](const std::string& key, const std::string& value) {
    std::string header = h;
    const std::size_t at = header.find("\"" + key + "\":");
    const std::size_t from = at + key.size() + 3;
    std::size_t to = from;
    for (int depth = 0; to < header.size(); ++to) {
      const char c = header[to];
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') {
        // A closing bracket at depth 0 belongs to the header itself. This ends the scan for
        // "consent", the last key, which no comma follows.
        if (depth == 0) break;
        --depth;
      }
      if (c == ',' && depth == 0) break;
    }
    return header.replace(from, to - from, value);
  };
  const std::string checkpoint =
      R"({"frame":2,"checkpoint":{"time":0.5,"scene":"GamePlay","rider":"0000000000000001",)"
      R"("riderHealth":"0000000000000002","soldiers":"0000000000000003",)"
      R"("soldierHealth":"0000000000000004","mission":"0000000000000005","coins":10}})";
  // The checkpoint above taken after another frame, or with one part of it replaced.
  const auto atFrame = [&checkpoint](int frame) {
    // Offset 9 is the single digit after {"frame": and a longer number such as 11 simply lengthens
    // the copy.
    return std::string(checkpoint).replace(9, 1, std::to_string(frame));
  };
  const auto part = [&checkpoint](const std::string& from, const std::string& to) {
    // `from` must occur in the checkpoint word for word, since replace throws when handed the npos
    // of a failed find.
    return std::string(checkpoint).replace(checkpoint.find(from), from.size(), to);
  };
  // Similar cases differ on purpose. A broken last line with no newline counts as a cut file,
  // while the same text followed by a newline is merely not JSON. Inputs may start at frame 0 but
  // checkpoints at 1, and neither may go back behind the line before. The int 4294967296 is 2^32,
  // too large for 32 bits.
  const std::vector<BadFile> cases = {
      {"", "line 1: the file is empty"},
      {"\n\n", "line 3: the file is empty"},
      {"hello\n", "line 1: not a JSON object"},
      {"[1,2]\n", "line 1: not a JSON object"},
      {R"({"source":"headless"})", "line 1: this is not a replay"},
      {with("replay", "3") + "\n" + end, "line 1: replay version 3 cannot be read"},
      {with("seed", "-1") + "\n" + end, "line 1: \"seed\" must be a whole number"},
      {with("frameTime", "0") + "\n" + end, "line 1: \"frameTime\" must be"},
      {with("offline", "\"no\"") + "\n" + end, "line 1: \"offline\" must be true or false"},
      {with("ads", "[[\"primary\",3]]") + "\n" + end, "line 1: each of \"ads\""},
      {with("clock", "\"yesterday\"") + "\n" + end, "line 1: \"clock\" \"yesterday\""},
      {with("store", R"({"currency":{"int":4294967296}})") + "\n" + end,
       "line 1: stored setting \"currency\": an int must be"},
      {with("store", R"({"currency":5})") + "\n" + end, "line 1: stored setting \"currency\""},
      {with("consent", "3") + "\n" + end, "line 1: \"consent\" must be"},
      {"{\"about\":" + std::string(200000, '[') + std::string(200000, ']') + "," + h.substr(1) +
           "\n" + end,
       "line 1: nested more than 256 levels deep"},
      {h + "\n", "line 2: the replay stops before its end line"},
      {h + "\n" + R"({"frame":1,"input":"press","name":"RT"})" + "\n",
       "line 3: the replay stops before its end line"},
      {h + "\n" + R"({"frame":1,"input":"press","na)",
       "line 2: the file is cut short at line 2, in the middle of it"},
      {h + "\n" + R"({"frame":1,"input":"press","na)" + "\n" + end, "line 2: not a JSON object"},
      {h + "\n" + R"({"frame":1,"input":"jump","name":"RT"})" + "\n" + end,
       "line 2: unknown input \"jump\""},
      {h + "\n" + R"({"input":"press","name":"RT"})" + "\n" + end, "line 2: \"frame\" is missing"},
      {h + "\n" + R"({"frame":-1,"input":"press","name":"RT"})" + "\n" + end,
       "line 2: \"frame\" must be a whole number from 0"},
      {h + "\n" + R"({"frame":5,"input":"press","name":"RT"})" + "\n" +
           R"({"frame":4,"input":"release","name":"RT"})" + "\n" + end,
       "line 3: \"frame\" must be a whole number from 5"},
      {h + "\n" + R"({"frame":1,"input":"axis","name":"Vertical"})" + "\n" + end,
       "line 2: \"value\" is missing"},
      {h + "\n" + R"({"frame":1,"input":"axis","name":"Vertical","value":1e300})" + "\n" + end,
       "line 2: \"value\" is out of range"},
      {h + "\n" + R"({"frame":1,"input":"click","name":"PlayButton"})" + "\n" + end,
       "line 2: \"path\" is missing"},
      {h + "\n" + R"({"frame":1,"input":"pointer-down","button":3})" + "\n" + end,
       "line 2: \"button\" must be a whole number from 0 to 2"},
      {h + "\n" + R"({"frame":1,"input":"touches","touches":[[1,2,3]]})" + "\n" + end,
       "line 2: each touch must be"},
      {h + "\n" + R"({"frame":12,"input":"press","name":"RT"})" + "\n" + end,
       "line 3: \"frames\" must be a whole number from 12"},
      {h + "\n" + R"({"end":{"frames":10,"hash":"xyz"}})", "line 2: \"hash\" must be 16"},
      {h + "\n" + R"({"end":[]})", "line 2: \"end\" must be an object"},
      {h + "\n" + end + "\n" + R"({"frame":1,"input":"press","name":"RT"})",
       "line 3: nothing may follow the end line"},
      {h + "\n" + atFrame(0) + "\n" + end, "line 2: \"frame\" must be a whole number from 1"},
      {h + "\n" + R"({"frame":5,"input":"press","name":"RT"})" + "\n" + atFrame(4) + "\n" + end,
       "line 3: \"frame\" must be a whole number from 5"},
      {h + "\n" + atFrame(11) + "\n" + end, "line 3: \"frames\" must be a whole number from 11"},
      {h + "\n" + R"({"frame":2,"checkpoint":[]})" + "\n" + end,
       "line 2: \"checkpoint\" must be an object"},
      {h + "\n" + part("\"time\":0.5", "\"time\":-1") + "\n" + end,
       "line 2: \"time\" must be a number of seconds from 0"},
      {h + "\n" + part("\"rider\":\"0000000000000001\"", "\"rider\":\"1\"") + "\n" + end,
       "line 2: \"rider\" must be 16 hexadecimal digits"},
      {h + "\n" + part(",\"mission\":\"0000000000000005\"", "") + "\n" + end,
       "line 2: \"mission\" is missing"},
      {h + "\n" + part("\"coins\":10", "\"coins\":1e3") + "\n" + end,
       "line 2: \"coins\" must be a whole number"},
  };
  for (const BadFile& c : cases) {
    const ReadResult read = readText(c.text);
    EXPECT_FALSE(read.replay) << c.text;
    // Position 0 means the message begins with the expected text, line number included. These are
    // EXPECTs, so one failing case does not hide the rest.
    EXPECT_EQ(read.error.find(c.error), 0u) << c.text << "\n  gave: " << read.error;
  }
  // The unaltered header and end line do form a valid replay, even with no inputs, so the refusals
  // above come from what each case changed. Blank lines after the end line do not count as
  // something following it.
  EXPECT_TRUE(readText(h + "\n\n" + end + "\n\n").replay) << "blank lines are passed over";
}

}  // namespace
}  // namespace sp::replay
