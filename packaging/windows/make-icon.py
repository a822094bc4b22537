#!/usr/bin/env python3
"""Writes reporteria-bi.ico, the Windows executables' icon, from the drawing of
packaging/reporteria-bi.svg (the same one app/iconoprograma.cpp paints): a
few rectangles and a line are simple enough to rasterize here, without an
image library.

    python3 packaging/windows/make-icon.py packaging/windows/reporteria-bi.ico
"""
import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 256)
SAMPLES = 4  # per pixel and axis

BLUE = (0x1F, 0x4E, 0x79)
WHITE = (0xFF, 0xFF, 0xFF)
LIGHT = (0x9D, 0xC3, 0xE6)
ORANGE = (0xF4, 0xB1, 0x83)
LINE = ((12, 30), (26, 20), (38, 24), (52, 10))


def in_rounded(x, y, left, top, width, height, radius):
    if not (left <= x <= left + width and top <= y <= top + height):
        return False
    cx = min(max(x, left + radius), left + width - radius)
    cy = min(max(y, top + radius), top + height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def near_line(x, y, half_width):
    for (ax, ay), (bx, by) in zip(LINE, LINE[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        if math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half_width:
            return True
    return False


def color_at(x, y):
    """The colour of the drawing at (x, y) on its 64 x 64 grid, or None."""
    if near_line(x, y, 1.5):
        return ORANGE
    for left, top, width, height, colour in ((14, 34, 8, 18, WHITE), (28, 24, 8, 28, LIGHT),
                                             (42, 14, 8, 38, WHITE)):
        if left <= x <= left + width and top <= y <= top + height:
            return colour
    if in_rounded(x, y, 4, 4, 56, 56, 8):
        return BLUE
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
