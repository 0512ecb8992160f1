#!/usr/bin/env python3
"""Camera-style JPEG structures for the test pictures.

  camera_jpeg.py mpf <picture.jpg> <preview.jpg> <out.jpg>
      Adds a Multi-Picture index (APP2 "MPF\\0") after the picture's EXIF block (or its SOI) and
      appends the preview after the picture, typed as a large thumbnail, as cameras store it: the
      first entry is the picture itself at offset 0, the preview's offset counts from the MP
      header's byte-order field.
  camera_jpeg.py damage <in.jpg> <out.jpg> <thumbnail-past-end|thumbnail-length-overflow|mpf-loop>
      Breaks one preview structure of a camera-style JPEG in place of the rest.
  camera_jpeg.py damage <in.jpg> <out.jpg> <orientation-pair|orientation-long|orientation-nine|
                                            orientation-past-end>
      Rewrites IFD0's orientation entry as a malformed one: two SHORTs (6, 0), a LONG of 6, a SHORT
      of 9, three SHORTs stored past the file's end.
"""
import struct
import sys

LARGE_THUMBNAIL_FULL_HD = 0x00010002
PRIMARY = 0x20030000


def segments(data):
    """(marker, offset, length) of the segments before the scan data."""
    p = 2
    while p + 4 <= len(data):
        if data[p] != 0xFF:
            raise ValueError("not a marker at %d" % p)
        marker = data[p + 1]
        if marker == 0xDA:
            return
        length = struct.unpack(">H", data[p + 2:p + 4])[0]
        yield marker, p, length
        p += 2 + length


SEGMENT_BYTES = 2 + 2 + 4 + 8 + (2 + 3 * 12 + 4) + 2 * 16


def mpf_segment(primary_size, preview_size, preview_offset):
    """The APP2 segment: header, MP index IFD (version, number of images, entry list), entries."""
    entries_at = 8 + 2 + 3 * 12 + 4
    ifd = struct.pack(">H", 3)
    ifd += struct.pack(">HHI4s", 0xB000, 7, 4, b"0100")
    ifd += struct.pack(">HHII", 0xB001, 4, 1, 2)
    ifd += struct.pack(">HHII", 0xB002, 7, 32, entries_at)
    ifd += struct.pack(">I", 0)
    entries = struct.pack(">IIIHH", PRIMARY, primary_size, 0, 0, 0)
    entries += struct.pack(">IIIHH", LARGE_THUMBNAIL_FULL_HD, preview_size, preview_offset, 0, 0)
    body = b"MPF\0" + b"MM" + struct.pack(">HI", 42, 8) + ifd + entries
    segment = b"\xFF\xE2" + struct.pack(">H", len(body) + 2) + body
    assert len(segment) == SEGMENT_BYTES
    return segment


def add_mpf(picture, preview):
    at = 2
    for marker, offset, length in segments(picture):
        if marker == 0xE1:
            at = offset + 2 + length
    primary_size = len(picture) + SEGMENT_BYTES
    header = at + 8  # the byte-order field, after marker, length and "MPF\0"
    segment = mpf_segment(primary_size, len(preview), primary_size - header)
    return picture[:at] + segment + picture[at:] + preview


def mpf_header(data):
    for marker, offset, length in segments(data):
        if marker == 0xE2 and data[offset + 4:offset + 8] == b"MPF\0":
            return offset + 8
    raise ValueError("no MPF segment")


def exif_ifd0(data):
    """Byte order, the EXIF structure's start and IFD0's absolute offset."""
    for marker, offset, length in segments(data):
        if marker == 0xE1 and data[offset + 4:offset + 10] == b"Exif\0\0":
            base = offset + 10
            e = "<" if data[base:base + 2] == b"II" else ">"
            return e, base, base + struct.unpack(e + "I", data[base + 4:base + 8])[0]
    raise ValueError("no EXIF segment")


def exif_ifd1_entries(data):
    """Absolute offsets of the thumbnail's offset and length values (little- or big-endian)."""
    e, base, ifd0 = exif_ifd0(data)
    n = struct.unpack(e + "H", data[ifd0:ifd0 + 2])[0]
    ifd1 = base + struct.unpack(e + "I", data[ifd0 + 2 + 12 * n:ifd0 + 6 + 12 * n])[0]
    n = struct.unpack(e + "H", data[ifd1:ifd1 + 2])[0]
    found = {}
    for i in range(n):
        entry = ifd1 + 2 + 12 * i
        tag = struct.unpack(e + "H", data[entry:entry + 2])[0]
        found[tag] = entry + 8
    if 0x0201 not in found or 0x0202 not in found:
        raise ValueError("no EXIF thumbnail")
    return e, found[0x0201], found[0x0202]


def exif_ifd0_entry(data, tag):
    """Byte order and absolute offset of IFD0's entry with the tag."""
    e, base, ifd0 = exif_ifd0(data)
    n = struct.unpack(e + "H", data[ifd0:ifd0 + 2])[0]
    for i in range(n):
        entry = ifd0 + 2 + 12 * i
        if struct.unpack(e + "H", data[entry:entry + 2])[0] == tag:
            return e, entry
    raise ValueError("no IFD0 entry %d" % tag)


ORIENTATION_DAMAGE = {  # type, count, value field
    "orientation-pair": lambda e, size: struct.pack(e + "HIHH", 3, 2, 6, 0),
    "orientation-long": lambda e, size: struct.pack(e + "HII", 4, 1, 6),
    "orientation-nine": lambda e, size: struct.pack(e + "HIHH", 3, 1, 9, 0),
    "orientation-past-end": lambda e, size: struct.pack(e + "HII", 3, 3, size + 4096),
}


def damage(data, kind):
    if kind in ORIENTATION_DAMAGE:
        e, entry = exif_ifd0_entry(data, 0x0112)
        data = bytearray(data)
        data[entry + 2:entry + 12] = ORIENTATION_DAMAGE[kind](e, len(data))
        return bytes(data)
    data = bytearray(data)
    if kind == "thumbnail-past-end":
        e, at, _ = exif_ifd1_entries(data)
        data[at:at + 4] = struct.pack(e + "I", len(data) + 4096)
    elif kind == "thumbnail-length-overflow":
        e, _, length = exif_ifd1_entries(data)
        data[length:length + 4] = struct.pack(e + "I", 0xFFFFFFFF)
    elif kind == "mpf-loop":
        header = mpf_header(data)
        ifd = header + 8
        # The index's next link points back at the index, its entry list at the MP header, and the
        # preview's entry at the primary image's entry.
        data[ifd + 2 + 36:ifd + 2 + 40] = struct.pack(">I", 8)
        data[ifd + 2 + 24 + 8:ifd + 2 + 24 + 12] = struct.pack(">I", 0)
        data[ifd + 2 + 12 + 8:ifd + 2 + 12 + 12] = struct.pack(">I", 0xFFFFFFFF)
    else:
        raise ValueError("unknown damage " + kind)
    return bytes(data)


def main(argv):
    if len(argv) == 5 and argv[1] == "mpf":
        picture, preview = open(argv[2], "rb").read(), open(argv[3], "rb").read()
        open(argv[4], "wb").write(add_mpf(picture, preview))
    elif len(argv) == 5 and argv[1] == "damage":
        open(argv[3], "wb").write(damage(open(argv[2], "rb").read(), argv[4]))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
