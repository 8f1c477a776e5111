#!/usr/bin/env python3
"""Writes an .ico from square PNG files, every entry an uncompressed 32-bit bitmap.

Usage: write_ico.py OUT.ico IN.png [IN.png ...]   (needs ImageMagick for reading PNGs)

Image tools store the 256-pixel entry PNG-compressed. Uncompressed entries make the file
larger but let the program read its icon in about half the time at start-up; every
Windows version since Vista reads both kinds.
"""
import struct
import subprocess
import sys


def bitmap_entry(png):
    size = int(subprocess.check_output(["identify", "-format", "%w", png]))
    rgba = subprocess.check_output(["convert", png, "-depth", "8", "rgba:-"])
    if len(rgba) != size * size * 4:
        sys.exit(f"{png}: not a square image")
    # Bitmap rows run bottom-up, pixels as blue, green, red, alpha.
    pixels = bytearray()
    for y in reversed(range(size)):
        row = rgba[y * size * 4:(y + 1) * size * 4]
        for x in range(0, len(row), 4):
            r, g, b, a = row[x:x + 4]
            pixels += bytes((b, g, r, a))
    # The 1-bit mask is unused where alpha is present; rows pad to 32 bits.
    mask = bytes(((size + 31) // 32) * 4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return size, header + bytes(pixels) + mask


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    entries = [bitmap_entry(png) for png in sys.argv[2:]]
    offset = 6 + 16 * len(entries)
    directory, data = b"", b""
    for size, blob in entries:
        # A width or height of 256 is written as 0.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32,
                                 len(blob), offset)
        offset += len(blob)
        data += blob
    with open(sys.argv[1], "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(entries)) + directory + data)


if __name__ == "__main__":
    main()
