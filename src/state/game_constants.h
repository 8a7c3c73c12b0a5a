#pragma once

#include <string>

namespace sp {

// The game-state record shared by every scene and component for the whole process. Never
// persisted: progress lives in the key-value store under the key names held here.
class GameConstants {
 public:
  GameConstants() = delete;

  static int activeLevel;
  static int activeMode;
  static int activeScene;
  static int activeReward;
  static int rateUsCount;
  static int toggleAdCheck;
  static int hitCount;
  static int privacyCount;
  static int activeCharacter;
  static std::string unlockedLevels;
  static std::string privacy;
  static std::string rateUs;
  static std::string car1;
  static std::string car2;
  static std::string car3;
  static std::string car4;
  static bool shootCannon;
  static bool restoreShoot;
  static std::string currency;
  static std::string cutScene;
  static std::string lastCharacterSelected;
  static std::string startCheck;
  static std::string packageName;
  static std::string moreAppsLink;
  static std::string rateUsLink;
  static bool isLevelComplete;
  static bool isLevelFail;
  static int enemyDeadCount;
  static bool isAlert;
  static bool policyPanelOn;
  static bool firstObjectiveCleared;
  static bool secondObjectiveCleared;
  static bool thirdObjectiveCleared;
  static bool fourthObjectiveCleared;
  static bool pauseCheck;
  static bool controllerPauseCheck;
  static bool enemyDeadCheck;
  static bool lastEnemyCheck;
  static bool entryCheck;
  static float throttle;
  static bool drillerCheck;
  static bool snowCheck;
  static bool basketCheck;
  static bool checkGT;
  static bool levelEnd;
  static bool soundCheck;
  static bool isFriendDied;
  static bool autofireCheck;
  static bool isHeadshot;
  static bool oneTimeAdCheck;
  static bool firstTimeCheck;

  // The static initialiser: every field back to the value a new process starts with.
  static void reset();
};

}  // namespace sp
