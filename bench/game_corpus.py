#!/usr/bin/env python3
"""Assembles a game-like corpus in the folder given, from what a Debian machine has: uncompressed
bitmaps made from the icon theme's PNG images (24-bit and 32-bit true colour, and 8-bit with a
palette), 16-bit and 8-bit PCM sound made here (a tune of plucked notes with some noise), and
beside them the programs and texts that bench/archive.sh copies in. Prints each file made."""
import math
import os
import random
import struct
import sys
import zlib


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG without interlace, as rows of RGBA bytes."""
    data = open(path, "rb").read()
    at, idat, width, height, kind = 8, b"", 0, 0, 0
    while at < len(data):
        size, tag = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                return None
        elif tag == b"IDAT":
            idat += body
        at += 12 + size
    step = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    rows, previous, at = [], bytearray(width * step), 0
    for _ in range(height):
        kind_of_filter, line = raw[at], bytearray(raw[at + 1:at + 1 + width * step])
        at += 1 + width * step
        for i in range(len(line)):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line if step == 4 else bytearray(
            b for x in range(width) for b in (*line[x * 3:x * 3 + 3], 255)))
        previous = line
    return width, height, rows


def write_bmp(path, width, height, rows, bits):
    """A bottom-up BMP: 32 or 24 bits a pixel (on white where transparent), or 8 with a palette of
    6 levels a colour."""
    def on_white(p, x):
        alpha = p[x * 4 + 3]
        return [(p[x * 4 + c] * alpha + 255 * (255 - alpha)) // 255 for c in (2, 1, 0)]
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(width):
            blue, green, red = on_white(row, x)
            if bits == 32:
                line += bytes((blue, green, red, row[x * 4 + 3]))
            elif bits == 24:
                line += bytes((blue, green, red))
            else:
                line.append(36 * (red * 6 // 256) + 6 * (green * 6 // 256) + blue * 6 // 256)
        line += b"\0" * (-len(line) % 4)
        pixels += line
    palette = b"".join(bytes((b * 51, g * 51, r * 51, 0)) for r in range(6) for g in range(6)
                       for b in range(6)) + b"\0" * 4 * 40 if bits == 8 else b""
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       256 if bits == 8 else 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + palette + pixels)


def write_wav(path, rate, bits, seconds, seed):
    """A tune of plucked notes, decaying harmonics with a little noise, as mono PCM."""
    chance = random.Random(seed)
    samples, at = [], 0.0
    total = int(rate * seconds)
    while len(samples) < total:
        note = 220 * 2 ** (chance.randrange(24) / 12)
        length = int(rate * chance.choice((0.125, 0.25, 0.5)))
        for n in range(length):
            t = n / rate
            value = sum(math.sin(2 * math.pi * note * k * t) / k for k in (1, 2, 3, 5))
            samples.append(value * math.exp(-4 * t) * 0.45 + chance.uniform(-0.01, 0.01))
    samples = samples[:total]
    if bits == 16:
        data = b"".join(struct.pack("<h", max(-32768, min(32767, int(s * 32767)))) for s in samples)
    else:
        data = bytes(max(0, min(255, int(128 + s * 127))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * bits // 8, bits // 8, bits)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " +
                  struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data)


def main():
    folder = sys.argv[1]
    icons = "/usr/share/icons/Adwaita/512x512"
    images = sorted(os.path.join(top, name) for top, _, names in os.walk(icons) for name in names
                    if name.endswith(".png"))[:12]
    made = 0
    for n, image in enumerate(images):
        picture = read_png(image)
        if picture is None:
            continue
        bits = (24, 32, 8)[made % 3]
        name = os.path.join(folder, "PIC%02d.BMP" % made)
        write_bmp(name, *picture, bits)
        print("bitmap %2d bits %s" % (bits, image))
        made += 1
        if made == 6:
            break
    write_wav(os.path.join(folder, "MUSIC.WAV"), 22050, 16, 20, 1)
    write_wav(os.path.join(folder, "SPEECH.WAV"), 11025, 16, 15, 2)
    write_wav(os.path.join(folder, "BLIP.WAV"), 11025, 8, 20, 3)
    print("sound MUSIC.WAV and SPEECH.WAV (16-bit), BLIP.WAV (8-bit)")


if __name__ == "__main__":
    main()
