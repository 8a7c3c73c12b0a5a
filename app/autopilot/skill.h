#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

// How well the autopilot plays: `perfect` is the all-seeing bot that reacts within a frame; the
// others play as people of that skill do, from what the screen shows (docs/autopilot.md).
namespace sp::autopilot {

enum class Skill { Novice, Average, Expert, Perfect };

// The documented parameters of a skill. Every figure is drawn per event from the run's seed.
struct SkillProfile {
  double reactionSeconds = 0;       // mean time from a new event on screen to acting on it
  double reactionSpread = 0;        // its standard deviation
  double aimErrorDegrees = 0;       // aim off a newly engaged soldier (standard deviation)
  double aimRecoverySeconds = 0;    // the aim error shrinks by e in this time
  double steeringNoiseDegrees = 0;  // wobble of the stick's direction (standard deviation)
  double hesitationSeconds = 0;     // mean pause before setting off for a new objective
  double missPromptChance = 0;      // chance of overlooking a prompt when it appears
  double missedPromptSeconds = 0;   // how long an overlooked prompt goes unnoticed
};

std::optional<Skill> parseSkill(std::string_view name);
std::string_view skillName(Skill skill);
// The parameters of a skill below `perfect` (all zero for `perfect`).
SkillProfile profileOf(Skill skill);

// The skill's draws, from its own source seeded by the run's seed.
class SkillDraws {
 public:
  SkillDraws(const SkillProfile& profile, std::uint64_t seed);
  const SkillProfile& profile() const { return profile_; }
  double reaction();
  double hesitation();
  double aimErrorRadians();
  double steeringNoiseRadians();
  bool missesPrompt();

 private:
  double normal(double mean, double spread);

  SkillProfile profile_;
  std::mt19937_64 random_;
};

}  // namespace sp::autopilot
