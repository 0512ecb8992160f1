#!/usr/bin/env python3
"""Writes a PNG whose header states any size, with only its first rows of pixels (zeros) after it.

A picture refused by the size its header states needs no more; the rows that are there are enough
for a codec that decodes past what it could allocate to meet them.
Usage: huge_png.py <file> <width> <height> <rows>
"""
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    path, width, height, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    row = bytes(1 + 3 * width)  # filter 0, then 8-bit RGB zeros
    packer = zlib.compressobj(1)
    idat = b"".join(packer.compress(row) for _ in range(rows)) + packer.flush()
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", idat))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
