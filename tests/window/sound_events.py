#!/usr/bin/env python3
"""Reads what SDL's disk audio driver wrote (signed 16-bit stereo) and checks that the last
seconds, a fight, sound like one: several distinct loud events over a varying level, not a steady
tone. Prints the figures it measured.
Usage: sound_events.py FILE RATE SECONDS"""

import array
import statistics
import sys

WINDOW = 0.02     # seconds of one loudness reading
LOOKBACK = 0.3    # an event is louder than the median of this much before it...
RISE = 2.0        # ...by this factor,
FLOOR = 0.03      # ...and above this level (full scale 1)
SPACING = 0.12    # readings closer than this belong to the same event
MIN_EVENTS = 6
MIN_SPREAD = 1.8  # the loud readings (90th percentile) over the quiet ones (10th)


def loudness(samples, rate):
    """Root mean square of each window, both channels together."""
    step = int(rate * WINDOW) * 2
    out = []
    for start in range(0, len(samples) - step + 1, step):
        chunk = samples[start:start + step]
        out.append((sum(v * v for v in chunk) / step) ** 0.5 / 32768)
    return out


def events(levels):
    back = int(LOOKBACK / WINDOW)
    found = []
    for i in range(back, len(levels)):
        before = statistics.median(levels[i - back:i])
        if levels[i] >= FLOOR and levels[i] >= RISE * max(before, 1e-4):
            if not found or (i - found[-1]) * WINDOW >= SPACING:
                found.append(i)
    return found


def main():
    path, rate, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    samples = array.array("h")
    with open(path, "rb") as file:
        samples.frombytes(file.read())
    if sys.byteorder == "big":
        samples.byteswap()
    total = len(samples) / 2 / rate
    tail = samples[-int(seconds * rate) * 2:]
    levels = loudness(tail, rate)
    if len(levels) < 50:
        print(f"only {total:.1f} s of sound recorded")
        return 1
    onsets = events(levels)
    ordered = sorted(levels)
    quiet = ordered[len(ordered) // 10]
    loud = ordered[len(ordered) * 9 // 10]
    spread = loud / max(quiet, 1e-4)
    print(f"{total:.1f} s recorded; last {seconds:g} s: {len(onsets)} loud events, "
          f"level {quiet:.3f} to {loud:.3f} (x{spread:.1f}), peak {ordered[-1]:.3f}")
    print("events at " + " ".join(f"{i * WINDOW:.2f}" for i in onsets))
    status = 0
    if len(onsets) < MIN_EVENTS:
        print(f"fewer than {MIN_EVENTS} distinct loud events: the fight does not sound like one")
        status = 1
    if spread < MIN_SPREAD:
        print(f"the level hardly changes (x{spread:.1f}, at least x{MIN_SPREAD} expected): "
              "a steady tone")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
