#!/usr/bin/env python3
"""Draws the pictures and icons of the painting layer that the program ships.

Run from anywhere: python3 resources/make_pictures.py. Writes png/321.png (the logo on
empty previews), png/332.png and png/368.png (toolbar pictures), png/520.png and png/521.png
(a quiet and a loud speaker beside volume sliders), png/604.png (the thumbnail placeholder),
png/716.png (what a preview shows while its frames are late), png/356.png (the time ruler's
cursor head), png/514.png to png/518.png, png/611.png, png/612.png and png/717.png (the
track view's clip buttons, placeholders and linked mark), png/307.png and png/320.png (a
panel's title bar, plain and highlighted), icns/308.icns to icns/319.icns (the title bar's
arrows and buttons), png/504.png to png/513.png (the track headers' buttons), png/613.png to
png/616.png with cur/613.cur to cur/616.cur (the track view's edge cursors and their hot
spots), and icns/302.icns (a
small icon at 16, 32 and 256 pixels), icns/560.icns to icns/570.icns (the export types), and
icns/300.icns (the program's icon, which progress
windows and alerts show). Everything is drawn here from simple shapes.

Also jpg/361.jpg, 362.jpg and 363.jpg: the grey masks of the rough dissolve (smoothed
noise), the star and the heart (each shape's scale as a distance field, darkest at the
centre), encoded by ffmpeg.
"""
import math
import os
import random
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4


