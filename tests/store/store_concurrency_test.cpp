#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/store/key_value_store.h"
#include "store/store_test_support.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

enum ChildStatus { kSaved = 0, kInUse = 3, kBroken = 4 };

// One game: opens the folder's store, writes its own key and earns 100 coins on what it loaded,
// holds the store a moment (as a game does between saves) and saves.
[[noreturn]] void playOneGame(const fs::path& folder, int number) {
  setLogEcho(false);
  int status = kBroken;
  {
    KeyValueStore store(folder);
    if (store.inUseElsewhere()) {
      status = kInUse;
    } else {
      store.setInt("game" + std::to_string(number), number);
      store.setInt("currency", store.getInt("currency") + 100);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (store.save()) status = kSaved;
    }
  }
  _exit(status);
}

// Games started together on one new folder: each either saves and keeps what it saved, or is
// told that another game holds the folder; nothing is set aside as unreadable.
TEST(StoreConcurrencyTest, GamesStartedTogetherOnOneFolderLoseNothing) {
  constexpr int kRounds = 20;
  constexpr int kGames = 4;
  int saved = 0, refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "data";
    std::vector<pid_t> children;
    for (int game = 0; game < kGames; ++game) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) playOneGame(folder, game);
      children.push_back(pid);
    }
    int savedThisRound = 0;
    std::vector<int> outcome;
    for (const pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      outcome.push_back(WEXITSTATUS(status));
    }
    setLogEcho(false);
    KeyValueStore after(folder);
    for (int game = 0; game < kGames; ++game) {
      SCOPED_TRACE("round " + std::to_string(round) + ", game " + std::to_string(game));
      ASSERT_TRUE(outcome[game] == kSaved || outcome[game] == kInUse) << outcome[game];
      if (outcome[game] == kSaved) {
        ++saved;
        ++savedThisRound;
        EXPECT_EQ(after.getInt("game" + std::to_string(game), -1), game);
      } else {
        ++refused;
      }
    }
    EXPECT_EQ(after.getInt("currency"), 100 * savedThisRound) << "coins earned were lost";
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
          << entry.path();
  }
  EXPECT_GT(saved, 0);
  RecordProperty("saved", saved);
  RecordProperty("refused", refused);
}

}  // namespace
}  // namespace sp
