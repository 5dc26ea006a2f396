#!/usr/bin/env python3
"""Draws the wait screen's four pictures as palette PNGs and writes them as
byte arrays into one C++ source.

    make_wait_pictures.py OUTPUT.cpp

Standard library only: the pixels are computed here and compressed with zlib.
"""

import math
import struct
import sys
import zlib


def png(width, height, depth, palette, index_of):
    """A palette PNG; index_of(x, y) gives each pixel's palette index."""
    rows = bytearray()
    per_byte = 8 // depth
    for y in range(height):
        rows.append(0)  # no filter
        line = bytearray((width * depth + 7) // 8)
        for x in range(width):
            value = index_of(x, y)
            shift = 8 - depth * (x % per_byte + 1)
            line[x // per_byte] |= value << shift
        rows += line

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)
    plte = b"".join(bytes(rgb) for rgb, _ in palette)
    alpha = bytes(a for _, a in palette)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte) + chunk(b"tRNS", alpha)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def background(width, height):
    # A dark blue vertical gradient in 64 steps.
    palette = [((12 + i // 3, 24 + i // 2, 48 + i), 255) for i in range(64)]
    return png(width, height, 8, palette, lambda x, y: min(63, y * 64 // height))


def play_button():
    # A round button with a triangle, on transparency, 452 x 544.
    width, height = 452, 544
    cx, cy, r = width / 2, height / 2, 200.0
    palette = [((0, 0, 0), 0), ((40, 160, 90), 255), ((250, 250, 250), 255), ((30, 120, 70), 255)]

    def index(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > r:
            return 0
        # the triangle pointing right
        tx, ty = x - cx + 30, y - cy
        if -60 <= tx <= 90 and abs(ty) <= (90 - tx) * 0.58:
            return 2
        return 3 if d > r - 12 else 1

    return png(width, height, 8, palette, index)


def shine():
    # A soft ring around the button, 4-bit palette, 452 x 544.
    width, height = 452, 544
    cx, cy = width / 2, height / 2
    palette = [((255, 255, 255), min(255, i * 24)) for i in range(16)]

    def index(x, y):
        d = abs(math.hypot(x - cx, y - cy) - 212)
        return max(0, 15 - int(d)) if d < 16 else 0

    return png(width, height, 4, palette, index)


def main():
    pictures = [
        ("kWaitBackgroundLandscape", background(1280, 800)),
        ("kWaitBackgroundPortrait", background(800, 1280)),
        ("kWaitPlayButton", play_button()),
        ("kWaitShine", shine()),
    ]
    out = ['// Written at build time by make_wait_pictures.py.', '#include <cstddef>', '',
           '#include "simulator/runtime/WaitScreenPictures.h"', '']
    for name, data in pictures:
        out.append("const unsigned char %sBytes[] = {" % name)
        for i in range(0, len(data), 24):
            out.append("  " + ",".join(str(b) for b in data[i:i + 24]) + ",")
        out.append("};")
        out.append("const EmbeddedPicture %s = {%sBytes, sizeof(%sBytes)};" % (name, name, name))
        out.append("")
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