def png_bytes(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def rounded_rect(x0, y0, x1, y1, r):
    def test(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return test


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    return lambda x, y: inside_polygon(x, y, points)


def render(width, height, layers):
    """layers: (shape test in units of a 1 x 1 square, (r, g, b, a)), painted in order."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / width
                    y = (py + (sy + 0.5) / SAMPLES) / height
                    cr, cg, cb, ca = 0.0, 0.0, 0.0, 0.0
                    for test, (lr, lg, lb, la) in layers:
                        if test(x, y):
                            alpha = la / 255.0
                            cr = lr * alpha + cr * (1 - alpha)
                            cg = lg * alpha + cg * (1 - alpha)
                            cb = lb * alpha + cb * (1 - alpha)
                            ca = alpha + ca * (1 - alpha)
                    r, g, b, a = r + cr, g + cg, b + cb, a + ca
            n = SAMPLES * SAMPLES
            a /= n
            if a > 0:
                pixel = (round(r / n / a), round(g / n / a), round(b / n / a), round(a * 255))
            else:
                pixel = (0, 0, 0, 0)
            row.append(pixel)
        rows.append(row)
    return rows


def logo():
    # A film frame in slate with a play mark and an orange sweep under it.
    layers = [
        (rounded_rect(0.02, 0.04, 0.98, 0.96, 0.1), (0x2B, 0x33, 0x40, 255)),
        (rounded_rect(0.08, 0.14, 0.92, 0.86, 0.06), (0x3C, 0x4A, 0x5E, 255)),
        (polygon([(0.40, 0.28), (0.40, 0.72), (0.66, 0.50)]), (0xF2, 0xF4, 0xF7, 255)),
        (rounded_rect(0.16, 0.76, 0.84, 0.80, 0.02), (0xF0, 0x8C, 0x1C, 255)),
    ]
    for i in range(8):
        x = 0.06 + i * 0.12
        layers.append((rounded_rect(x, 0.06, x + 0.05, 0.11, 0.01), (0xD0, 0xD6, 0xDE, 255)))
        layers.append((rounded_rect(x, 0.89, x + 0.05, 0.94, 0.01), (0xD0, 0xD6, 0xDE, 255)))
    return render(160, 90, layers)


def folder_picture():
    return render(64, 64, [
        (rounded_rect(0.08, 0.18, 0.46, 0.34, 0.05), (0xE0, 0xA8, 0x32, 255)),
        (rounded_rect(0.08, 0.26, 0.92, 0.84, 0.06), (0xF2, 0xC1, 0x4E, 255)),
        (rounded_rect(0.08, 0.40, 0.92, 0.84, 0.06), (0xF7, 0xD2, 0x72, 255)),
    ])


def clip_picture():
    return render(64, 64, [
        (rounded_rect(0.10, 0.16, 0.90, 0.84, 0.08), (0x35, 0x6E, 0xC8, 255)),
        (rounded_rect(0.22, 0.28, 0.78, 0.72, 0.04), (0xDD, 0xE8, 0xF8, 255)),
        (polygon([(0.42, 0.38), (0.42, 0.62), (0.62, 0.50)]), (0x35, 0x6E, 0xC8, 255)),
    ])


def wave(cx, cy, r0, r1, spread):
    """A ring segment right of the centre, within the spread (radians) of the horizontal."""
    def test(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        return r0 <= d <= r1 and dx > 0 and abs(math.atan2(dy, dx)) <= spread
    return test


def speaker(waves, size=20, grey=(0x4A, 0x50, 0x5A, 255), crossed=False):
    layers = [
        (rounded_rect(0.08, 0.36, 0.30, 0.64, 0.03), grey),
        (polygon([(0.26, 0.36), (0.52, 0.14), (0.52, 0.86), (0.26, 0.64)]), grey),
    ]
    for i in range(waves):
        r = 0.12 + 0.12 * i
        layers.append((wave(0.52, 0.5, r, r + 0.06, 0.85), grey))
    if crossed:
        red = (0xC8, 0x20, 0x20, 255)
        layers.append((polygon([(0.58, 0.30), (0.66, 0.26), (0.96, 0.70), (0.88, 0.74)]), red))
        layers.append((polygon([(0.88, 0.26), (0.96, 0.30), (0.66, 0.74), (0.58, 0.70)]), red))
    return render(size, size, layers)


def note_icon(size):
    return render(size, size, [
        (circle(0.5, 0.5, 0.46), (0x2E, 0x9E, 0x5B, 255)),
        (rounded_rect(0.44, 0.42, 0.56, 0.80, 0.03), (255, 255, 255, 255)),
        (circle(0.5, 0.27, 0.07), (255, 255, 255, 255)),
    ])


def thumbnail_placeholder():
    # Stands for a clip's thumbnail until its frame is made: a dim frame with a play mark.
    return render(128, 72, [
        ((lambda x, y: True), (0x24, 0x28, 0x30, 255)),
        (rounded_rect(0.06, 0.08, 0.94, 0.92, 0.04), (0x34, 0x3B, 0x47, 255)),
        (polygon([(0.43, 0.32), (0.43, 0.68), (0.59, 0.50)]), (0x8A, 0x93, 0xA0, 255)),
    ])


def cursor_head():
    # The grip at the top of the play cursor: a red pentagon pointing down at the line,
    # with a light ridge so it reads as something to take hold of.
    return render(18, 18, [
        (polygon([(0.06, 0.02), (0.94, 0.02), (0.94, 0.52), (0.5, 0.98), (0.06, 0.52)]), (0x8E, 0x24, 0x12, 255)),
        (polygon([(0.14, 0.08), (0.86, 0.08), (0.86, 0.49), (0.5, 0.87), (0.14, 0.49)]), (0xED, 0x3B, 0x1F, 255)),
        (rounded_rect(0.44, 0.16, 0.56, 0.62, 0.03), (0xF7, 0xB0, 0xA2, 255)),
    ])


def caching_placeholder():
    # Shown in a preview while its frames cannot be read in time: a dim frame with an
    # hourglass in the middle.
    return render(160, 90, [
        ((lambda x, y: True), (0x20, 0x22, 0x28, 255)),
        (rounded_rect(0.04, 0.07, 0.96, 0.93, 0.03), (0x2E, 0x33, 0x3D, 255)),
        (polygon([(0.44, 0.28), (0.56, 0.28), (0.5, 0.5)]), (0xD8, 0xB0, 0x4A, 255)),
        (polygon([(0.5, 0.5), (0.56, 0.72), (0.44, 0.72)]), (0xD8, 0xB0, 0x4A, 255)),
    ])


def program_icon(size):
    # The logo's film frame, square: slate frame, sprocket holes, play mark, orange sweep.
    layers = [
        (rounded_rect(0.04, 0.04, 0.96, 0.96, 0.14), (0x2B, 0x33, 0x40, 255)),
        (rounded_rect(0.16, 0.16, 0.84, 0.84, 0.06), (0x3C, 0x4A, 0x5E, 255)),
        (polygon([(0.38, 0.30), (0.38, 0.70), (0.70, 0.50)]), (0xF2, 0xF4, 0xF7, 255)),
        (rounded_rect(0.22, 0.74, 0.78, 0.79, 0.02), (0xF0, 0x8C, 0x1C, 255)),
    ]
    for i in range(5):
        y = 0.14 + i * 0.16
        layers.append((rounded_rect(0.07, y, 0.12, y + 0.08, 0.01), (0xD0, 0xD6, 0xDE, 255)))
        layers.append((rounded_rect(0.88, y, 0.93, y + 0.08, 0.01), (0xD0, 0xD6, 0xDE, 255)))
    return render(size, size, layers)


def packbits_literal(data):
    """The icon format's run-length code, written as literal runs only."""
    out = bytearray()
    for start in range(0, len(data), 128):
        run = data[start:start + 128]
        out.append(len(run) - 1)
        out += run
    return bytes(out)


def icns(path, entries):
    """entries: (size, pixels); 16 and 32 go in as RGB plus mask, larger sizes as PNG."""
    body = bytearray()
    for size, pixels in entries:
        if size in (16, 32):
            kind, mask = (b"is32", b"s8mk") if size == 16 else (b"il32", b"l8mk")
            planes = b"".join(packbits_literal(bytes(p[c] for row in pixels for p in row)) for c in range(3))
            alpha = bytes(p[3] for row in pixels for p in row)
            body += kind + struct.pack(">I", 8 + len(planes)) + planes
            body += mask + struct.pack(">I", 8 + len(alpha)) + alpha
        else:
            kind = {256: b"ic08", 512: b"ic09", 1024: b"ic10"}[size]
            data = png_bytes(size, size, pixels)
            body += kind + struct.pack(">I", 8 + len(data)) + data
    with open(path, "wb") as f:
        f.write(b"icns" + struct.pack(">I", 8 + len(body)) + body)


def grip():
    # The grip of a divider bar: four dots in a square.
    dot = (0x70, 0x70, 0x70, 255)
    return render(8, 8, [(circle(cx, cy, 0.14), dot) for cx in (0.3, 0.7) for cy in (0.3, 0.7)])


# Track view pictures: clip buttons (14 px inside 18 px buttons), the linked mark and the
# placeholders beside the text of an empty view.
def effects_button():
    star = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        r = 0.46 if i % 2 == 0 else 0.2
        star.append((0.5 + r * math.cos(angle), 0.52 + r * math.sin(angle)))
    return render(14, 14, [(polygon(star), (0x6A, 0x3C, 0xB4, 255))])


def fade_in_button():
    return render(14, 14, [
        (polygon([(0.06, 0.86), (0.94, 0.14), (0.94, 0.86)]), (0xD7, 0x7F, 0x0C, 255)),
    ])


def transition_button():
    return render(14, 14, [
        (rounded_rect(0.04, 0.18, 0.60, 0.82, 0.06), (0x35, 0x6E, 0xC8, 255)),
        (rounded_rect(0.40, 0.18, 0.96, 0.82, 0.06), (0xD7, 0x7F, 0x0C, 200)),
    ])


def linked_mark():
    def ring(cx):
        return lambda x, y: 0.16 <= math.hypot((x - cx) * 1.6, y - 0.5) <= 0.34
    return render(16, 10, [(ring(0.34), (0x30, 0x34, 0x3C, 255)), (ring(0.66), (0x30, 0x34, 0x3C, 255))])


def sprockets(count, x0, step, width, rows, colour):
    """A film strip's holes: count of them across, one for each (top, bottom) row."""
    layers = []
    for i in range(count):
        x = x0 + i * step
        for top, bottom in rows:
            layers.append((rounded_rect(x, top, x + width, bottom, 0.01), colour))
    return layers


def video_placeholder():
    layers = [(rounded_rect(0.04, 0.12, 0.96, 0.88, 0.08), (0x40, 0x40, 0x40, 255)),
              (rounded_rect(0.16, 0.26, 0.84, 0.74, 0.04), (0x90, 0x9C, 0xA8, 255))]
    layers += sprockets(5, 0.08, 0.19, 0.08, [(0.15, 0.22), (0.78, 0.85)], (0xC8, 0xC8, 0xC8, 255))
    return render(32, 24, layers)


def audio_placeholder():
    grey = (0x40, 0x40, 0x40, 255)
    return render(24, 24, [
        (circle(0.30, 0.76, 0.16), grey),
        (rounded_rect(0.38, 0.14, 0.46, 0.76, 0.02), grey),
        (polygon([(0.38, 0.10), (0.86, 0.22), (0.86, 0.36), (0.38, 0.26)]), grey),
    ])


def title_bar(top, bottom, width=300, height=28):
    # The picture under a panel's title: a vertical gradient with a darker last line.
    rows = []
    for y in range(height):
        t = y / (height - 1)
        colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)) + (255,)
        if y == height - 1:
            colour = tuple(int(c * 0.7) for c in colour[:3]) + (255,)
        rows.append([colour] * width)
    return rows


