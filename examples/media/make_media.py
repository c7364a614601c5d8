#!/usr/bin/env python3
"""Writes the examples' media into a folder: two sprites (PNG with alpha), a logo for the pack
example and a short sound effect (WAV). Everything is computed, so the build makes the same
files every time and the repository holds no binary media.

Usage: make_media.py FOLDER
"""
import math
import os
import struct
import sys
import wave
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(v)))


def ship(x, y):
    """A 48 x 48 arrow-shaped ship pointing up, blue with a light cockpit."""
    cx, top, bottom = 23.5, 2, 45
    t = (y - top) / (bottom - top)
    half = 3 + 18 * t
    if y < top or y > bottom or abs(x - cx) > half or (y > 36 and abs(x - cx) < 6):
        return (0, 0, 0, 0)
    if (x - cx) ** 2 + (y - 20) ** 2 < 25:
        return (220, 240, 255, 255)
    shade = 1.0 - abs(x - cx) / (half + 1) * 0.5
    return (clamp(40 * shade), clamp(120 * shade), clamp(255 * shade), 255)


def star(x, y):
    """A 32 x 32 five-pointed gold star."""
    dx, dy = x - 15.5, y - 16.5
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx) + math.pi / 2
    # The outline's radius swings between 6 and 15 five times round.
    edge = 6 + 9 * abs(math.cos(2.5 * angle)) ** 3
    if r > edge:
        return (0, 0, 0, 0)
    glow = 1.0 - r / 16
    return (255, clamp(190 + 60 * glow), clamp(40 + 150 * glow), 255)


def logo(x, y):
    """A 128 x 64 badge: a purple-to-orange band with a white ring."""
    t = x / 127
    ring = abs(math.hypot(x - 64, y - 32) - 22)
    if ring < 3:
        return (255, 255, 255, 255)
    return (clamp(120 + 130 * t), clamp(40 + 100 * t), clamp(200 - 170 * t), 255)


def write_chime(path, rate=22050, seconds=0.18):
    """A short rising chime, 16-bit mono, fading out."""
    frames = bytearray()
    count = int(rate * seconds)
    for n in range(count):
        t = n / rate
        pitch = 880 + 1320 * t / seconds
        level = 0.5 * (1 - n / count) ** 2
        frames += struct.pack("<h", int(32767 * level * math.sin(2 * math.pi * pitch * t)))
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(bytes(frames))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "ship.png"), 48, 48, ship)
    write_png(os.path.join(folder, "star.png"), 32, 32, star)
    write_png(os.path.join(folder, "logo.png"), 128, 64, logo)
    write_chime(os.path.join(folder, "chime.wav"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
