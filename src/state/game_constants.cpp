/*
 * Holds the storage for the shared game state and gives it its starting values. reset() is the one
 * place in this file where those values are set: it runs once during static initialisation and is
 * also handed to the registration, so both paths lead to the same state. The order in the file
 * matters, because the string members must be constructed before reset() assigns to them. A new
 * field needs a definition, a line in reset() and an entry in the registration list.
 */
#include "state/game_constants.h"

#include "platform/engine/registration.h"
#include "state/endpoint_settings.h"

namespace sp {

// Defined here, in declaration order; reset() below gives them their starting values.
int GameConstants::activeLevel;
// The numbers and flags are zero before any initialiser runs, and become 1 where reset() says so.
// Static initialisers in other source files may run before this one, so they cannot count on the
// starting values.
int GameConstants::activeMode;
int GameConstants::activeScene;
int GameConstants::activeReward;
int GameConstants::rateUsCount;
int GameConstants::toggleAdCheck;
int GameConstants::hitCount;
int GameConstants::privacyCount;
int GameConstants::activeCharacter;
// This string and the ones down to car4 hold key names, not the saved values.
std::string GameConstants::unlockedLevels;
std::string GameConstants::privacy;
std::string GameConstants::rateUs;
std::string GameConstants::car1;
std::string GameConstants::car2;
std::string GameConstants::car3;
std::string GameConstants::car4;
bool GameConstants::shootCannon;
bool GameConstants::restoreShoot;
std::string GameConstants::currency;
std::string GameConstants::cutScene;
std::string GameConstants::lastCharacterSelected;
std::string GameConstants::startCheck;
// This and the two links below come from the build's endpoint settings instead of literals.
std::string GameConstants::packageName;
std::string GameConstants::moreAppsLink;
std::string GameConstants::rateUsLink;
bool GameConstants::isLevelComplete;
bool GameConstants::isLevelFail;
int GameConstants::enemyDeadCount;
bool GameConstants::isAlert;
bool GameConstants::policyPanelOn;
bool GameConstants::firstObjectiveCleared;
bool GameConstants::secondObjectiveCleared;
bool GameConstants::thirdObjectiveCleared;
bool GameConstants::fourthObjectiveCleared;
bool GameConstants::pauseCheck;
bool GameConstants::controllerPauseCheck;
bool GameConstants::enemyDeadCheck;
bool GameConstants::lastEnemyCheck;
bool GameConstants::entryCheck;
float GameConstants::throttle;
bool GameConstants::drillerCheck;
bool GameConstants::snowCheck;
bool GameConstants::basketCheck;
bool GameConstants::checkGT;
bool GameConstants::levelEnd;
bool GameConstants::soundCheck;
bool GameConstants::isFriendDied;
bool GameConstants::autofireCheck;
bool GameConstants::isHeadshot;
bool GameConstants::oneTimeAdCheck;
// ZellAdHandler::initializeSDK tests and sets this flag to run its work once.
bool GameConstants::firstTimeCheck;

// Assigns every field of the class, so nothing from earlier play survives a call. A field left out
// would keep its old value here while a new process starts it at zero or empty.
void GameConstants::reset() {
  // These start at 1, not 0, unlike the counters on the next line.
  activeLevel = activeMode = activeScene = activeReward = toggleAdCheck = activeCharacter = 1;
  rateUsCount = hitCount = privacyCount = 0;

  // Each key's text equals its field name. Saved progress is found by this text, so changing a
  // literal would make the game look under a different key and miss what players have stored.
  unlockedLevels = "unlockedLevels";
  privacy = "privacy";
  rateUs = "rateUs";
  car1 = "car1";
  car2 = "car2";
  car3 = "car3";
  car4 = "car4";
  currency = "currency";
  cutScene = "cutScene";
  lastCharacterSelected = "lastCharacterSelected";
  startCheck = "startCheck";

  // The settings object is constant and outlives the call, so a later reset restores the same
  // three strings even if game code has overwritten the fields.
  const EndpointSettings& endpoints = endpointSettings();
  packageName = endpoints.packageName;
  moreAppsLink = endpoints.moreAppsLink;
  // Plain joining with no separator added: "x?id=" and "my.app" give "x?id=my.app". packageName
  // must already be assigned above, otherwise the link would end in its previous value, which is
  // empty on the first run.
  rateUsLink = endpoints.appDetailsAddress + packageName;

  shootCannon = restoreShoot = false;
  isLevelComplete = isLevelFail = isAlert = policyPanelOn = false;
  firstObjectiveCleared = secondObjectiveCleared = thirdObjectiveCleared = false;
  fourthObjectiveCleared = pauseCheck = controllerPauseCheck = enemyDeadCheck = false;
  lastEnemyCheck = entryCheck = drillerCheck = snowCheck = basketCheck = checkGT = false;
  levelEnd = soundCheck = isFriendDied = autofireCheck = isHeadshot = false;
  // Clearing firstTimeCheck lets ZellAdHandler::initializeSDK send consent and start analytics
  // again.
  oneTimeAdCheck = firstTimeCheck = false;
  enemyDeadCount = 0;
  throttle = 0;
}

namespace {

// Runs after every definition above in this file, before main.
[[maybe_unused]] const bool initialised = (GameConstants::reset(), true);

using G = GameConstants;
// Binds each field to a text name. The names are separate literals, so renaming a member in C++
// leaves the registered name as it was. Passing reset lets the registration's owner restore all
// fields in one call.
const StaticRegister reg("GameConstants", [](StaticBuilder& s) {
  s.field("activeLevel", &G::activeLevel)
      .field("activeMode", &G::activeMode)
      .field("activeScene", &G::activeScene)
      .field("activeReward", &G::activeReward)
      .field("rateUsCount", &G::rateUsCount)
      .field("toggleAdCheck", &G::toggleAdCheck)
      .field("hitCount", &G::hitCount)
      .field("privacyCount", &G::privacyCount)
      .field("activeCharacter", &G::activeCharacter)
      .field("unlockedLevels", &G::unlockedLevels)
      .field("privacy", &G::privacy)
      .field("rateUs", &G::rateUs)
      .field("car1", &G::car1)
      .field("car2", &G::car2)
      .field("car3", &G::car3)
      .field("car4", &G::car4)
      .field("shootCannon", &G::shootCannon)
      .field("restoreShoot", &G::restoreShoot)
      .field("currency", &G::currency)
      .field("cutScene", &G::cutScene)
      .field("lastCharacterSelected", &G::lastCharacterSelected)
      .field("startCheck", &G::startCheck)
      .field("packageName", &G::packageName)
      .field("moreAppsLink", &G::moreAppsLink)
      .field("rateUsLink", &G::rateUsLink)
      .field("isLevelComplete", &G::isLevelComplete)
      .field("isLevelFail", &G::isLevelFail)
      .field("enemyDeadCount", &G::enemyDeadCount)
      .field("isAlert", &G::isAlert)
      .field("policyPanelOn", &G::policyPanelOn)
      .field("firstObjectiveCleared", &G::firstObjectiveCleared)
      .field("secondObjectiveCleared", &G::secondObjectiveCleared)
      .field("thirdObjectiveCleared", &G::thirdObjectiveCleared)
      .field("fourthObjectiveCleared", &G::fourthObjectiveCleared)
      .field("pauseCheck", &G::pauseCheck)
      .field("controllerPauseCheck", &G::controllerPauseCheck)
      .field("enemyDeadCheck", &G::enemyDeadCheck)
      .field("lastEnemyCheck", &G::lastEnemyCheck)
      .field("entryCheck", &G::entryCheck)
      .field("throttle", &G::throttle)
      .field("drillerCheck", &G::drillerCheck)
      .field("snowCheck", &G::snowCheck)
      .field("basketCheck", &G::basketCheck)
      .field("checkGT", &G::checkGT)
      .field("levelEnd", &G::levelEnd)
      .field("soundCheck", &G::soundCheck)
      .field("isFriendDied", &G::isFriendDied)
      .field("autofireCheck", &G::autofireCheck)
      .field("isHeadshot", &G::isHeadshot)
      .field("oneTimeAdCheck", &G::oneTimeAdCheck)
      .field("firstTimeCheck", &G::firstTimeCheck)
      .reset(&G::reset);
});

}  // namespace
}  // namespace sp
