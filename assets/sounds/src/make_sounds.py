"""Writes every sound of the game into the folder given (assets/sounds/): each clip is rendered
here from noise, oscillators, envelopes and filters, saved as a 16-bit WAV and encoded to Ogg
Vorbis by sox. The same seed gives the same sounds."""

import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np

import effects
import music
from synth import RATE, normalise

# The clip names the scenes use, the function that makes each and its peak level.
CLIPS = {
    "shot_pistol": (effects.shot_pistol, 0.9),
    "shot_police_rifle": (effects.shot_police_rifle, 0.9),
    "shot_rifle": (effects.shot_rifle, 0.9),
    "shot_carbine": (effects.shot_carbine, 0.9),
    "shot_shotgun": (effects.shot_shotgun, 0.9),
    "bullet_fly": (effects.bullet_fly, 0.5),
    "enemy_hit": (effects.enemy_hit, 0.8),
    "enemy_death": (effects.enemy_death, 0.8),
    "player_hit": (effects.player_hit, 0.9),
    "hooves_walk": (effects.hooves_walk, 0.6),
    "hooves_trot": (effects.hooves_trot, 0.7),
    "hooves_gallop": (effects.hooves_gallop, 0.8),
    "footsteps": (effects.footsteps, 0.5),
    "boots_halt": (effects.boots_halt, 0.6),
    "siren": (effects.siren, 0.6),
    "engine_car": (effects.engine_car, 0.5),
    "engine_machine": (effects.engine_machine, 0.6),
    "engine_tram": (effects.engine_tram, 0.5),
    "tram_bell": (effects.tram_bell, 0.7),
    "mine_explosion": (effects.mine_explosion, 0.95),
    "water_splash": (effects.water_splash, 0.8),
    "ui_click": (effects.ui_click, 0.6),
    "stinger_win": (effects.stinger_win, 0.8),
    "stinger_lose": (effects.stinger_lose, 0.8),
    "music_menu": (music.music_menu, 0.8),
    "music_mission": (music.music_mission, 0.8),
}


def write_wav(path, samples):
    pcm = np.clip(samples, -1, 1)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes((pcm * 32767).astype("<i2").tobytes())


def ogg_crc(data):
    """The checksum of an Ogg page (CRC-32, polynomial 0x04C11DB7, not reflected, start 0)."""
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def fix_serial(path, serial):
    """The encoder picks a random stream serial number; a fixed one makes the same file on every
    run. Each page gets the serial and its checksum again."""
    data = bytearray(path.read_bytes())
    at = 0
    while at < len(data):
        if data[at:at + 4] != b"OggS":
            raise ValueError(f"{path}: no Ogg page at byte {at}")
        segments = data[at + 26]
        body = sum(data[at + 27:at + 27 + segments])
        end = at + 27 + segments + body
        data[at + 14:at + 18] = serial.to_bytes(4, "little")
        data[at + 22:at + 26] = bytes(4)
        data[at + 22:at + 26] = ogg_crc(data[at:end]).to_bytes(4, "little")
        at = end
    path.write_bytes(bytes(data))


def main():
    folder = Path(sys.argv[1])
    only = set(sys.argv[2:])
    with tempfile.TemporaryDirectory() as scratch:
        for index, (name, (make, peak)) in enumerate(CLIPS.items()):
            if only and name not in only:
                continue
            rng = np.random.default_rng(1000 + index)
            samples = normalise(make(rng), peak)
            wav = Path(scratch) / f"{name}.wav"
            write_wav(wav, samples)
            target = folder / f"{name}.ogg"
            subprocess.run(["sox", str(wav), "-C", "3", str(target)], check=True)
            fix_serial(target, 1000 + index)
            print(f"{name}.ogg: {len(samples) / RATE:.2f} s, {target.stat().st_size} bytes")


if __name__ == "__main__":
    main()
