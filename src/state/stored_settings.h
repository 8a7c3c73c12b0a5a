#pragma once

#include "platform/engine/saturating.h"

namespace sp {

class KeyValueStore;

// The player's coins ("currency", 0 when never written).
int coins(const KeyValueStore& store);

// Adds `amount` (negative to spend) to "currency", held within the 32-bit range, and saves the
// store at once. Returns the new balance. Callers refuse a spend the balance cannot cover.
int addCoins(KeyValueStore& store, int amount);

struct FirstRunKeys {
  bool levelsCreated = false;    // "unlockedLevels" was missing and now holds 1
  bool currencyCreated = false;  // "currency" was missing and now holds 0
};

// The main menu's first-run writes: "unlockedLevels" = 1 and "currency" = 0 where missing. Not
// saved here: the store persists them at its next save or at quit.
FirstRunKeys createFirstRunKeys(KeyValueStore& store);

}  // namespace sp
