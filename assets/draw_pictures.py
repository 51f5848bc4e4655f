#!/usr/bin/env python3
"""Draws the filter pictures and the program icon.

    python3 assets/draw_pictures.py            # the icon, beside this script
    python3 assets/draw_pictures.py --names NAMES --qrc FILE.qrc FOLDER

The icon is kept beside this script: icon.png at 1x, icon@2x.png and
icon@3x.png at twice and three times the resolution for screens scaled above
1x, icons/tervalo.svg and icons/hicolor/NxN/tervalo.png (N = 16 to 256) for
the desktop's icon theme.

The filter pictures are drawn by the build: each row of the core's filter
table names its picture, the build writes those names to a file, one a line,
and --names draws each at 1x, 2x and 3x (NAME.png, NAME@2x.png, NAME@3x.png)
into FOLDER with a resource file that lists them. A picture is the entry of
that name in PICTURES below (its drawing, its size at 1x and its background);
a new filter type needs only its entry there. --drawings MODULE.py adds the
PICTURES of another module (a test build's own type).

Standard library only. Every shape is given in the picture's 1x pixels and
rendered at four samples per output pixel in each direction, then averaged
down, so the edges are smooth at every resolution while the background stays
pure white (255, 255, 255): the window makes exactly that colour transparent,
so the bottom-left pixel of both pictures must be left white, and nothing
inside a drawing may be that white, or the page would show through it. The
arrows are therefore drawn off-white. The icon has a transparent background
instead. The output is byte for byte reproducible.
"""

import argparse
import importlib.util
import math
import multiprocessing
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4

STEEL = ((88, 94, 102), (152, 158, 166), (230, 233, 238))
BLUE = ((16, 46, 92), (36, 92, 164), (128, 176, 230))
BRASS = ((112, 84, 28), (188, 150, 64), (246, 222, 150))
OUTLINE = (38, 42, 48)
PLATE = (214, 218, 224)
PLATE_TEXT = (104, 110, 118)
WHITE = (255, 255, 255)
# The arrows' white: light enough to read as white on the blue housing, but
# not the background's exact white, which the window keys out.
OFF_WHITE = (246, 246, 246)


