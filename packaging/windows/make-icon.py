#!/usr/bin/env python3
"""Writes reporteria-bi.ico, the Windows executables' icon, from
packaging/reporteria-bi.svg, the icon's one source (the program draws the
same file, compiled in): its rectangles and its polyline are simple enough to
rasterize here, without an image library.

    python3 packaging/windows/make-icon.py packaging/windows/reporteria-bi.ico
"""
import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SIZES = (16, 24, 32, 48, 64, 256)
SAMPLES = 4  # per pixel and axis

SVG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reporteria-bi.svg")


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def read_drawing(path):
    """(rectangles, lines) of the SVG, in drawing order: rectangles as
    (left, top, width, height, radius, colour), lines as (points, half width,
    colour)."""
    rects, lines = [], []
    for e in ET.parse(path).getroot().iter():
        tag = e.tag.split("}")[-1]
        if tag == "rect":
            rects.append(tuple(float(e.get(k, "0")) for k in ("x", "y", "width", "height", "rx"))
                         + (colour(e.get("fill")),))
        elif tag == "path":
            points = [(float(x), float(y)) for x, y in re.findall(r"[ML]\s*([-\d.]+)[ ,]+([-\d.]+)", e.get("d"))]
            lines.append((points, float(e.get("stroke-width", "1")) / 2, colour(e.get("stroke"))))
    return rects, lines


RECTS, LINES = read_drawing(SVG)


def in_rounded(x, y, left, top, width, height, radius):
    if not (left <= x <= left + width and top <= y <= top + height):
        return False
    cx = min(max(x, left + radius), left + width - radius)
    cy = min(max(y, top + radius), top + height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def near_line(x, y, points, half_width):
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        if math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half_width:
            return True
    return False


def color_at(x, y):
    """The colour of the drawing at (x, y) on its 64 x 64 grid, or None: the
    topmost shape (the last drawn) that covers it."""
    for points, half_width, c in reversed(LINES):
        if near_line(x, y, points, half_width):
            return c
    for left, top, width, height, radius, c in reversed(RECTS):
        if in_rounded(x, y, left, top, width, height, radius):
            return c
    return None


def render(size):
    rows = []
    step = 64.0 / size / SAMPLES
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            r = g = b = hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = color_at((px * SAMPLES + sx + 0.5) * step, (py * SAMPLES + sy + 0.5) * step)
                    if c:
                        r, g, b, hits = r + c[0], g + c[1], b + c[2], hits + 1
            if hits:
                row += bytes((r // hits, g // hits, b // hits, hits * 255 // (SAMPLES * SAMPLES)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main(path):
    images = [render(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
