#!/usr/bin/env python3
"""The drawn assets: the window's pictures keep their keyed-out white outside
the drawings at every resolution; the desktop icon's committed files are what
assets/draw_pictures.py draws, and its SVG looks like its PNGs at every size.

    tests/assets/assets_test.py ASSETS_DIR [PICTURES_DIR]

The window leaves out every pixel of a picture that has exactly the colour of
its bottom-left pixel; that white must therefore reach no pixel that cannot
be reached from the picture's edge through white, or the page would show
through the drawing. Checked for NAME.png, NAME@2x.png and NAME@3x.png of
every picture that tervalo.qrc holds (the icon) and that PICTURES_DIR's
pictures.qrc holds (the filter pictures the build drew there), with their
sizes 1, 2 and 3 times the 1x size that draw_pictures.py draws it at. (That the filter table's pictures
are among them is the window test's check.) tervalo.qrc holds the icon in
every size of the icon theme as well, for the window manager.

Checks icons/hicolor/NxN/tervalo.png for N = 16 to 256 (N x N, RGBA, the
corners transparent) and icons/tervalo.svg byte for byte against a fresh
drawing; then, where rsvg-convert is installed, renders the SVG at each N and
compares it with the PNG: no more than 2 % of the pixels may differ by more
than a quarter in a premultiplied channel, and the mean difference must stay
within 6 of 255 (the two renderers smooth edges a little differently, which
counts most at 16 px, and the SVG's gradients are sampled at 21 stops). Exits 0, 1 on a difference, 77 (a skip) when only the
rendering check could not run.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from xml.etree import ElementTree

SIZES = (16, 24, 32, 48, 64, 128, 256)
SCALES = (1, 2, 3)


def scaled_name(name, scale):
    return name + ("" if scale == 1 else "@%dx" % scale) + ".png"


def qrc_pictures(folder, qrc, failures, icon_theme):
    """The pictures the program loads: each NAME.png at the top of the
    resource file, which must come with its other scales; and in tervalo.qrc
    the icon theme's PNGs, every size of which the window hands the window
    manager."""
    files = {f.text for f in ElementTree.parse(os.path.join(folder, qrc)).getroot().iter("file")}
    names = sorted(f[:-len(".png")] for f in files if f.endswith(".png") and "@" not in f and "/" not in f)
    for n in SIZES if icon_theme else ():
        if "icons/hicolor/%dx%d/tervalo.png" % (n, n) not in files:
            failures.append("%s lacks the %d px icon" % (qrc, n))
    for name in names:
        for scale in SCALES:
            if scaled_name(name, scale) not in files:
                failures.append("%s lacks %s" % (qrc, scaled_name(name, scale)))
    return names


def read_png(path):
    """Width, height and rows of (r, g, b, a) tuples of an 8-bit RGB(A) PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6) and body[12] == 0, (path, depth, colour)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    bpp = 4 if colour == 6 else 3
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + bpp]) + ((255,) if bpp == 3 else ()) for x in range(width)])
        previous = line
    return width, height, rows


def premultiplied(pixel):
    r, g, b, a = pixel
    return (r * a / 255, g * a / 255, b * a / 255, a)


def enclosed_keyed_pixels(rows):
    """Pixels of the bottom-left colour that no path of that colour joins to
    the picture's edge."""
    height, width = len(rows), len(rows[0])
    keyed = rows[-1][0]
    seen = [[False] * width for _ in range(height)]
    stack = [(x, y) for x in range(width) for y in (0, height - 1)] + \
            [(x, y) for y in range(height) for x in (0, width - 1)]
    while stack:
        x, y = stack.pop()
        if 0 <= x < width and 0 <= y < height and not seen[y][x] and rows[y][x] == keyed:
            seen[y][x] = True
            stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return sum(1 for y in range(height) for x in range(width) if rows[y][x] == keyed and not seen[y][x])


