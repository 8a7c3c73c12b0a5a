/*
 * Checks the coin balance and the keys written on a first run, using the fixture engine's own
 * store. Where it matters whether a value has reached the disk, a second KeyValueStore is opened
 * on the same data folder, which sees what was persisted and not what the first store merely holds
 * in memory.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/store/key_value_store.h"
#include "state/game_constants.h"
#include "state/stored_settings.h"
#include "tests/platform/engine_fixture.h"

namespace sp {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(SaturatingAdd, HoldsAtTheEndsOfTheRange) {
  struct Case {
    int a, b, sum;
  };
  // Sums past either end stay at that end: kMax - 5 plus 10 would be 5 too large and gives kMax.
  // Operands of opposite sign cannot overflow, so kMax + kMin is plainly -1.
  for (const Case& c :
       {Case{500, 250, 750}, Case{3000, -3000, 0}, Case{kMax, 1, kMax}, Case{kMax - 5, 10, kMax},
        Case{kMax, kMax, kMax}, Case{kMin, -1, kMin}, Case{kMax, kMin, -1}}) {
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
  }
}

class StoredSettingsTest : public test::EngineTest {
 protected:
  KeyValueStore& store() { return engine().store(); }
};

TEST_F(StoredSettingsTest, AddCoinsSavesAndSaturatesAtTheLargestBalance) {
  EXPECT_EQ(addCoins(store(), 500), 500);
  EXPECT_EQ(addCoins(store(), 500), 1000);
  ASSERT_TRUE(store().flush());  // saved at once: nothing is left to save
  EXPECT_EQ(KeyValueStore(dataDir_).getInt("currency"), 1000);

  store().setInt("currency", kMax - 100);
  EXPECT_EQ(addCoins(store(), 500), kMax);
  EXPECT_EQ(addCoins(store(), 1), kMax);
  // The 400 coins cut off by the first clamp are gone, so spending 3000 counts down from kMax, not
  // from the unclamped sum.
  EXPECT_EQ(addCoins(store(), -3000), kMax - 3000);
  ASSERT_TRUE(store().flush());
  EXPECT_EQ(KeyValueStore(dataDir_).getInt("currency"), kMax - 3000);
}

TEST_F(StoredSettingsTest, FirstRunCreatesLevelsAndCoinsWithoutSaving) {
  // What readers see before anything is written.
  for (const std::string* key :
       {&GameConstants::currency, &GameConstants::cutScene, &GameConstants::rateUs,
        &GameConstants::car2, &GameConstants::car3})
    EXPECT_EQ(store().getInt(*key), 0) << *key;
  EXPECT_EQ(store().getInt(GameConstants::unlockedLevels, 1), 1);
  EXPECT_EQ(coins(store()), 0);

  const FirstRunKeys first = createFirstRunKeys(store());
  EXPECT_TRUE(first.levelsCreated);
  EXPECT_TRUE(first.currencyCreated);
  // The default of -1 differs from the expected value, so a pass proves that the key exists.
  EXPECT_EQ(store().getInt("unlockedLevels", -1), 1);
  EXPECT_EQ(store().getInt("currency", -1), 0);
  EXPECT_FALSE(KeyValueStore(dataDir_).hasKey("unlockedLevels"));  // persisted at the next save

  store().setInt("unlockedLevels", 4);
  store().setInt("currency", 900);
  const FirstRunKeys again = createFirstRunKeys(store());
  EXPECT_FALSE(again.levelsCreated);
  EXPECT_FALSE(again.currencyCreated);
  EXPECT_EQ(store().getInt("unlockedLevels"), 4);
  EXPECT_EQ(coins(store()), 900);
}

}  // namespace
}  // namespace sp
