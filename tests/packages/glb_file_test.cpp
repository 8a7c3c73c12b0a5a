/*
 * Builds small binary glTF files byte by byte, writes them to a temporary path and reads them back
 * with readGlbContents. A good file must yield its node and clip names; a broken one must yield
 * nothing and an error text that names the reason. The builders can give a wrong chunk type or a
 * false length, so a case can break one thing and keep the rest well formed.
 */
#include "platform/packages/glb_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace sp::test {
namespace {

// Writes the low byte first, as glTF stores its words: 2 becomes 02 00 00 00.
void putWord(std::string& out, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((word >> (8 * i)) & 0xFF);
}

// A binary glTF file: the 12-byte header, then one JSON chunk padded with spaces.
std::string glb(std::string json, std::uint32_t chunkType = 0x4E4F534A) {
  while (json.size() % 4) json += ' ';
  std::string out;
  putWord(out, 0x46546C67);
  putWord(out, 2);
  // Counts the padding, so the JSON must be padded before this. A text of 13 characters grows to
  // 16 and gives a file length of 36.
  putWord(out, static_cast<std::uint32_t>(12 + 8 + json.size()));
  putWord(out, static_cast<std::uint32_t>(json.size()));
  putWord(out, chunkType);
  return out + json;
}

// The header and chunk header alone, claiming a JSON chunk of `bytes` that the file lacks.
std::string claimedChunk(std::uint32_t bytes) {
  std::string out;
  putWord(out, 0x46546C67);
  putWord(out, 2);
  putWord(out, 12 + 8 + bytes);
  putWord(out, bytes);
  putWord(out, 0x4E4F534A);
  return out;
}

// The process id in the file name keeps test processes running side by side from overwriting one
// another's file.
class GlbFileTest : public ::testing::Test {
 protected:
  GlbFileTest()
      : file_(std::filesystem::temp_directory_path() /
              ("sp-glb-test-" + std::to_string(::getpid()) + ".glb")) {}
  ~GlbFileTest() override { std::filesystem::remove(file_); }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before a test reads it.
  void write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }

  std::filesystem::path file_;
};

TEST_F(GlbFileTest, ReadsNodeAndClipNamesFromTheJsonChunk) {
  write(glb(R"({"asset": {"version": "2.0"},
    "nodes": [{"name": "Hips"}, {"mesh": 0}, {"name": "Muzzle"}],
    "animations": [{"name": "Idle"}, {"name": "Death"}]})"));
  std::string error;
  const auto contents = readGlbContents(file_, error);
  ASSERT_TRUE(contents) << error;
  // The middle node has no name and is left out, so positions in this list are not glTF node
  // indices.
  EXPECT_EQ(contents->nodes, (std::vector<std::string>{"Hips", "Muzzle"}));
  EXPECT_TRUE(contents->hasClip("Death"));
  EXPECT_FALSE(contents->hasClip("Gallop"));
  EXPECT_TRUE(contents->hasNode("Muzzle"));
}

TEST_F(GlbFileTest, BrokenFilesAreRefusedWithTheirReason) {
  // Cut short by four bytes below, it keeps 12 of the 16 JSON bytes its chunk header promises.
  const std::string good = glb(R"({"nodes": []})");
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"", "not a binary glTF"},
      {"{\"nodes\": []}  plain glTF text, not binary....", "not a binary glTF"},
      {glb(R"({"nodes": []})", 0x004E4942), "not a JSON chunk"},
      {good.substr(0, good.size() - 4), "ends inside its JSON chunk"},
      // A 20-byte file whose header claims a JSON chunk of 3 GB: refused before it is allocated.
      {claimedChunk(0xBC000000u), "ends inside its JSON chunk"},
      {glb("{\"nodes\": [}"), "does not parse"},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    std::string error;
    EXPECT_FALSE(readGlbContents(file_, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The fixture's destructor removes the path again, which does no harm: removing a missing file
  // is not an error.
  std::filesystem::remove(file_);
  std::string error;
  EXPECT_FALSE(readGlbContents(file_, error));
  EXPECT_NE(error.find("no such model file"), std::string::npos) << error;
}

}  // namespace
}  // namespace sp::test