def write_if_changed(path, data):
    """Writes data unless the file holds it already, so that what the build
    makes from the file is not made again."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as out:
        out.write(data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def metal(ramp, u):
    """Colour across a cylinder seen from the side, u = 0..1 over its width;
    the light comes from the upper left, so the brightest line is at 0.3."""
    k = 1.0 - abs(u - 0.3) / 0.7
    k = max(0.0, min(1.0, k)) ** 1.3
    shadow, base, highlight = ramp
    return mix(shadow, base, k * 2) if k < 0.5 else mix(base, highlight, (k - 0.5) * 2)


class Canvas:
    """A raster of width x height picture pixels (the 1x size), drawn at scale
    output pixels per picture pixel."""

    def __init__(self, width, height, background, scale=1):
        self.width, self.height = round(width * scale), round(height * scale)
        self.scale = scale
        s = SUPERSAMPLE
        self.w, self.h = self.width * s, self.height * s
        # Colour and coverage at the high resolution; coverage 0 is background.
        self.rgb = [list(background[:3])] * (self.w * self.h)
        self.alpha = [0.0 if len(background) == 4 else 1.0] * (self.w * self.h)

    def fill(self, inside, box, paint):
        """Paints every sample whose centre is inside the shape. box is the
        shape's bounding box in picture pixels; paint(u, v) gives the colour
        at the relative position (u, v) in that box."""
        # Samples per picture pixel; at scale 1 the same divisions as the
        # 1x pictures have always used, so they stay byte for byte the same.
        s = SUPERSAMPLE * self.scale
        x0, y0, x1, y1 = box
        for sy in range(max(0, int(y0 * s)), min(self.h, int(math.ceil(y1 * s)))):
            y = (sy + 0.5) / s
            v = (y - y0) / (y1 - y0)
            row = sy * self.w
            for sx in range(max(0, int(x0 * s)), min(self.w, int(math.ceil(x1 * s)))):
                x = (sx + 0.5) / s
                if inside(x, y):
                    self.rgb[row + sx] = paint((x - x0) / (x1 - x0), v)
                    self.alpha[row + sx] = 1.0

    def rect(self, x0, y0, x1, y1, paint, radius=0.0, outline=0.8):
        def inside_at(grow):
            r = max(0.0, radius + grow)
            a0, b0, a1, b1 = x0 - grow, y0 - grow, x1 + grow, y1 + grow

            def inside(x, y):
                if not (a0 <= x < a1 and b0 <= y < b1):
                    return False
                cx = min(max(x, a0 + r), a1 - r)
                cy = min(max(y, b0 + r), b1 - r)
                return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

            return inside

        if outline:
            self.fill(inside_at(outline), (x0 - outline, y0 - outline, x1 + outline, y1 + outline), flat(OUTLINE))
        self.fill(inside_at(0.0), (x0, y0, x1, y1), paint)

    def ellipse(self, cx, cy, rx, ry, paint, outline=0.8):
        def inside_at(grow):
            a, b = rx + grow, ry + grow
            return lambda x, y: ((x - cx) / a) ** 2 + ((y - cy) / b) ** 2 <= 1.0

        if outline:
            o = outline
            self.fill(inside_at(o), (cx - rx - o, cy - ry - o, cx + rx + o, cy + ry + o), flat(OUTLINE))
        self.fill(inside_at(0.0), (cx - rx, cy - ry, cx + rx, cy + ry), paint)

    def polygon(self, points, paint):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                (xi, yi), (xj, yj) = points[i], points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), paint)

    def pixels(self):
        """Averages the samples down; yields rows of RGB or RGBA bytes."""
        s = SUPERSAMPLE
        n = s * s
        transparent = len(self.rgb) and self.alpha[0] == 0.0
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                r = g = b = a = 0.0
                for sy in range(y * s, y * s + s):
                    base = sy * self.w
                    for sx in range(x * s, x * s + s):
                        c = self.rgb[base + sx]
                        w = self.alpha[base + sx]
                        r += c[0] * w
                        g += c[1] * w
                        b += c[2] * w
                        a += w
                if transparent:
                    row += bytes((round(r / a), round(g / a), round(b / a)) if a else (0, 0, 0))
                    row.append(round(255 * a / n))
                else:
                    row += bytes((round(r / n), round(g / n), round(b / n)))
            yield bytes(row)

    def png(self):
        rows = list(self.pixels())
        colour_type = 6 if len(rows[0]) == 4 * self.width else 2
        raw = b"".join(b"\x00" + row for row in rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, colour_type, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))

    def write_png(self, path):
        write_if_changed(path, self.png())


class Paint:
    """The colour of a shape at the relative position (u, v) in its bounding
    box: flat, or a metal ramp across the box (along u) or down it (along v).
    The SVG writer reads the kind to draw the same as a gradient."""

    def __init__(self, kind, colours):
        self.kind, self.colours = kind, colours

    def __call__(self, u, v):
        if self.kind == "flat":
            return self.colours
        return metal(self.colours, u if self.kind == "across" else v)


def across(ramp):
    """A vertical cylinder or a flange seen edge-on from the front."""
    return Paint("across", ramp)


def down(ramp):
    """A horizontal cylinder, or a flange standing upright."""
    return Paint("down", ramp)


def flat(colour):
    return Paint("flat", colour)


def studs(c, xs, y0, y1):
    """Bolts through a horizontal flange pair: a stud with a nut at each end."""
    for x in xs:
        c.rect(x - 2, y0, x + 2, y1, across(STEEL), outline=0.6)
        c.rect(x - 4, y0, x + 4, y0 + 4, across(STEEL), radius=0.8, outline=0.6)
        c.rect(x - 4, y1 - 4, x + 4, y1, across(STEEL), radius=0.8, outline=0.6)


def arrow_down(c, cx, y0, y1, half_width):
    c.rect(cx - half_width * 0.4, y0, cx + half_width * 0.4, y1 - half_width, flat(OFF_WHITE), outline=0)
    c.polygon([(cx - half_width, y1 - half_width), (cx + half_width, y1 - half_width), (cx, y1)], flat(OFF_WHITE))


def nameplate(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, flat(PLATE), radius=1.5, outline=0.7)
    line = y0 + 4
    while line + 2 <= y1 - 3:
        c.rect(x0 + 4, line, x1 - 4 - (line * 7) % 11, line + 1.4, flat(PLATE_TEXT), outline=0)
        line += 4.5


def straight_filter(c):
    """A filter housing in a vertical pipe, bolted between two flanges."""
    c.rect(50, 2, 70, 12, across(STEEL))  # pipe above
    c.rect(10, 12, 110, 24, across(STEEL), radius=1.5)  # upper flange
    studs(c, (18, 102), 6, 30)
    c.rect(40, 24, 80, 36, across(STEEL))  # neck
    c.rect(18, 34, 102, 158, across(BLUE), radius=6)  # housing
    for seam in (48, 144):
        c.rect(18.5, seam, 101.5, seam + 2, across(((10, 30, 62), (24, 64, 120), (70, 120, 180))), outline=0)
    nameplate(c, 34, 58, 86, 92)
    arrow_down(c, 60, 102, 136, 9)
    c.rect(40, 156, 80, 168, across(STEEL))  # neck
    c.rect(10, 168, 110, 180, across(STEEL), radius=1.5)  # lower flange
    studs(c, (18, 102), 162, 186)
    c.rect(50, 180, 70, 189, across(STEEL))  # pipe below


def angled_filter(c):
    """A filter housing with its inlet at the side and its outlet below."""
    c.rect(14, 50, 34, 76, down(STEEL))  # inlet neck
    c.rect(5, 34, 15, 92, down(STEEL), radius=1.5)  # inlet flange, upright
    for y in (40, 86):
        c.rect(1, y - 2, 19, y + 2, down(STEEL), outline=0.6)
    c.rect(32, 22, 92, 120, across(BLUE), radius=5)  # housing
    c.rect(24, 12, 100, 24, across(STEEL), radius=1.5)  # cover flange
    studs(c, (30, 94), 8, 30)
    c.ellipse(62, 12, 22, 7, across(STEEL))  # domed cover
    c.rect(56, 1, 68, 7, across(BRASS), radius=1, outline=0.6)  # vent plug
    nameplate(c, 42, 40, 82, 66)
    arrow_down(c, 62, 74, 108, 8)
    c.rect(48, 118, 76, 126, across(STEEL))  # outlet neck
    c.rect(34, 126, 90, 136, across(STEEL), radius=1.5)  # outlet flange


def plain_filter(c):
    """A filter of no maker in particular, for a type of a filter file that
    brings no picture: a plain housing in a horizontal pipe, its cover on
    top, and no nameplate."""
    c.rect(2, 74, 22, 96, down(STEEL))  # inlet pipe
    c.rect(98, 74, 118, 96, down(STEEL))  # outlet pipe
    c.rect(14, 66, 22, 104, down(STEEL), radius=1.5)  # inlet flange
    c.rect(98, 66, 106, 104, down(STEEL), radius=1.5)  # outlet flange
    c.rect(22, 34, 98, 140, across(STEEL), radius=8)  # housing
    c.rect(16, 22, 104, 34, across(STEEL), radius=1.5)  # cover
    studs(c, (24, 96), 16, 40)
    c.rect(54, 8, 66, 22, across(BRASS), radius=1, outline=0.6)  # handle


def icon(c):
    """A small straight filter on a transparent ground, on a 32 x 32 grid."""
    c.rect(13, 0.5, 19, 4, across(STEEL), outline=0.6)
    c.rect(4, 3.5, 28, 7, across(STEEL), radius=0.8, outline=0.7)
    c.rect(7, 7, 25, 25, across(BLUE), radius=2.5, outline=0.7)
    arrow_down(c, 16, 10, 22, 4)
    c.rect(4, 25, 28, 28.5, across(STEEL), radius=0.8, outline=0.7)
    c.rect(13, 28.5, 19, 31.5, across(STEEL), outline=0.6)


class SvgCanvas:
    """Records the same shapes as Canvas and writes them as SVG: an outline is
    a grown shape behind the shape, a metal ramp a linear gradient sampled at
    GRADIENT_STOPS points."""

    GRADIENT_STOPS = 21

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.gradients = {}
        self.shapes = []

    def paint(self, paint):
        if paint.kind == "flat":
            return "#%02x%02x%02x" % tuple(round(c) for c in paint.colours)
        key = (paint.kind, paint.colours)
        if key not in self.gradients:
            name = "g%d" % len(self.gradients)
            end = 'x2="1" y2="0"' if paint.kind == "across" else 'x2="0" y2="1"'
            stops = []
            for i in range(self.GRADIENT_STOPS):
                t = i / (self.GRADIENT_STOPS - 1)
                colour = tuple(round(c) for c in metal(paint.colours, t))
                stops.append('<stop offset="%g" stop-color="#%02x%02x%02x"/>' % ((round(t, 4),) + colour))
            self.gradients[key] = (name, '<linearGradient id="%s" x1="0" y1="0" %s>%s</linearGradient>'
                                   % (name, end, "".join(stops)))
        return "url(#%s)" % self.gradients[key][0]

    def rect(self, x0, y0, x1, y1, paint, radius=0.0, outline=0.8):
        def one(grow, fill):
            r = max(0.0, radius + grow)
            self.shapes.append('<rect x="%g" y="%g" width="%g" height="%g"%s fill="%s"/>'
                               % (round(x0 - grow, 4), round(y0 - grow, 4), round(x1 - x0 + 2 * grow, 4),
                                  round(y1 - y0 + 2 * grow, 4), ' rx="%g"' % round(r, 4) if r else "", fill))

        if outline:
            one(outline, self.paint(flat(OUTLINE)))
        one(0.0, self.paint(paint))

    def ellipse(self, cx, cy, rx, ry, paint, outline=0.8):
        if outline:
            self.shapes.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>'
                               % (cx, cy, rx + outline, ry + outline, self.paint(flat(OUTLINE))))
        self.shapes.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (cx, cy, rx, ry, self.paint(paint)))

    def polygon(self, points, paint):
        self.shapes.append('<polygon points="%s" fill="%s"/>'
                           % (" ".join("%g,%g" % p for p in points), self.paint(paint)))

    def write_svg(self, path):
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
            out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                      % (self.width, self.height, self.width, self.height))
            out.write("<title>TERVALO</title>\n<defs>\n")
            for name, gradient in sorted(self.gradients.values()):
                out.write(gradient + "\n")
            out.write("</defs>\n")
            for shape in self.shapes:
                out.write(shape + "\n")
            out.write("</svg>\n")


PICTURES = (
    ("filter_straight", straight_filter, (120, 192), WHITE),
    ("filter_angled", angled_filter, (113, 140), WHITE),
    ("filter_plain", plain_filter, (120, 146), WHITE),
    ("icon", icon, (32, 32), (0, 0, 0, 0)),
)
SCALES = (1, 2, 3)
ICON_THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)


def render(draw, size, background, scale):
    c = Canvas(size[0], size[1], background, scale)
    draw(c)
    return c


def scaled_name(name, scale):
    return name + ("" if scale == 1 else "@%dx" % scale) + ".png"


# The pictures by name, for the pool's workers, which fork with them.
_pictures = {}


def draw_one(job):
    name, scale, folder = job
    _, draw, size, background = _pictures[name]
    render(draw, size, background, scale).write_png(os.path.join(folder, scaled_name(name, scale)))


def load_drawings(paths):
    """PICTURES and those of each further module that defines PICTURES the
    same way (a test build's own filter type), by name."""
    pictures = {picture[0]: picture for picture in PICTURES}
    for path in paths:
        found = importlib.util.spec_from_file_location(os.path.splitext(os.path.basename(path))[0], path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        pictures.update({picture[0]: picture for picture in module.PICTURES})
    return pictures


def draw_named(names_file, qrc, folder, drawings):
    """The pictures that names_file names, one a line, each at every scale
    into folder, and a resource file listing them; the build's step, which
    the filter table's rows drive."""
    with open(names_file, encoding="utf-8") as f:
        names = [line.strip() for line in f if line.strip()]
    pictures = load_drawings(drawings)
    _pictures.update(pictures)
    missing = [name for name in names if name not in pictures]
    if missing:
        sys.exit("draw_pictures.py: no drawing named %s; add one to PICTURES" % ", ".join(missing))
    os.makedirs(folder, exist_ok=True)
    jobs = [(name, scale, folder) for name in dict.fromkeys(names) for scale in SCALES]
    # The largest first, so that the pool's last job is a short one.
    jobs.sort(key=lambda job: -job[1] * job[1] * pictures[job[0]][2][0] * pictures[job[0]][2][1])
    with multiprocessing.Pool(min(len(jobs), os.cpu_count() or 1) or 1) as pool:
        pool.map(draw_one, jobs, chunksize=1)
    files = "".join("    <file>%s</file>\n" % scaled_name(name, scale) for name in dict.fromkeys(names) for scale in SCALES)
    text = '<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/">\n%s  </qresource>\n</RCC>\n' % files
    write_if_changed(qrc, text.encode("utf-8"))


def draw_icons(out):
    """The icon at every scale of the window and every size of the desktop's
    icon theme, and as SVG; these are kept beside this script."""
    for scale in SCALES:
        render(icon, (32, 32), (0, 0, 0, 0), scale).write_png(os.path.join(out, scaled_name("icon", scale)))
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)
    svg = SvgCanvas(32, 32)
    icon(svg)
    svg.write_svg(os.path.join(icons, "tervalo.svg"))
    for n in ICON_THEME_SIZES:
        folder = os.path.join(icons, "hicolor", "%dx%d" % (n, n))
        os.makedirs(folder, exist_ok=True)
        render(icon, (32, 32), (0, 0, 0, 0), n / 32).write_png(os.path.join(folder, "tervalo.png"))


def main():
    parser = argparse.ArgumentParser(description="Draws the filter pictures and the program icon.")
    parser.add_argument("folder", nargs="?", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--names", help="draw the pictures this file names, one a line, instead of the icon")
    parser.add_argument("--qrc", help="with --names: the resource file to write for them")
    parser.add_argument("--drawings", action="append", default=[],
                        help="a further module whose PICTURES add drawings by name")
    args = parser.parse_args()
    sys.dont_write_bytecode = True  # nothing written beside the drawings' modules
    if args.names:
        draw_named(args.names, args.qrc or os.path.join(args.folder, "pictures.qrc"), args.folder, args.drawings)
    else:
        draw_icons(args.folder)


if __name__ == "__main__":
    main()