def panel_icon(kind, colour, size):
    """A 14-point title-bar glyph: 'right', 'down', 'up' arrows or a 'cross'."""
    shapes = {
        "right": polygon([(0.3, 0.2), (0.8, 0.5), (0.3, 0.8)]),
        "down": polygon([(0.2, 0.3), (0.8, 0.3), (0.5, 0.8)]),
        "up": polygon([(0.2, 0.7), (0.8, 0.7), (0.5, 0.2)]),
        "down_button": polygon([(0.2, 0.3), (0.8, 0.3), (0.5, 0.8)]),
        "cross": lambda x, y: (abs(x - y) < 0.12 or abs(x + y - 1) < 0.12) and 0.15 < x < 0.85 and 0.15 < y < 0.85,
    }
    return render(size, size, [(shapes[kind], colour)])


def panel_icons():
    plain, over, off, alert = (235, 235, 235, 255), (255, 255, 255, 255), (150, 150, 150, 255), (255, 120, 110, 255)
    return (
        ("308", "down", plain), ("309", "right", plain), ("310", "cross", plain),
        ("311", "down", over), ("312", "right", over), ("313", "cross", alert),
        ("314", "up", plain), ("315", "down_button", plain), ("316", "up", over),
        ("317", "down_button", over), ("318", "up", off), ("319", "down_button", off),
    )


