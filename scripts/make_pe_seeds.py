#!/usr/bin/env python3
"""Writes small PE images as seeds for the PE summary fuzz target.

Each image has a DOS header, file and optional headers, and a section table whose first section
holds the import descriptors, the delay-import descriptors and the DLL names.
Usage: scripts/make_pe_seeds.py [output-folder]   (default: fuzz/corpus/pe_summary_fuzz)
"""
import os
import struct
import sys

PE_OFFSET = 0x80
SECTION_RVA = 0x1000


def image(imports, delay_imports, pe64=True, subsystem=2, sections=1, delay_size=None, import_rva=True):
    optional = PE_OFFSET + 24
    optional_size = 240 if pe64 else 224
    directories = optional + (112 if pe64 else 96)
    table = optional + optional_size
    data_offset = (table + 40 * sections + 0x1FF) & ~0x1FF

    delay_at = (len(imports) + 1) * 20
    names_at = delay_at + (len(delay_imports) + 1) * 32
    data = bytearray(names_at)

    def add_name(name):
        rva = SECTION_RVA + len(data)
        data.extend(name.encode("ascii") + b"\0")
        return rva

    for i, name in enumerate(imports):
        struct.pack_into("<IIIII", data, i * 20, SECTION_RVA, 0, 0, add_name(name), SECTION_RVA)
    for i, name in enumerate(delay_imports):
        struct.pack_into("<8I", data, delay_at + i * 32, 1, add_name(name), *([SECTION_RVA] * 6))

    b = bytearray(data_offset)
    b[0:2] = b"MZ"
    struct.pack_into("<I", b, 60, PE_OFFSET)
    b[PE_OFFSET:PE_OFFSET + 4] = b"PE\0\0"
    struct.pack_into("<HH", b, PE_OFFSET + 4, 0x8664 if pe64 else 0x14C, sections)
    struct.pack_into("<H", b, PE_OFFSET + 20, optional_size)
    struct.pack_into("<H", b, optional, 0x20B if pe64 else 0x10B)
    struct.pack_into("<H", b, optional + 68, subsystem)
    struct.pack_into("<I", b, directories - 4, 16)
    if import_rva:
        struct.pack_into("<II", b, directories + 8, SECTION_RVA, delay_at)
    if delay_imports:
        size = delay_size if delay_size is not None else (len(delay_imports) + 1) * 32
        struct.pack_into("<II", b, directories + 13 * 8, SECTION_RVA + delay_at, size)
    struct.pack_into("<8sIIII", b, table, b".rdata", len(data), SECTION_RVA, len(data), data_offset)
    return bytes(b + data)


SEEDS = {
    "pe64_gui_imports_delay": image(["KERNEL32.dll", "USER32.dll", "msvcrt.dll"], ["D2D1.dll", "dwrite.dll"]),
    "pe32_console": image(["kernel32.dll"], [], pe64=False, subsystem=3),
    "pe64_no_imports": image([], [], sections=2, import_rva=False),
    "pe64_outside_runtime": image(["libstdc++-6.dll", "api-ms-win-core-synch-l1-2-0.dll"],
                                  ["vcruntime140.dll", "d2d1.dll"], delay_size=32),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus",
                                                              "pe_summary_fuzz")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
