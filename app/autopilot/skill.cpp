/*
 * Turns a skill's name into its figures and draws a player's random lapses from them. kNames
 * serves the lookup in both directions, and profileOf gives the means and spreads that SkillDraws
 * samples. The draws share one generator, so the order and number of calls decide every later
 * value of a run.
 */
#include "app/autopilot/skill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace sp::autopilot {
namespace {

constexpr std::array<std::pair<std::string_view, Skill>, 4> kNames = {{
    {"novice", Skill::Novice},
    {"average", Skill::Average},
    {"expert", Skill::Expert},
    {"perfect", Skill::Perfect},
}};

// A seed of its own, so that the skill's draws never shift the bot's tie breaks.
constexpr std::uint64_t kSkillStream = 0x5eed5c1117ull;

double radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

}  // namespace

std::optional<Skill> parseSkill(std::string_view name) {
  for (const auto& [text, skill] : kNames)
    if (text == name) return skill;
  return std::nullopt;
}

std::string_view skillName(Skill skill) {
  for (const auto& [text, one] : kNames)
    if (one == skill) return text;
  return "perfect";
}

// The figures are matched to SkillProfile's fields by position, so reordering the fields there
// changes their meaning here without a compile error.
SkillProfile profileOf(Skill skill) {
  switch (skill) {
    case Skill::Novice:
      return {0.35, 0.08, 12, 1.2, 10, 2.0, 0.15, 3.0};
    case Skill::Average:
      return {0.25, 0.05, 7, 0.7, 6, 1.0, 0.07, 2.0};
    case Skill::Expert:
      return {0.20, 0.03, 3, 0.4, 3, 0.4, 0.02, 1.0};
    case Skill::Perfect:
      break;
  }
  return {};
}

SkillDraws::SkillDraws(const SkillProfile& profile, std::uint64_t seed)
    : profile_(profile), random_(seed ^ kSkillStream) {}

double SkillDraws::normal(double mean, double spread) {
  // A normal distribution needs a positive spread; this return also leaves the generator
  // untouched.
  if (spread <= 0) return mean;
  return std::normal_distribution<double>(mean, spread)(random_);
}

double SkillDraws::reaction() {
  // Nobody reacts faster than about a tenth of a second.
  return std::max(0.1, normal(profile_.reactionSeconds, profile_.reactionSpread));
}

double SkillDraws::hesitation() {
  // With a spread of half the mean, a draw more than two deviations low would be negative and
  // becomes no pause.
  return std::max(0.0, normal(profile_.hesitationSeconds, profile_.hesitationSeconds / 2));
}

double SkillDraws::aimErrorRadians() {
  return radians(normal(0, profile_.aimErrorDegrees));
}

double SkillDraws::steeringNoiseRadians() {
  return radians(normal(0, profile_.steeringNoiseDegrees));
}

bool SkillDraws::missesPrompt() {
  // The draw is never below 0, so a chance of 0 never misses a prompt.
  return std::uniform_real_distribution<double>(0, 1)(random_) < profile_.missPromptChance;
}

}  // namespace sp::autopilot
