#include "state/stored_settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/store/key_value_store.h"
#include "state/game_constants.h"

namespace sp {

int saturatingAdd(int a, int b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int coins(const KeyValueStore& store) {
  return store.getInt(GameConstants::currency, 0);
}

int addCoins(KeyValueStore& store, int amount) {
  const int balance = saturatingAdd(coins(store), amount);
  store.setInt(GameConstants::currency, balance);
  store.save();
  return balance;
}

FirstRunKeys createFirstRunKeys(KeyValueStore& store) {
  FirstRunKeys created;
  if (!store.hasKey(GameConstants::unlockedLevels)) {
    store.setInt(GameConstants::unlockedLevels, 1);
    created.levelsCreated = true;
  }
  if (!store.hasKey(GameConstants::currency)) {
    store.setInt(GameConstants::currency, 0);
    created.currencyCreated = true;
  }
  return created;
}

}  // namespace sp