MASK_SIZE = 384


def smoothed_noise(size):
    rng = random.Random(361)
    grid = [[rng.random() for _ in range(size)] for _ in range(size)]
    for _ in range(3):
        radius = 6
        rows = []
        for row in grid:
            prefix = [0.0]
            for v in row + row[:2 * radius]:
                prefix.append(prefix[-1] + v)
            rows.append([(prefix[x + 2 * radius + 1] - prefix[x]) / (2 * radius + 1) for x in range(size)])
        grid = [list(col) for col in zip(*rows)]
    lo = min(min(r) for r in grid)
    hi = max(max(r) for r in grid)
    return [[int(255 * (v - lo) / (hi - lo)) for v in row] for row in grid]


def scale_field(size, inside):
    """Per pixel the smallest scale of the shape (centred, 1 = fills the picture) that holds it."""
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = (x + 0.5) / size * 2 - 1, 1 - (y + 0.5) / size * 2
            lo, hi = 0.0, 4.0
            for _ in range(14):
                mid = (lo + hi) / 2
                if inside(px / mid, py / mid):
                    hi = mid
                else:
                    lo = mid
            row.append(hi)
        out.append(row)
    top = max(max(r) for r in out)
    return [[min(255, int(255 * v / top)) for v in row] for row in out]


def star_inside(x, y):
    r = math.hypot(x, y)
    if r == 0:
        return True
    a = (math.atan2(x, y) % (2 * math.pi / 5)) / (2 * math.pi / 5)
    t = abs(a - 0.5) * 2
    outer, inner = 0.95, 0.4
    return r <= inner + (outer - inner) * t


