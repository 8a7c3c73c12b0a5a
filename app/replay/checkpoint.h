#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/time.h"

namespace sp {
class Engine;
}

namespace sp::replay {

// A digest of what play is made of, taken about once a game second while a run is recorded and
// compared when it is replayed, so that a replay that goes astray says where it did. Each part
// is kept apart so that the difference can be named.
struct Checkpoint {
  std::int64_t frame = 0;  // frames run before it was taken
  double gameTime = 0;
  std::string scene;
  std::uint64_t riderPose = 0;      // the rider's and the horse's position and rotation
  std::uint64_t riderHealth = 0;    // the rider's and the horse's health
  std::uint64_t soldierPoses = 0;   // every soldier's position, rotation and whether he is down
  std::uint64_t soldierHealth = 0;  // every soldier's health
  std::uint64_t mission = 0;        // the game's static state, the time scale, the countdown
  std::int64_t coins = 0;

  bool operator==(const Checkpoint&) const = default;
};

// The hashed parts as the file names them and as a reader is told about them.
struct HashedPart {
  const char* key;
  const char* label;
  std::uint64_t Checkpoint::*member;
};
inline constexpr HashedPart kHashedParts[] = {
    {"rider", "rider pose", &Checkpoint::riderPose},
    {"riderHealth", "rider health", &Checkpoint::riderHealth},
    {"soldiers", "soldier poses", &Checkpoint::soldierPoses},
    {"soldierHealth", "soldier health", &Checkpoint::soldierHealth},
    {"mission", "mission state", &Checkpoint::mission},
};

Checkpoint takeCheckpoint(Engine& engine);

// What differs between the recorded checkpoint and the replayed one, one text per part, in the
// order of the digest ("rider pose", "coins 500 instead of 1000", ...); empty when they agree.
std::vector<std::string> differingParts(const Checkpoint& recorded, const Checkpoint& replayed);

// When a run takes its checkpoints: a game second after the last one, or 60 frames after it,
// whichever comes first (a frozen screen still takes input).
class CheckpointSchedule {
 public:
  static constexpr std::int64_t kMostFramesApart = 60;
  bool due(const Time& time) const;
  void taken(const Time& time);

 private:
  std::int64_t lastFrame_ = 0;
  double lastTime_ = 0;
};

}  // namespace sp::replay
