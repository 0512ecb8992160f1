#!/usr/bin/env python3
"""Writes a blue-grey PNG with a 1-pixel checkerboard of 256 x 256 at its bottom-right corner
(black where column + row is even), its last column and row red there: the pattern a view at full
detail shows exactly. For sizes ImageMagick's resource policy refuses (a side past 16384).
Usage: corner_png.py <file> <width> <height>
"""
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    side = 256
    grey = bytes((0x40, 0x50, 0x80))
    black, white, red = bytes(3), bytes((255, 255, 255)), bytes((255, 0, 0))
    plain = b"\0" + grey * width
    rows = []
    for y in range(height):
        if y < height - side:
            rows.append(plain)
            continue
        if y == height - 1:
            corner = red * side
        else:
            corner = b"".join(black if (x + y) % 2 == 0 else white for x in range(width - side, width - 1)) + red
        rows.append(b"\0" + grey * (width - side) + corner)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) +
                  chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