def heart_inside(x, y):
    x, y = x * 1.25, y * 1.25 + 0.15
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def write_grey_jpeg(path, rows):
    size = len(rows)
    pgm = b"P5 %d %d 255\n" % (size, size) + bytes(v for row in rows for v in row)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "image2pipe", "-c:v", "pgm", "-i", "-",
                    "-pix_fmt", "yuvj444p", "-q:v", "2", path], input=pgm, check=True)


# Track header buttons: 20 x 16 pictures over the button's face, the glyph in the middle.
DARK = (0x30, 0x34, 0x3C, 255)


def header_button(layers):
    return render(20, 16, layers)


def eye(crossed):
    layers = [
        (lambda x, y: ((x - 0.5) / 0.36) ** 2 + ((y - 0.5) / 0.30) ** 2 <= 1, DARK),
        (lambda x, y: ((x - 0.5) / 0.30) ** 2 + ((y - 0.5) / 0.22) ** 2 <= 1, (255, 255, 255, 255)),
        (circle(0.5, 0.5, 0.13), DARK),
    ]
    if crossed:
        layers.append((polygon([(0.18, 0.86), (0.24, 0.94), (0.82, 0.14), (0.76, 0.06)]), (0xC8, 0x20, 0x20, 255)))
    return header_button(layers)


def header_speaker(crossed):
    pixels = speaker(0 if crossed else 2, 16, DARK, crossed)
    # Widened to the button: two clear columns either side.
    return [[(0, 0, 0, 0)] * 2 + row + [(0, 0, 0, 0)] * 2 for row in pixels]


def lock(closed):
    shackle = (lambda x, y: 0.10 <= math.hypot((x - 0.5) * 1.25, (y - 0.42) * 0.8) <= 0.17 and y <= 0.42) if closed \
        else (lambda x, y: 0.10 <= math.hypot((x - 0.62) * 1.25, (y - 0.36) * 0.8) <= 0.17 and y <= 0.36)
    layers = [
        (shackle, DARK),
        (lambda x, y: (closed and 0.32 <= x <= 0.36 or not closed and 0.44 <= x <= 0.48) and 0.40 <= y <= 0.50
         or 0.64 <= x <= 0.68 and 0.40 <= y <= 0.50 and closed, DARK),
        (rounded_rect(0.32, 0.48, 0.68, 0.86, 0.03), DARK),
        (circle(0.5, 0.65, 0.05), (255, 255, 255, 255)),
    ]
    return header_button(layers)


def disclosure(collapsed):
    if collapsed:
        points = [(0.40, 0.24), (0.62, 0.5), (0.40, 0.76)]
    else:
        points = [(0.34, 0.34), (0.66, 0.34), (0.5, 0.70)]
    return header_button([(polygon(points), DARK)])


def solo(on):
    colour = (0xE0, 0xA0, 0x10, 255) if on else (0x70, 0x76, 0x80, 255)
    return header_button([
        (circle(0.5, 0.5, 0.34), colour),
        (wave(0.5, 0.5, 0.08, 0.16, 3.2), (255, 255, 255, 255)),
    ])


# Edge cursors of the track view, 16 x 16: a bracket at the hot spot's column and an
# arrow pointing the way the edge moves.
def edge_cursor(left, bar):
    line = 0.44 if left else 0.50
    black, white = (0, 0, 0, 255), (255, 255, 255, 255)
    arrow = [(0.56, 0.5), (0.94, 0.5)] if left else [(0.06, 0.5), (0.44, 0.5)]
    a0, a1 = arrow
    tip = a1[0] if left else a0[0]
    back = a0[0] if left else a1[0]
    head = [(tip, 0.5), (tip - 0.2 if left else tip + 0.2, 0.3), (tip - 0.2 if left else tip + 0.2, 0.7)]
    layers = [
        (lambda x, y: line - 0.06 <= x <= line + 0.12 and 0.04 <= y <= 0.96, white),
        (lambda x, y: line - 0.02 <= x <= line + 0.08 and 0.08 <= y <= 0.92, black),
        (lambda x, y: min(back, tip) <= x <= max(back, tip) and 0.44 <= y <= 0.56, black),
        (polygon(head), black),
    ]
    if bar:
        layers.append((lambda x, y: min(back, tip) <= x <= max(back, tip) and 0.12 <= y <= 0.24,
                       (0xD7, 0x7F, 0x0C, 255)))
    return render(16, 16, layers)


