#!/usr/bin/env python3
"""Draws the program's two icons and writes them as .ico files next to this script.

    notgot.ico  the program icon, shown while no window is hidden: an empty tray
    got.ico     shown while windows are hidden: the tray holding a window
    about.ico   the About box's picture: a window waiting above the tray
    about1.ico  to about4.ico: the About box's animation, a window sinking into the tray

Each file holds 16, 32 and 48 pixel images, 32-bit colour with alpha, stored as PNG inside the
.ico (Windows reads those since Vista; the program needs Windows 7): a tenth of the bytes of
uncompressed bitmaps, which matters because all seven go into hidaway.exe. The output depends
on nothing but this script (no fonts, no random numbers, fixed compression), so running it again
gives the same bytes; the .ico files are committed, and the build uses them without running
Python.

Usage: python3 make_icons.py [OUTPUT_DIR]
"""
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48)
SUPERSAMPLE = 4  # sub-pixels per pixel and axis, for smooth edges

# Colours as (red, green, blue).
TRAY_DARK = (32, 64, 120)
TRAY_LIGHT = (70, 130, 210)
SLOT = (230, 238, 250)
WINDOW_FRAME = (200, 90, 20)
WINDOW_TITLE = (240, 140, 40)
WINDOW_BODY = (255, 250, 235)
ABOUT_FRAME = (40, 120, 70)
ABOUT_TITLE = (80, 180, 110)
ABOUT_STAR = (235, 180, 20)
# How far the window has sunk into the tray in each frame of the About box's animation.
FRAME_DROPS = (-0.04, 0.08, 0.20, 0.32)


def rounded_rect(x0, y0, x1, y1, r):
    """A filled rectangle with rounded corners, in units of the icon's side (0..1)."""

    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def tray_layers():
    """The tray: a rounded box open at the top, seen from the front."""
    return [
        (rounded_rect(0.06, 0.40, 0.94, 0.94, 0.10), TRAY_DARK),
        (rounded_rect(0.11, 0.45, 0.89, 0.89, 0.07), TRAY_LIGHT),
        (rounded_rect(0.20, 0.52, 0.80, 0.66, 0.04), SLOT),
    ]


def window_layers(dy=0.0, frame=WINDOW_FRAME, title=WINDOW_TITLE):
    """A small application window dropping into the tray, lowered by dy."""
    return [
        (rect(0.22, 0.06 + dy, 0.78, 0.60 + dy), frame),
        (rect(0.27, 0.11 + dy, 0.73, 0.20 + dy), title),
        (rect(0.27, 0.24 + dy, 0.73, 0.55 + dy), WINDOW_BODY),
    ]


def sparkle_layers():
    """Two small stars beside the window: the About box's picture is the program's greeting."""

    def star(cx, cy, r):
        return lambda x, y: abs(x - cx) * abs(y - cy) <= r * r * 0.08 and abs(x - cx) + abs(y - cy) <= r

    return [(star(0.10, 0.14, 0.09), ABOUT_STAR), (star(0.90, 0.26, 0.07), ABOUT_STAR)]


def down_arrow_layers():
    """An arrow pointing into the empty tray: "windows will go here"."""

    def arrow(x, y):
        shaft = 0.42 <= x <= 0.58 and 0.06 <= y <= 0.28
        head = 0.28 <= y <= 0.46 and abs(x - 0.5) <= (0.46 - y) * 1.25
        return shaft or head

    return [(arrow, TRAY_DARK)]


def render(layers, size):
    """Returns rows of (r, g, b, a), top row first; later layers paint over earlier ones."""
    n = SUPERSAMPLE
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    colour = None
                    for inside, c in layers:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            covered = acc[3]
            if covered:
                r, g, b = (round(acc[i] / covered) for i in range(3))
                a = round(255 * covered / (n * n))
            else:
                r = g = b = a = 0
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered_row(row, prior):
    """The row under the PNG filter that leaves the smallest sum of bytes (the usual heuristic)."""
    bpp = 4
    best = None
    for kind in range(5):
        out = bytearray((kind,))
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            predictor = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
            out.append((x - predictor) & 0xFF)
        cost = sum(v if v < 128 else 256 - v for v in out[1:])
        if best is None or cost < best[0]:
            best = (cost, out)
    return best[1]


def icon_image(rows):
    """One icon image: a PNG of the RGBA pixels, top row first."""
    size = len(rows)
    raw = bytearray()
    prior = bytes(size * 4)
    for row in rows:
        line = bytes(v for pixel in row for v in pixel)
        raw += filtered_row(line, prior)
        prior = line
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA, not interlaced
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def ico(images):
    """An .ico file: ICONDIR, one ICONDIRENTRY per image, then the images."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        body += data
    return out + body


def write_icon(path, layers):
    images = [(size, icon_image(render(layers, size))) for size in SIZES]
    with open(path, "wb") as f:
        f.write(ico(images))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out_dir, exist_ok=True)
    write_icon(os.path.join(out_dir, "notgot.ico"), down_arrow_layers() + tray_layers())
    write_icon(os.path.join(out_dir, "got.ico"), window_layers() + tray_layers())
    write_icon(os.path.join(out_dir, "about.ico"),
               sparkle_layers() + window_layers(-0.04, ABOUT_FRAME, ABOUT_TITLE) + tray_layers())
    for n, dy in enumerate(FRAME_DROPS, start=1):
        write_icon(os.path.join(out_dir, f"about{n}.ico"),
                   window_layers(dy, ABOUT_FRAME, ABOUT_TITLE) + tray_layers())


if __name__ == "__main__":
    main()