def check_pictures(assets, names, draw_pictures, failures):
    drawn = {name: (size, background) for name, _, size, background in draw_pictures.PICTURES}
    for name in names:
        if name not in drawn:
            failures.append("%s is in %s but draw_pictures.py does not draw it" % (name, assets))
            continue
        (width, height), background = drawn[name]
        for scale in SCALES:
            path = os.path.join(assets, scaled_name(name, scale))
            w, h, rows = read_png(path)
            if (w, h) != (width * scale, height * scale):
                failures.append("%s is %dx%d, not %dx%d" % (path, w, h, width * scale, height * scale))
            elif background == draw_pictures.WHITE:  # drawn on the white the window keys out
                if rows[-1][0][:3] != (255, 255, 255):
                    failures.append("%s: the bottom-left pixel is not white" % path)
                enclosed = enclosed_keyed_pixels(rows)
                if enclosed:
                    failures.append("%s: %d white pixels inside the drawing would be left out" % (path, enclosed))


def main():
    assets = sys.argv[1]
    sys.dont_write_bytecode = True  # nothing written into the source tree
    sys.path.insert(0, assets)
    import draw_pictures

    failures = []
    check_pictures(assets, qrc_pictures(assets, "tervalo.qrc", failures, True), draw_pictures, failures)
    if len(sys.argv) > 2:  # the filter pictures the build drew
        pictures = sys.argv[2]
        check_pictures(pictures, qrc_pictures(pictures, "pictures.qrc", failures, False), draw_pictures, failures)
    icons = os.path.join(assets, "icons")
    with tempfile.TemporaryDirectory() as fresh:
        svg = draw_pictures.SvgCanvas(32, 32)
        draw_pictures.icon(svg)
        svg.write_svg(os.path.join(fresh, "tervalo.svg"))
        with open(os.path.join(fresh, "tervalo.svg"), "rb") as a, open(os.path.join(icons, "tervalo.svg"), "rb") as b:
            if a.read() != b.read():
                failures.append("icons/tervalo.svg is not what draw_pictures.py draws")
        for n in SIZES:
            committed = os.path.join(icons, "hicolor", "%dx%d" % (n, n), "tervalo.png")
            drawn = os.path.join(fresh, "%d.png" % n)
            draw_pictures.render(draw_pictures.icon, (32, 32), (0, 0, 0, 0), n / 32).write_png(drawn)
            with open(drawn, "rb") as a, open(committed, "rb") as b:
                if a.read() != b.read():
                    failures.append("%s is not what draw_pictures.py draws" % committed)
            width, height, rows = read_png(committed)
            if (width, height) != (n, n):
                failures.append("%s is %dx%d" % (committed, width, height))
            elif any(rows[y][x][3] != 0 for x, y in ((0, 0), (n - 1, 0), (0, n - 1), (n - 1, n - 1))):
                failures.append("%s has no transparent corners" % committed)

        rsvg = shutil.which("rsvg-convert")
        rendered = 0
        if rsvg:
            for n in SIZES:
                out = os.path.join(fresh, "svg%d.png" % n)
                subprocess.run([rsvg, "-w", str(n), "-h", str(n), "-o", out, os.path.join(icons, "tervalo.svg")],
                               check=True)
                _, _, svg_rows = read_png(out)
                _, _, png_rows = read_png(os.path.join(icons, "hicolor", "%dx%d" % (n, n), "tervalo.png"))
                total, far = 0.0, 0
                for svg_row, png_row in zip(svg_rows, png_rows):
                    for s, p in zip(svg_row, png_row):
                        d = [abs(x - y) for x, y in zip(premultiplied(s), premultiplied(p))]
                        total += sum(d) / 4
                        far += max(d) > 64
                mean = total / (n * n)
                print("%3d px: SVG against PNG, mean difference %.2f of 255, %.2f %% of pixels far apart"
                      % (n, mean, 100 * far / (n * n)))
                if mean > 6 or far > 0.02 * n * n:
                    failures.append("the SVG rendered at %d px does not look like the PNG" % n)
                rendered += 1

    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    if not rendered:
        print("SKIP: rsvg-convert (Debian's librsvg2-bin) is not installed; the SVG was not rendered")
        return 77
    print("PASS: the pictures at 1x, 2x and 3x; the icon in %d sizes and as SVG" % len(SIZES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