def cursor_file(path, png, hot_x, hot_y):
    """A Windows cursor file holding one PNG picture: only its hot spot is read here."""
    entry = struct.pack("<BBBBHHII", 16, 16, 0, 0, hot_x, hot_y, len(png), 22)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1) + entry + png)


# Export type icons 560 to 570 (the export wizard's buttons and the export queue's
# entries), 16 and 32 pixels: what the export makes or where it goes, in plain shapes.
def either(*tests):
    return lambda x, y: any(t(x, y) for t in tests)


def disc(colour, mark=None):
    layers = [
        (circle(0.5, 0.5, 0.46), colour),
        (circle(0.5, 0.5, 0.40), tuple(min(255, c + 40) for c in colour[:3]) + (255,)),
        (circle(0.5, 0.5, 0.12), (0xF4, 0xF6, 0xF8, 255)),
    ]
    if mark is not None:
        layers.append(mark)
    return layers


def export_icons():
    white = (255, 255, 255, 255)
    slate = (0x3C, 0x4A, 0x5E, 255)
    return (
        ("560", [(rounded_rect(0.04, 0.30, 0.96, 0.70, 0.08), slate),
                 (circle(0.28, 0.50, 0.15), (0xE0, 0x30, 0x30, 255)),
                 (circle(0.72, 0.50, 0.15), (0x20, 0xC0, 0xD8, 255))]),
        ("561", [(rounded_rect(0.30, 0.06, 0.94, 0.58, 0.05), (0x9A, 0xA4, 0xB2, 255)),
                 (rounded_rect(0.18, 0.22, 0.82, 0.74, 0.05), (0x6C, 0x7A, 0x8E, 255)),
                 (rounded_rect(0.06, 0.38, 0.70, 0.92, 0.05), slate),
                 (polygon([(0.12, 0.86), (0.32, 0.56), (0.46, 0.76), (0.54, 0.66), (0.64, 0.86)]), (0x5C, 0xB8, 0x5C, 255)),
                 (circle(0.52, 0.50, 0.06), (0xF6, 0xC3, 0x3C, 255))]),
        ("562", disc((0x7A, 0x86, 0x96, 255))),
        ("563", disc((0x1C, 0x5C, 0xC8, 255))),
        ("564", disc((0x7A, 0x86, 0x96, 255), (rounded_rect(0.60, 0.56, 0.94, 0.96, 0.04), (0x3C, 0x8C, 0xD8, 255)))),
        ("565", disc((0x7A, 0x86, 0x96, 255), (polygon([(0.62, 0.56), (0.62, 0.96), (0.96, 0.76)]), (0xF0, 0x8C, 0x1C, 255)))),
        ("566", [(rounded_rect(0.04, 0.18, 0.96, 0.82, 0.18), (0xE0, 0x1E, 0x1E, 255)),
                 (polygon([(0.40, 0.34), (0.40, 0.66), (0.68, 0.50)]), white)]),
        ("567", [(rounded_rect(0.06, 0.06, 0.94, 0.94, 0.14), (0x3B, 0x59, 0x98, 255)),
                 (either(rounded_rect(0.48, 0.30, 0.62, 0.94, 0.02), rounded_rect(0.48, 0.20, 0.78, 0.32, 0.06),
                         rounded_rect(0.36, 0.46, 0.74, 0.58, 0.01)), white)]),
        ("568", [(circle(0.28, 0.50, 0.22), (0x00, 0x63, 0xDC, 255)),
                 (circle(0.72, 0.50, 0.22), (0xFF, 0x00, 0x84, 255))]),
        ("569", [(polygon([(0.36, 0.10), (0.64, 0.10), (0.96, 0.66), (0.82, 0.90)]), (0xF6, 0xBF, 0x26, 255)),
                 (polygon([(0.36, 0.10), (0.04, 0.66), (0.18, 0.90), (0.50, 0.34)]), (0x1E, 0xA3, 0x62, 255)),
                 (polygon([(0.18, 0.90), (0.82, 0.90), (0.96, 0.66), (0.32, 0.66)]), (0x46, 0x88, 0xF4, 255))]),
        ("570", [(either(polygon([(0.28, 0.08), (0.50, 0.22), (0.28, 0.36), (0.06, 0.22)]),
                         polygon([(0.72, 0.08), (0.94, 0.22), (0.72, 0.36), (0.50, 0.22)]),
                         polygon([(0.28, 0.36), (0.50, 0.50), (0.28, 0.64), (0.06, 0.50)]),
                         polygon([(0.72, 0.36), (0.94, 0.50), (0.72, 0.64), (0.50, 0.50)]),
                         polygon([(0.50, 0.56), (0.72, 0.70), (0.50, 0.84), (0.28, 0.70)])), (0x00, 0x61, 0xFE, 255))]),
    )


