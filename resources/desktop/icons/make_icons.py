#!/usr/bin/python3
# Draws orlanda3d-<size>.png at the hicolor sizes from the same shapes as orlanda3d.svg
# (run again after changing the picture; the PNGs are kept in the repository).
import os
from PIL import Image, ImageDraw

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
HERE = os.path.dirname(os.path.abspath(__file__))


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (255,)


def draw(size):
    k = 4 * size / 256.0  # supersampled
    big = int(256 * k)
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    face = Image.new("RGBA", (big, big))
    fd = ImageDraw.Draw(face)
    for y in range(big):
        fd.line([(0, y), (big, y)], fill=lerp((0x5A, 0xA0, 0xF0), (0x1F, 0x4F, 0xA8), y / big))
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle([16 * k, 16 * k, 240 * k, 240 * k], 36 * k, fill=255)
    image.paste(face, (0, 0), mask)
    d = ImageDraw.Draw(image)
    p = lambda pts: [(x * k, y * k) for x, y in pts]
    d.polygon(p([(128, 44), (212, 88), (128, 132), (44, 88)]), fill=(0xF6, 0xB8, 0x40, 255))
    d.polygon(p([(44, 88), (128, 132), (128, 216), (44, 172)]), fill=(0xE8, 0xEE, 0xF8, 255))
    d.polygon(p([(212, 88), (128, 132), (128, 216), (212, 172)]), fill=(0xB9, 0xC8, 0xE0, 255))
    outline = p([(128, 44), (212, 88), (212, 172), (128, 216), (44, 172), (44, 88), (128, 44)])
    d.line(outline, fill=(0x0D, 0x2A, 0x5C, 255), width=max(1, int(8 * k)), joint="curve")
    return image.resize((size, size), Image.LANCZOS)


for s in SIZES:
    draw(s).save(os.path.join(HERE, "orlanda3d-%d.png" % s))
