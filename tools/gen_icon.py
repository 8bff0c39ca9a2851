#!/usr/bin/env python3
"""Draws the installer's icon (resources/kestro.ico): 48, 32 and 16 pixels, each at 8 and
32 bits per pixel. Pure Python so it runs anywhere; the output is committed."""
import math
import struct
import sys


def pixel(size, x, y):
    """Straight-alpha BGRA of a rounded badge with a stylised speed arrow."""
    cx = cy = (size - 1) / 2.0
    r = size * 0.46
    # anti-aliased disc: 4x4 supersampling
    cover = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4 - 0.5, y + (sy + 0.5) / 4 - 0.5
            if (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                cover += 1
    a = cover * 255 // 16
    t = y / max(1, size - 1)
    red, green, blue = int(20 + 30 * t), int(170 - 90 * t), int(240 - 60 * t)
    # a white chevron pointing right: the accelerator's mark
    u, v = (cx - x) / r, (y - cy) / r
    d = abs(v) * 0.9 + u * -1.0
    if -0.35 < d < 0.05 and abs(v) < 0.62 and -0.5 < u < 0.55:
        red, green, blue = 250, 250, 250
    return blue, green, red, a


def image(size, bpp):
    pixels = [[pixel(size, x, y) for x in range(size)] for y in range(size)]
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, 0, 0, 0, 0, 0)
    rows = []
    palette = b""
    if bpp == 32:
        for y in reversed(range(size)):
            rows.append(b"".join(struct.pack("BBBB", *pixels[y][x]) for x in range(size)))
    else:
        # 6x6x6 colour cube plus greys; transparency through the AND mask
        colours = [(b * 51, g * 51, r * 51) for r in range(6) for g in range(6) for b in range(6)]
        colours += [(i * 6, i * 6, i * 6) for i in range(40)]
        palette = b"".join(struct.pack("BBBB", b, g, r, 0) for b, g, r in colours)
        for y in reversed(range(size)):
            row = bytearray()
            for x in range(size):
                b, g, r, a = pixels[y][x]
                row.append(round(r / 51) * 36 + round(g / 51) * 6 + round(b / 51))
            rows.append(bytes(row) + b"\0" * ((-len(row)) % 4))
    mask = []
    for y in reversed(range(size)):
        bits = 0
        row = bytearray()
        for x in range(size):
            bits = (bits << 1) | (1 if pixels[y][x][3] < 128 else 0)
            if x % 8 == 7:
                row.append(bits)
                bits = 0
        if size % 8:
            row.append(bits << (8 - size % 8))
        mask.append(bytes(row) + b"\0" * ((-len(row)) % 4))
    return header + palette + b"".join(rows) + b"".join(mask)


def main(out):
    entries = [(s, b) for s in (48, 32, 16) for b in (8, 32)]
    blobs = [image(s, b) for s, b in entries]
    data = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for (s, b), blob in zip(entries, blobs):
        data += struct.pack("<BBBBHHII", s, s, 0 if b == 32 else 0, 0, 1, b, len(blob), offset)
        offset += len(blob)
    with open(out, "wb") as f:
        f.write(data + b"".join(blobs))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/kestro.ico")
