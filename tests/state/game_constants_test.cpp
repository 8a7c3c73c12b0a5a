/*
 * Pins the fields of GameConstants as the Registry lists them: name, kind, order and starting
 * value. The table in initialValues() is the reference, and expectInitialValues() walks it in step
 * with the registered fields by index. A field that is added, removed or moved therefore needs the
 * same change at the same place in the table. The reset test also uses the table, to derive a
 * different value for each field before restoring them all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/registry.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// One row of the table. The type held in value has to suit kind, because changed() picks its
// branch from the held type.
struct Initial {
  const char* name;
  const char* kind;
  Value value;
};

// Every field in declaration order with the value a new process starts with.
const std::vector<Initial>& initialValues() {
  // Built on the first call and kept, so the returned reference stays valid. Several text fields
  // hold their own name because that text serves as a store key: the stored settings tests read
  // the balance under GameConstants::currency. The 0.0 of throttle is a double on purpose, unlike
  // the whole-number zeros.
  static const std::vector<Initial> table = {
      {"activeLevel", "int", 1},
      {"activeMode", "int", 1},
      {"activeScene", "int", 1},
      {"activeReward", "int", 1},
      {"rateUsCount", "int", 0},
      {"toggleAdCheck", "int", 1},
      {"hitCount", "int", 0},
      {"privacyCount", "int", 0},
      {"activeCharacter", "int", 1},
      {"unlockedLevels", "text", "unlockedLevels"},
      {"privacy", "text", "privacy"},
      {"rateUs", "text", "rateUs"},
      {"car1", "text", "car1"},
      {"car2", "text", "car2"},
      {"car3", "text", "car3"},
      {"car4", "text", "car4"},
      {"shootCannon", "bool", false},
      {"restoreShoot", "bool", false},
      {"currency", "text", "currency"},
      {"cutScene", "text", "cutScene"},
      {"lastCharacterSelected", "text", "lastCharacterSelected"},
      {"startCheck", "text", "startCheck"},
      {"packageName", "text", "com.example.saddlepatrol"},
      {"moreAppsLink", "text", "https://store.example.com/developer?id=Example+Studio"},
      {"rateUsLink", "text", "https://store.example.com/details?id=com.example.saddlepatrol"},
      {"isLevelComplete", "bool", false},
      {"isLevelFail", "bool", false},
      {"enemyDeadCount", "int", 0},
      {"isAlert", "bool", false},
      {"policyPanelOn", "bool", false},
      {"firstObjectiveCleared", "bool", false},
      {"secondObjectiveCleared", "bool", false},
      {"thirdObjectiveCleared", "bool", false},
      {"fourthObjectiveCleared", "bool", false},
      {"pauseCheck", "bool", false},
      {"controllerPauseCheck", "bool", false},
      {"enemyDeadCheck", "bool", false},
      {"lastEnemyCheck", "bool", false},
      {"entryCheck", "bool", false},
      {"throttle", "float", 0.0},
      {"drillerCheck", "bool", false},
      {"snowCheck", "bool", false},
      {"basketCheck", "bool", false},
      {"checkGT", "bool", false},
      {"levelEnd", "bool", false},
      {"soundCheck", "bool", false},
      {"isFriendDied", "bool", false},
      {"autofireCheck", "bool", false},
      {"isHeadshot", "bool", false},
      {"oneTimeAdCheck", "bool", false},
      {"firstTimeCheck", "bool", false},
  };
  return table;
}

const TypeDesc& gameConstants() {
  const TypeDesc* type = Registry::instance().find("GameConstants");
  // ASSERT_NE would not compile here, since gtest's fatal checks need a function that returns
  // void.
  EXPECT_NE(type, nullptr);
  return *type;
}

void expectInitialValues(const TypeDesc& type) {
  const auto& table = initialValues();
  // The loop indexes both lists with one counter, so unequal lengths must stop it before it
  // starts.
  ASSERT_EQ(type.fields.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    EXPECT_EQ(type.fields[i].name, table[i].name);
    EXPECT_EQ(type.fields[i].kind, table[i].kind);
    // Values are compared through their text form. The nullptr stands where an instance would go,
    // which static fields do not have.
    EXPECT_EQ(type.fields[i].get(nullptr).describe(), table[i].value.describe());
  }
}

// A value of the same kind that differs from the initial one.
Value changed(const Initial& field) {
  // as<T>() gives null unless the value holds that type, so a row falls through to its own branch:
  // false becomes true, 1 becomes 8, 0.0 becomes 2.5 and text becomes "changed".
  if (const auto* b = field.value.as<bool>()) return !*b;
  if (const auto* i = field.value.as<std::int64_t>()) return *i + 7;
  if (const auto* d = field.value.as<double>()) return *d + 2.5;
  return std::string("changed");
}

TEST(GameConstants, StartsWithTheInitialValuesInDeclarationOrder) {
  // Static fields outlive a test, so an earlier one in the same process may have changed them.
  GameConstants::reset();
  expectInitialValues(gameConstants());
  // The link repeats the package name as literal text in the table, so the two must change
  // together.
  EXPECT_EQ(GameConstants::rateUsLink,
            "https://store.example.com/details?id=" + GameConstants::packageName);
}

TEST(GameConstants, ResetRestoresEveryFieldAfterWritesThroughTheRegistry) {
  const TypeDesc& type = gameConstants();
  ASSERT_TRUE(type.isStatic);
  ASSERT_TRUE(type.reset);
  for (std::size_t i = 0; i < initialValues().size(); ++i)
    ASSERT_EQ(type.fields[i].set(nullptr, changed(initialValues()[i])), "");
  // Reads the variables directly to prove that the registry writes reached them: 1 + 7 = 8, and
  // false was flipped.
  EXPECT_EQ(GameConstants::activeLevel, 8);
  EXPECT_TRUE(GameConstants::firstTimeCheck);

  // Goes through the Registry and not GameConstants::reset(), so it also covers the type's
  // registered reset.
  Registry::instance().resetStatics();
  expectInitialValues(type);
}

}  // namespace
}  // namespace sp