def main():
    os.makedirs(os.path.join(HERE, "png"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "jpg"), exist_ok=True)
    masks = (
        ("361", smoothed_noise(MASK_SIZE)),
        ("362", scale_field(MASK_SIZE, star_inside)),
        ("363", scale_field(MASK_SIZE, heart_inside)),
    )
    for name, rows in masks:
        write_grey_jpeg(os.path.join(HERE, "jpg", name + ".jpg"), rows)
    os.makedirs(os.path.join(HERE, "icns"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "cur"), exist_ok=True)
    # One picture per line, so pictures added apart merge without a conflict.
    pictures = (
        ("321", logo()),
        ("332", folder_picture()),
        ("356", cursor_head()),
        ("368", clip_picture()),
        ("369", grip()),
        ("504", eye(False)),
        ("505", eye(True)),
        ("506", lock(True)),
        ("507", disclosure(True)),
        ("508", disclosure(False)),
        ("509", lock(False)),
        ("510", solo(True)),
        ("511", solo(False)),
        ("512", header_speaker(True)),
        ("513", header_speaker(False)),
        ("514", speaker(2, 14, (0x30, 0x34, 0x3C, 255))),
        ("515", speaker(0, 14, (0x30, 0x34, 0x3C, 255), True)),
        ("516", effects_button()),
        ("517", fade_in_button()),
        ("518", transition_button()),
        ("520", speaker(0)),
        ("521", speaker(3)),
        ("604", thumbnail_placeholder()),
        ("611", video_placeholder()),
        ("612", audio_placeholder()),
        ("716", caching_placeholder()),
        ("613", edge_cursor(True, False)),
        ("614", edge_cursor(False, False)),
        ("615", edge_cursor(True, True)),
        ("616", edge_cursor(False, True)),
        ("717", linked_mark()),
        ("307", title_bar((118, 126, 138), (78, 84, 94))),
        ("320", title_bar((84, 140, 220), (40, 92, 170))),
    )
    for name, pixels in pictures:
        height, width = len(pixels), len(pixels[0])
        with open(os.path.join(HERE, "png", name + ".png"), "wb") as f:
            f.write(png_bytes(width, height, pixels))
        if name in ("613", "614", "615", "616"):
            cursor_file(os.path.join(HERE, "cur", name + ".cur"), png_bytes(width, height, pixels),
                        7 if name in ("613", "615") else 8, 8)
    icns(os.path.join(HERE, "icns", "302.icns"), [(16, note_icon(16)), (32, note_icon(32)), (256, note_icon(256))])
    for name, kind, colour in panel_icons():
        icns(os.path.join(HERE, "icns", name + ".icns"),
             [(16, panel_icon(kind, colour, 16)), (32, panel_icon(kind, colour, 32))])
    for name, layers in export_icons():
        icns(os.path.join(HERE, "icns", name + ".icns"), [(16, render(16, 16, layers)), (32, render(32, 32, layers))])
    icns(os.path.join(HERE, "icns", "300.icns"),
         [(16, program_icon(16)), (32, program_icon(32)), (256, program_icon(256))])


if __name__ == "__main__":
    main()
