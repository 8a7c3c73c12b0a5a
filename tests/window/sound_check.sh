#!/usr/bin/env bash
# Listens to a fight: the campaign bot plays mission 2 headless and records it; the replay is
# watched in the window under Xvfb while SDL's disk audio driver writes what the game sounds
# like to a file. The music is turned down in the saved settings, so that what is heard is the
# fight; the last seconds must hold several distinct loud events over a changing level, not a
# steady tone. The replay must still end where the recording did, and no sound file may be missing.
# Usage: sound_check.sh SADDLE_PATROL OUTPUT_DIR. Exits 77 (skipped) without xvfb-run or python3.
set -euo pipefail
game=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3 || true)
if ! command -v xvfb-run >/dev/null || [ -z "$python" ]; then
  echo "xvfb-run or python3 is not installed: skipped"
  exit 77
fi
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A first frame makes the data folder's store; the settings panel's music volume goes in as a float.
"$game" --frames 1 --data-dir "$data" >"$out/sound_setup.log" 2>&1
"$python" - "$data/store.sqlite3" <<'PY'
import sqlite3, sys
with sqlite3.connect(sys.argv[1]) as db:
    db.execute("INSERT OR REPLACE INTO entries(key, value) VALUES ('SettingsMusicVolume', 0.0)")
PY
"$game" campaign --missions 2-2 --seed 0 --data-dir "$data" --record "$out/fight.replay" \
  >"$out/sound_campaign.log" 2>&1 || {
  cat "$out/sound_campaign.log"
  echo "the campaign bot did not win mission 2"
  exit 1
}
status=0
rm -f "$out/fight.raw"
LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/fight.raw" \
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" replay "$out/fight.replay" --window \
  >"$out/sound_replay.log" 2>&1 || {
  cat "$out/sound_replay.log"
  echo "the watched replay did not end where the recording did"
  status=1
}
if grep -E "no sound file|cannot read the sound|no sound device" "$out/sound_replay.log"; then
  echo "the sounds did not play"
  status=1
fi
if [ ! -s "$out/fight.raw" ]; then
  echo "the disk audio driver wrote nothing"
  exit 1
fi
# The mixer's output: 44100 Hz, signed 16-bit, stereo; the last 6 seconds are the fight.
"$python" "$here/sound_events.py" "$out/fight.raw" 44100 6 || status=1
[ $status -eq 0 ] && echo "the fight sounds like one; its sound is in $out/fight.raw"
exit $status
