/*
 * Works out which sounds should be heard in this frame from the state of the game, as a list of
 * voices. voices() reads the settings and the camera, turns playing audio sources into voices, and
 * then compares riders and missions with the previous frame to add the window's own cues. Horse
 * speeds, health and mission outcomes are remembered by serial in maps that are rebuilt on each
 * call. It therefore has to run once per frame: speed is the distance moved since the last call
 * divided by the engine's frame time.
 */
#include "app/window/window_sounds.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "mission/game_play_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/packages/horse.h"
#include "platform/packages/rider_controller.h"
#include "platform/store/key_value_store.h"

namespace sp::window {
namespace {

// Keys of the window's own cues, far above any component's serial.
constexpr std::uint64_t kHitKey = ~0ull;
constexpr std::uint64_t kWinKey = ~0ull - 1;
constexpr std::uint64_t kLoseKey = ~0ull - 2;

// A spatial sound is at full loudness within kNear metres, halves kRolloff metres further, and
// fades out to silence at kFar.
constexpr float kNear = 8;
constexpr float kRolloff = 25;
constexpr float kFar = 160;
// Seconds over which a horse's measured speed settles, so one uneven frame does not change gait.
constexpr float kSpeedSmoothing = 0.2f;

// Anything that is not a number fails both comparisons and becomes 0, where std::clamp would let
// it through.
float unit(float value) {
  return value >= 0 && value <= 1 ? value : (value > 1 ? 1.0f : 0.0f);
}

// When no live camera is found, spatial sounds keep their gain and pan untouched.
struct Listener {
  bool found = false;
  glm::vec3 at{0}, right{1, 0, 0};
};

// The camera a person sees the scene through: of several live ones, the last.
Listener listenerOf(const Engine& engine) {
  Listener listener;
  for (const Camera* camera : engine.findObjectsOfType<Camera>())
    if (camera->isActiveAndEnabled()) {
      listener.found = true;
      listener.at = camera->transform().position();
      listener.right = camera->transform().right();
    }
  return listener;
}

// At 33 m the gain is halved: 1 / (1 + 25 / 25). The fade to silence covers the last quarter of
// kFar, from 120 m on: at 140 m it is 0.5, and with the rolloff of 6.28 leaves about 0.08 of the
// gain.
void placeFrom(const Listener& listener, const glm::vec3& at, Voice& voice) {
  if (!listener.found) return;
  const glm::vec3 offset = at - listener.at;
  const float distance = glm::length(offset);
  // Written as a negation so that a distance that is not a number also returns here. Past this
  // point the distance is above 8, so dividing by it is sound.
  if (!(distance > kNear)) return;
  const float fade = std::clamp((kFar - distance) / (kFar / 4), 0.0f, 1.0f);
  voice.gain *= fade / (1 + (distance - kNear) / kRolloff);
  // Pan stays within -0.8..0.8: 0.8 for a sound straight to the right, 0 for one straight ahead or
  // behind.
  voice.pan = 0.8f * std::clamp(glm::dot(offset / distance, listener.right), -1.0f, 1.0f);
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool isMusic(const std::string& clip) {
  return clip.rfind("music_", 0) == 0;
}

}  // namespace

SoundSettings SoundSettings::read(const KeyValueStore& store) {
  SoundSettings settings;
  if (store.hasKey(kSoundVolume)) settings.sound = unit(store.getFloat(kSoundVolume, 1));
  if (store.hasKey(kMusicVolume)) settings.music = unit(store.getFloat(kMusicVolume, 1));
  settings.muted = store.getInt(kMuted, 0) != 0;
  return settings;
}

// Limits belong to the faster gait: 3.5 is already a trot and 7 a gallop. A speed that is not a
// number counts as standing.
std::string gaitOf(float speed) {
  if (!(speed >= 0.5f)) return "";
  if (speed < 3.5f) return "walk";
  if (speed < 7.0f) return "trot";
  return "gallop";
}

// "hooves_walk" with "trot" gives "hooves_trot"; a clip without an underscore just gains the
// ending.
std::string gaitClip(const std::string& clip, const std::string& gait) {
  const auto cut = clip.rfind('_');
  return (cut == std::string::npos ? clip : clip.substr(0, cut)) + "_" + gait;
}

// A horse seen for the first time starts from its present position at speed 0. The result goes
// into `seen`, not horses_, so the last frame's values stay intact until voices() swaps the maps.
float SoundScene::horseSpeed(const Engine& engine, std::uint64_t key, const glm::vec3& at,
                             std::unordered_map<std::uint64_t, Horse>& seen) const {
  const auto last = horses_.find(key);
  Horse horse = last != horses_.end() ? last->second : Horse{at, 0};
  const float step = engine.deltaTime();
  const glm::vec3 moved = at - horse.at;
  // Height is left out, so falling does not count as speed. With no time passed, the old speed
  // stands in and nothing is divided by zero.
  const float now = step > 0 ? glm::length(glm::vec2(moved.x, moved.z)) / step : horse.speed;
  // A position that is not a number leaves the gait as it was.
  if (std::isfinite(now)) {
    // Moves the speed part of the way to the measured one: with a 0.05 s frame a quarter, so from
    // 0 toward 8 it goes to 2, then 3.5. The cap at 1 stops a frame longer than 0.2 s from
    // overshooting.
    horse.speed += (now - horse.speed) * std::min(1.0f, step / kSpeedSmoothing);
    horse.at = at;
  }
  seen[key] = horse;
  return horse.speed;
}

void SoundScene::watchRiders(const Engine& engine) {
  std::unordered_map<std::uint64_t, int> seen;
  for (const RiderController* rider : engine.findObjectsOfType<RiderController>()) {
    const auto last = health_.find(rider->serial());
    // A rider's first sighting just records the health. A fall of whatever size counts as one hit
    // per rider and frame.
    if (last != health_.end() && rider->currentHealth < last->second) ++hits_;
    seen.emplace(rider->serial(), rider->currentHealth);
  }
  health_ = std::move(seen);
}

void SoundScene::watchMissions(const Engine& engine) {
  std::unordered_map<std::uint64_t, Outcome> seen;
  for (const GamePlayManager* manager : engine.findObjectsOfType<GamePlayManager>()) {
    const Outcome now{manager->missionComplete(), manager->missionFailed()};
    const auto last = outcomes_.find(manager->serial());
    // Unlike a rider's health, a manager not seen before is compared with "neither won nor lost",
    // so one that first appears already complete still counts as a win.
    const Outcome before = last != outcomes_.end() ? last->second : Outcome{};
    if (now.complete && !before.complete) ++wins_;
    if (now.failed && !before.failed) ++losses_;
    seen.emplace(manager->serial(), now);
  }
  outcomes_ = std::move(seen);
}

std::vector<Voice> SoundScene::voices(Engine& engine) {
  const SoundSettings settings = SoundSettings::read(engine.store());
  const float master = settings.muted ? 0.0f : 1.0f;
  const Listener listener = listenerOf(engine);
  std::vector<Voice> voices;
  std::unordered_map<std::uint64_t, Horse> horses;
  for (const AudioSource* source : engine.findObjectsOfType<AudioSource>()) {
    if (source->clip.empty() || !source->isActiveAndEnabled()) continue;
    Voice voice;
    voice.key = source->serial();
    voice.clip = source->clip;
    // The sp:: is needed: inside SoundScene, plain Horse means the nested record.
    if (const auto* horse = source->getComponent<sp::Horse>()) {
      // Measured before the isPlaying() check, so the speed is kept up while the hooves are
      // silent. A standing horse gives no voice at all.
      const std::string gait =
          gaitOf(horseSpeed(engine, voice.key, horse->transform().position(), horses));
      if (gait.empty()) continue;
      voice.clip = gaitClip(voice.clip, gait);
    }
    if (!source->isPlaying()) continue;
    // A negative count would turn into a huge number as an unsigned take.
    voice.take = static_cast<std::uint64_t>(std::max(0, source->playCount()));
    voice.loop = source->loop;
    voice.paused = engine.audioPaused() && !source->ignorePause;
    voice.gain =
        master * unit(source->volume) * (isMusic(voice.clip) ? settings.music : settings.sound);
    // Comes after the gain is set, because placing multiplies it.
    if (source->spatial) placeFrom(listener, source->transform().position(), voice);
    voices.push_back(std::move(voice));
  }
  horses_ = std::move(horses);
  // The watchers run before the cues are listed, so a hit or a win is heard in the frame it is
  // noticed.
  watchRiders(engine);
  watchMissions(engine);
  const float cueGain = master * settings.sound;
  // A cue is absent until its first event. After that it stays in the list with the same take
  // until the count grows. Cues are neither paused nor looped, and they follow the effects volume.
  for (const auto& [key, takes, clip] :
       {std::tuple{kHitKey, hits_, "player_hit"}, std::tuple{kWinKey, wins_, "stinger_win"},
        std::tuple{kLoseKey, losses_, "stinger_lose"}})
    if (takes > 0) voices.push_back({key, clip, takes, false, false, cueGain, 0});
  return voices;
}

}  // namespace sp::window
