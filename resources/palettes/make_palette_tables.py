#!/usr/bin/python3
"""Writes the four icon palette tables of this folder.

Each table is a run of 6-byte entries: red, green and blue as 16-bit little-endian values
of which only the low byte counts. Run it from anywhere; it rewrites the files beside it.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

TABLE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

FIRST_FIXED = [
    (255, 255, 255), (0, 255, 255), (255, 0, 255), (0, 0, 255), (255, 255, 0), (0, 255, 0),
    (255, 0, 0), (128, 128, 128), (160, 160, 164), (255, 251, 240),
]
LAST_FIXED = [
    (166, 202, 240), (192, 220, 192), (192, 192, 192), (0, 128, 128), (128, 0, 128),
    (0, 0, 128), (128, 128, 0), (0, 128, 0), (128, 0, 0), (0, 0, 0),
]
SHADE_PEAKS = [80, 115, 150, 185, 220, 255]
TINT_FLOORS = [37, 72, 107, 142, 177, 212]


def hue_colour(degrees):
    """Fully saturated colour of a hue; 20-degree steps give components 0, 85, 170, 255."""
    h = (degrees % 360) / 60.0
    sector = int(h)
    f = h - sector
    rise, fall = round(255 * f), round(255 * (1 - f))
    return [(255, rise, 0), (fall, 255, 0), (0, 255, rise),
            (0, fall, 255), (rise, 0, 255), (255, 0, fall)][sector]


def hue_ramp(colour):
    ramp = [tuple(round(c * peak / 255) for c in colour) for peak in SHADE_PEAKS]
    lowest = min(colour)
    for floor in TINT_FLOORS:
        t = (floor - lowest) / (255 - lowest)
        ramp.append(tuple(c if c == 255 else round(c + (255 - c) * t) for c in colour))
    return ramp


def table256():
    entries = list(FIRST_FIXED)
    entries += [(g, g, g) for g in range(14, 243, 12)]
    # 18 hues 20 degrees apart: yellow (60) round through green, cyan, blue and magenta
    # to orange (400 = 40 degrees).
    for k in range(18):
        entries += hue_ramp(hue_colour(60 + 20 * k))
    entries += LAST_FIXED
    assert len(entries) == 256
    return entries


def write(name, entries):
    with open(os.path.join(HERE, name), "wb") as f:
        for r, g, b in entries:
            f.write(struct.pack("<HHH", r, g, b))


write("ICOCOLORTABLE2", [(0, 0, 0), (255, 255, 255)])
write("ICOCOLORTABLE16", TABLE16)
write("ICOCOLORTABLE256GRAY", [(i, i, i) for i in range(256)])
write("ICOCOLORTABLE256", table256())
