#!/usr/bin/env bash
# Plays a short path in the window under Xvfb with software OpenGL: the loading screen, the main
# menu (closing the app-open ad and the daily rewards on the way), a mount, the mode and mission choice, then a few
# seconds of riding in mission 1 (mounted with E); then a fight in mission 2, started there, in which the officer
# turns toward a soldier and shoots him. Checks that every scripted click reached its button, that
# the screenshots show a picture and that the render stats name the rider's, the horse's and the
# soldiers' models, the shots' flashes and tracers and a soldier's death; then records a shorter
# run and plays its replay headless, which must end where the run did.
# Usage: scripted_path.sh SADDLE_PATROL OUTPUT_DIR. Exits 77 (skipped) without xvfb-run.
set -euo pipefail
game=$1
out=$2
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log="$out/run.log"
# In a sanitizer build, leaks are not checked here: the display's libraries (dbus, the OpenGL
# driver SDL loads and unloads) keep memory for the life of the process, out of reach of
# suppressions once unloaded. The window's own code has its leak-checked tests in test_window.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
buttons=(SkipButton CloseRewardsButton PlayButton SelectButton LevelsButton ContinueButton Mission1 ObjectiveOkButton)
LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" play --data-dir "$data" --unpaced --seconds 48 --click-at 9 AdCloseButton \
  --click-at 15 SkipButton --screenshot-at 16.5 "$out/main_menu.png" \
  --click-at 16.8 CloseRewardsButton --click-at 17.2 PlayButton --screenshot-at 21.5 "$out/mount_selection.png" \
  --click-at 22 SelectButton --click-at 27 LevelsButton --click-at 29 ContinueButton \
  --click-at 33 Mission1 --click-at 40.5 ObjectiveOkButton \
  --key-at 41 E 0.3 --key-at 41.5 W 6 --screenshot-at 46 "$out/mission.png" --render-stats "$out/path_stats.json" \
  >"$log" 2>&1 || {
  cat "$log"
  echo "the window run failed"
  exit 1
}
status=0
if ! grep -q "Window: closed the full-screen ad before its end" "$log"; then
  echo "the click on the app-open ad's close button did not close it"
  status=1
fi
for button in "${buttons[@]}"; do
  if ! grep -q "Window: pressed \"$button\"" "$log"; then
    echo "the click on $button did not reach it"
    status=1
  fi
done
for picture in main_menu mount_selection mission; do
  line=$(grep "Window: saved $out/$picture.png" "$log" || true)
  colours=$(sed -n 's/.* \([0-9]*\) colours$/\1/p' <<<"$line")
  if [ -z "$colours" ] || [ "$colours" -lt 16 ]; then
    echo "$picture.png is missing or blank: ${line:-not saved}"
    status=1
  fi
done
grep -q "\[error\]" "$log" && { grep "\[error\]" "$log"; status=1; }
# The fight: the officer runs ahead and to the right, toward a standing soldier, and fires.
fight_data=$(mktemp -d)
trap 'rm -rf "$data" "$fight_data"' EXIT
LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" play --data-dir "$fight_data" --unpaced --mission 2 --seconds 20 \
  --click-at 3 ObjectiveOkButton --key-at 4 W 5 --key-at 4 D 1.9 --key-at 7 Space 12 \
  --screenshot-at 10 "$out/fight.png" --render-stats "$out/fight_stats.json" \
  >"$out/fight.log" 2>&1 || {
  cat "$out/fight.log"
  echo "the fight in mission 2 failed"
  status=1
}
line=$(grep "Window: saved $out/fight.png" "$out/fight.log" || true)
colours=$(sed -n 's/.* \([0-9]*\) colours$/\1/p' <<<"$line")
if [ -z "$colours" ] || [ "$colours" -lt 16 ]; then
  echo "fight.png is missing or blank: ${line:-not saved}"
  status=1
fi
# What the frames drew, as the render stats have it (one "name": value pair a line).
expect_drawn() {
  local file=$1 what=$2 pattern=$3
  if ! grep -Eq "$pattern" "$out/$file"; then
    echo "$file: no $what ($pattern)"
    status=1
  fi
}
expect_drawn path_stats.json "stencil shadows" '"shadow_technique": "stencil'
expect_drawn fight_stats.json "muzzle flash" '"muzzle_flash": [1-9]'
expect_drawn fight_stats.json "tracer" '"tracer": [1-9]'
# The models and their clips, once the assets folder has them (until then colliders are drawn).
if compgen -G "$(dirname "$0")/../../assets/models/*.glb" >/dev/null; then
  expect_drawn path_stats.json "rider model" '"officer": [1-9]'
  expect_drawn path_stats.json "horse model" '"horse": [1-9]'
  expect_drawn path_stats.json "mounted rider" '"officer:Ride": [1-9]'
  expect_drawn path_stats.json "galloping horse" '"horse:Gallop": [1-9]'
  expect_drawn fight_stats.json "soldier model" '"soldier_[a-z]+": [1-9]'
  expect_drawn fight_stats.json "soldier's death clip" '"soldier_[a-z]+:Death": [1-9]'
  expect_drawn fight_stats.json "officer's shooting clip" '"officer:Shoot": [1-9]'
else
  echo "no models in assets/models yet: their checks are left out"
fi
grep -q "\[error\]" "$out/fight.log" && { grep "\[error\]" "$out/fight.log"; status=1; }
# A recorded window run plays back headless to the same end.
replay_data=$(mktemp -d)
trap 'rm -rf "$data" "$fight_data" "$replay_data"' EXIT
LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" play --data-dir "$replay_data" --unpaced --seconds 24 --record "$out/path.replay" \
  --click-at 15 SkipButton --click-at 16.8 CloseRewardsButton --click-at 17.2 PlayButton \
  --key-at 22 W 1 >"$out/record.log" 2>&1 || {
  cat "$out/record.log"
  echo "the recorded window run failed"
  status=1
}
if ! "$game" replay "$out/path.replay" >"$out/replay.log" 2>&1; then
  cat "$out/replay.log"
  echo "the window run's replay did not end where the run did"
  status=1
fi
[ $status -eq 0 ] && echo "window path played; screenshots in $out"
exit $status
