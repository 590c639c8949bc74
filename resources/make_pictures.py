#!/usr/bin/env python3
"""Draws the pictures and icons of the painting layer that the program ships.

Run from anywhere: python3 resources/make_pictures.py. Writes png/321.png (the logo on
empty previews), png/332.png and png/368.png (toolbar pictures), png/520.png and png/521.png
(a quiet and a loud speaker beside volume sliders), png/604.png (the thumbnail placeholder),
png/716.png (what a preview shows while its frames are late), png/356.png (the time ruler's
cursor head), png/514.png to png/518.png, png/611.png, png/612.png and png/717.png (the
track view's clip buttons, placeholders and linked mark), png/519.png (the storyboard's
transitions button), png/307.png and png/320.png (a
panel's title bar, plain and highlighted), icns/308.icns to icns/319.icns (the title bar's
arrows and buttons), png/504.png to png/513.png (the track headers' buttons), png/613.png to
png/616.png with cur/613.cur to cur/616.cur (the track view's edge cursors and their hot
spots), png/617.png with cur/617.cur (the green-screen widget's colour-picking pointer), and icns/302.icns (a
small icon at 16, 32 and 256 pixels), and icns/300.icns (the program's icon, which the About
box, progress windows and alerts show). Everything is drawn here from simple shapes.

And png/372.png, the mark of an empty preview pane.

And the effects browser's: png/620.png to png/714.png (a 64 x 36 picture per effect and
transition) and effects_transitions/template_a.png, template_b.png and none.png (160 x 90, what
the hover previews play over).

Also jpg/361.jpg, 362.jpg and 363.jpg: the grey masks of the rough dissolve (smoothed
noise), the star and the heart (each shape's scale as a distance field, darkest at the
centre), encoded by ffmpeg.

And the main window's: icns/373.icns, icns/418.icns to icns/457.icns, icns/524.icns and
icns/525.icns (the tabbed toolbar's buttons), icns/526.icns to icns/528.icns (the subtitles
editor's toolbar), icns/408.icns to icns/415.icns, icns/529.icns and
icns/530.icns (the effects dialog's toolbar), png/571.png to png/583.png and icns/585.icns.

And the full-screen preview's buttons: png/380.png, 381, 399 and 584 with their icns.

And the text tool's alignment buttons: icns/497.icns to icns/499.icns and icns/405.icns to
icns/407.icns; with icns/494.icns to icns/496.icns and icns/500.icns to icns/502.icns, the
subtitles editor's nine alignments.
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


def storyboard_transition():
    """Two frames crossing, light on the storyboard's blue transitions button."""
    return render(26, 22, [
        (rounded_rect(0.04, 0.10, 0.62, 0.70, 0.06), (0xF4, 0xF8, 0xFF, 255)),
        (rounded_rect(0.38, 0.30, 0.96, 0.90, 0.06), (0xFF, 0xC8, 0x70, 220)),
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


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner < (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def export_picture(kind):
    """The 32-point pictures of the export wizard's buttons, drawn in a 1 x 1 square."""
    slate, light, white = (0x3C, 0x4A, 0x5E, 255), (0xD0, 0xD6, 0xDE, 255), (0xF2, 0xF4, 0xF7, 255)
    disc = [(ring(0.5, 0.5, 0.44, 0.09), (0xB8, 0xC0, 0xCC, 255)), (ring(0.5, 0.5, 0.30, 0.22), (0xE4, 0xE8, 0xEE, 255))]
    play = polygon([(0.40, 0.32), (0.40, 0.68), (0.68, 0.50)])
    document = polygon([(0.22, 0.08), (0.62, 0.08), (0.80, 0.26), (0.80, 0.92), (0.22, 0.92)])
    layers = {
        "file": [(document, light), (polygon([(0.62, 0.08), (0.62, 0.26), (0.80, 0.26)]), slate)],
        "disc": disc,
        "upload": [(circle(0.34, 0.60, 0.20), light), (circle(0.60, 0.50, 0.26), light), (rounded_rect(0.14, 0.60, 0.88, 0.80, 0.1), light),
                   (polygon([(0.50, 0.24), (0.30, 0.50), (0.42, 0.50), (0.42, 0.74), (0.58, 0.74), (0.58, 0.50), (0.70, 0.50)]), slate)],
        "video": [(rounded_rect(0.08, 0.18, 0.92, 0.82, 0.08), slate), (play, white)],
        "portable": [(rounded_rect(0.28, 0.06, 0.72, 0.94, 0.08), slate), (rounded_rect(0.33, 0.14, 0.67, 0.78, 0.02), (0x6E, 0xA8, 0xE8, 255)),
                     (circle(0.5, 0.86, 0.04), light)],
        "3d": [(rounded_rect(0.08, 0.20, 0.62, 0.74, 0.06), (0xE0, 0x40, 0x40, 200)),
               (rounded_rect(0.38, 0.30, 0.92, 0.84, 0.06), (0x30, 0xC8, 0xD8, 200))],
        "images": [(rounded_rect(0.30, 0.08, 0.92, 0.58, 0.04), light), (rounded_rect(0.19, 0.25, 0.81, 0.75, 0.04), (0xB8, 0xC0, 0xCC, 255)),
                   (rounded_rect(0.08, 0.42, 0.70, 0.92, 0.04), slate), (polygon([(0.14, 0.86), (0.32, 0.62), (0.46, 0.78), (0.54, 0.70), (0.64, 0.86)]), (0x7C, 0xC4, 0x6A, 255))],
        "dvd": disc + [(ring(0.5, 0.5, 0.44, 0.38), (0xD8, 0x50, 0x40, 255))],
        "bluray": disc + [(ring(0.5, 0.5, 0.44, 0.38), (0x30, 0x70, 0xD0, 255))],
        "data": disc + [(rounded_rect(0.56, 0.56, 0.92, 0.94, 0.03), slate), (rounded_rect(0.62, 0.66, 0.86, 0.70, 0.01), light),
                        (rounded_rect(0.62, 0.76, 0.86, 0.80, 0.01), light)],
        "movie": disc + [(circle(0.74, 0.74, 0.22), slate), (polygon([(0.67, 0.62), (0.67, 0.86), (0.87, 0.74)]), white)],
        "video site": [(rounded_rect(0.06, 0.20, 0.94, 0.80, 0.18), (0xD8, 0x30, 0x30, 255)), (play, white)],
        "social": [(rounded_rect(0.08, 0.08, 0.92, 0.92, 0.12), (0x3B, 0x5C, 0x9E, 255)),
                   (rounded_rect(0.46, 0.26, 0.58, 0.92, 0.02), white), (rounded_rect(0.46, 0.26, 0.72, 0.36, 0.04), white),
                   (rounded_rect(0.36, 0.46, 0.70, 0.56, 0.02), white)],
        "photos": [(circle(0.30, 0.5, 0.20), (0x20, 0x6C, 0xE0, 255)), (circle(0.70, 0.5, 0.20), (0xF0, 0x30, 0x88, 255))],
        "drive": [(polygon([(0.36, 0.12), (0.64, 0.12), (0.94, 0.66), (0.80, 0.88)]), (0xF4, 0xBC, 0x2C, 255)),
                  (polygon([(0.36, 0.12), (0.50, 0.36), (0.20, 0.88), (0.06, 0.66)]), (0x1E, 0xA0, 0x5A, 255)),
                  (polygon([(0.20, 0.88), (0.34, 0.64), (0.94, 0.66), (0.80, 0.88)]), (0x3C, 0x7C, 0xEC, 255))],
        "box": [(polygon([(0.30, 0.14), (0.50, 0.28), (0.30, 0.42), (0.10, 0.28)]), (0x1E, 0x70, 0xE8, 255)),
                (polygon([(0.70, 0.14), (0.90, 0.28), (0.70, 0.42), (0.50, 0.28)]), (0x1E, 0x70, 0xE8, 255)),
                (polygon([(0.30, 0.42), (0.50, 0.56), (0.30, 0.70), (0.10, 0.56)]), (0x1E, 0x70, 0xE8, 255)),
                (polygon([(0.70, 0.42), (0.90, 0.56), (0.70, 0.70), (0.50, 0.56)]), (0x1E, 0x70, 0xE8, 255)),
                (polygon([(0.50, 0.62), (0.70, 0.76), (0.50, 0.90), (0.30, 0.76)]), (0x1E, 0x70, 0xE8, 255))],
    }[kind]
    return lambda size: render(size, size, layers)


# The export wizard's buttons, pictures 555 to 570 in the order of their numbers.
EXPORT_PICTURES = ("file", "disc", "upload", "video", "portable", "3d", "images", "dvd", "bluray", "data", "movie",
                   "video site", "social", "photos", "drive", "box")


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


def write_rgb_jpeg(path, rows):
    height, width = len(rows), len(rows[0])
    ppm = b"P6 %d %d 255\n" % (width, height) + bytes(c for row in rows for px in row for c in px[:3])
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "image2pipe", "-c:v", "ppm", "-i", "-",
                    "-pix_fmt", "yuvj444p", "-q:v", "2", path], input=ppm, check=True)


# The keyframe strip's title rows (720 to 723): collapsed and expanded panels, then masks.
KEYFRAME_TITLES = (
    ("720", (0xE4, 0xE6, 0xEA), (0xC8, 0xCC, 0xD2)),
    ("721", (0xB4, 0xCC, 0xE8), (0x86, 0xA8, 0xD4)),
    ("722", (0xE6, 0xE4, 0xD8), (0xCE, 0xCA, 0xB4)),
    ("723", (0xE8, 0xD2, 0x9C), (0xD4, 0xB0, 0x5E)),
)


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


# The colour-picking pointer of the green-screen widget, 16 x 16: a dropper whose tip is the
# hot spot at the bottom left.
def eyedropper_cursor():
    black, white = (0, 0, 0, 255), (255, 255, 255, 255)
    return render(16, 16, [
        (stroke(0.09, 0.91, 0.62, 0.38, 0.26), white),
        (circle(0.75, 0.25, 0.22), white),
        (stroke(0.09, 0.91, 0.62, 0.38, 0.12), black),
        (circle(0.75, 0.25, 0.15), black),
        (stroke(0.50, 0.28, 0.72, 0.50, 0.14), black),
    ])


def cursor_file(path, png, hot_x, hot_y):
    """A Windows cursor file holding one PNG picture: only its hot spot is read here."""
    entry = struct.pack("<BBBBHHII", 16, 16, 0, 0, hot_x, hot_y, len(png), 22)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1) + entry + png)


# ---- The main window's toolbar pictures (32 x 32) and its own pictures ----

def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def annulus(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def stroke(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length = dx * dx + dy * dy

    def test(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (width / 2) ** 2
    return test


INK = (0x34, 0x3A, 0x46, 255)
WHITE = (0xF6, 0xF7, 0xF9, 255)


def plus_mark(cx, cy, r, colour=(0x2E, 0x9E, 0x4F, 255)):
    return [(circle(cx, cy, r), colour), (stroke(cx - r * 0.55, cy, cx + r * 0.55, cy, r * 0.35), WHITE),
            (stroke(cx, cy - r * 0.55, cx, cy + r * 0.55, r * 0.35), WHITE)]


def cross_mark(cx, cy, r, colour=(0xD0, 0x3A, 0x32, 255)):
    d = r * 0.45
    return [(circle(cx, cy, r), colour), (stroke(cx - d, cy - d, cx + d, cy + d, r * 0.32), WHITE),
            (stroke(cx - d, cy + d, cx + d, cy - d, r * 0.32), WHITE)]


def film(colour):
    layers = [(rounded_rect(0.08, 0.22, 0.92, 0.78, 0.06), colour)]
    for i in range(5):
        x = 0.14 + i * 0.16
        layers.append((box(x, 0.27, x + 0.08, 0.33), WHITE))
        layers.append((box(x, 0.67, x + 0.08, 0.73), WHITE))
    return layers


def note(colour, scale=1.0, dx=0.0):
    return [(circle(0.36 + dx, 0.72, 0.12 * scale), colour), (box(0.44 + dx, 0.2, 0.5 + dx, 0.72), colour),
            (polygon([(0.44 + dx, 0.2), (0.78 + dx, 0.3), (0.78 + dx, 0.4), (0.44 + dx, 0.32)]), colour)]


def arrow(left, colour):
    if left:
        return [(polygon([(0.12, 0.45), (0.42, 0.2), (0.42, 0.7)]), colour),
                (stroke(0.38, 0.45, 0.72, 0.45, 0.14), colour), (stroke(0.72, 0.45, 0.8, 0.75, 0.14), colour)]
    return [(polygon([(0.88, 0.45), (0.58, 0.2), (0.58, 0.7)]), colour),
            (stroke(0.62, 0.45, 0.28, 0.45, 0.14), colour), (stroke(0.28, 0.45, 0.2, 0.75, 0.14), colour)]


def disc(colour):
    return [(annulus(0.5, 0.5, 0.1, 0.42), colour), (annulus(0.5, 0.5, 0.2, 0.26), (0xFF, 0xFF, 0xFF, 120))]


def tile(colour, mark):
    return [(rounded_rect(0.06, 0.06, 0.94, 0.94, 0.18), colour)] + mark


def toolbar_layers(kind):
    blue, green, red, orange = (0x3B, 0x6E, 0xC4, 255), (0x2E, 0x9E, 0x4F, 255), (0xD0, 0x3A, 0x32, 255), (0xF0, 0x8C, 0x1C, 255)
    purple, grey = (0x7A, 0x4F, 0xC0, 255), (0x6A, 0x72, 0x80, 255)
    play = polygon([(0.4, 0.3), (0.4, 0.7), (0.72, 0.5)])
    star = polygon([(0.5 + 0.4 * math.sin(i * math.pi / 5) * (1 if i % 2 == 0 else 0.45),
                     0.52 - 0.4 * math.cos(i * math.pi / 5) * (1 if i % 2 == 0 else 0.45)) for i in range(10)])
    table = {
        "open": [(polygon([(0.08, 0.25), (0.4, 0.25), (0.48, 0.33), (0.92, 0.33), (0.92, 0.8), (0.08, 0.8)]), orange),
                 (polygon([(0.16, 0.45), (0.98, 0.45), (0.86, 0.8), (0.08, 0.8)]), (0xF7, 0xB8, 0x4A, 255))],
        "save": [(rounded_rect(0.12, 0.12, 0.88, 0.88, 0.06), blue), (box(0.28, 0.12, 0.7, 0.38), WHITE),
                 (box(0.24, 0.56, 0.76, 0.88), (0xDC, 0xE4, 0xF2, 255))],
        "export": film(grey) + [(polygon([(0.5, 0.02), (0.8, 0.32), (0.6, 0.32), (0.6, 0.6), (0.4, 0.6), (0.4, 0.32), (0.2, 0.32)]), orange)],
        "add": film(blue) + plus_mark(0.74, 0.74, 0.22),
        "text": [(box(0.18, 0.16, 0.82, 0.3), INK), (box(0.43, 0.16, 0.57, 0.86), INK)] + plus_mark(0.78, 0.78, 0.18),
        "blank": [(rounded_rect(0.1, 0.18, 0.9, 0.82, 0.06), blue)] + plus_mark(0.78, 0.78, 0.18),
        "record": [(circle(0.5, 0.5, 0.38), INK), (circle(0.5, 0.5, 0.26), red)],
        "fx": [(star, purple)],
        # The effects dialog's: add an effect, add a mask, and the toggles off and on.
        "addeffect": [(star, purple)] + plus_mark(0.78, 0.78, 0.2),
        "addmask": [(rounded_rect(0.08, 0.16, 0.92, 0.84, 0.06), grey), (circle(0.5, 0.5, 0.24), WHITE)],
        "keyframes": [(polygon([(0.3, 0.5), (0.5, 0.3), (0.7, 0.5), (0.5, 0.7)]), grey), (box(0.06, 0.47, 0.94, 0.53), grey)],
        "keyframeson": [(polygon([(0.3, 0.5), (0.5, 0.3), (0.7, 0.5), (0.5, 0.7)]), blue), (box(0.06, 0.47, 0.94, 0.53), blue)],
        "tools": [(annulus(0.5, 0.5, 0.22, 0.3), grey), (box(0.46, 0.06, 0.54, 0.94), grey), (box(0.06, 0.46, 0.94, 0.54), grey)],
        "toolson": [(annulus(0.5, 0.5, 0.22, 0.3), blue), (box(0.46, 0.06, 0.54, 0.94), blue), (box(0.06, 0.46, 0.94, 0.54), blue)],
        "background": [(rounded_rect(0.04, 0.1, 0.66, 0.56, 0.04), grey), (rounded_rect(0.34, 0.44, 0.96, 0.9, 0.04), grey)],
        "backgroundon": [(rounded_rect(0.04, 0.1, 0.66, 0.56, 0.04), grey), (rounded_rect(0.34, 0.44, 0.96, 0.9, 0.04), blue)],
        "mix": note(grey),
        "mixon": note(blue),
        "audiofx": note(purple),
        "transition": [(rounded_rect(0.08, 0.2, 0.58, 0.7, 0.05), blue), (rounded_rect(0.42, 0.32, 0.92, 0.82, 0.05), orange)],
        "delete": cross_mark(0.5, 0.5, 0.38),
        "undo": arrow(True, blue),
        "redo": arrow(False, blue),
        "subtitles": [(rounded_rect(0.08, 0.2, 0.92, 0.8, 0.08), INK), (box(0.2, 0.52, 0.8, 0.58), WHITE),
                      (box(0.3, 0.64, 0.7, 0.7), WHITE)],
        "preview": [(circle(0.5, 0.5, 0.4), green), (play, WHITE)],
        "preferences": [(annulus(0.5, 0.5, 0.14, 0.3), grey)] + [
            (stroke(0.5 + 0.26 * math.cos(a), 0.5 + 0.26 * math.sin(a), 0.5 + 0.42 * math.cos(a),
                    0.5 + 0.42 * math.sin(a), 0.14), grey) for a in [i * math.pi / 4 for i in range(8)]],
        "split": [(rounded_rect(0.06, 0.3, 0.44, 0.7, 0.04), blue), (rounded_rect(0.56, 0.3, 0.94, 0.7, 0.04), blue),
                  (box(0.48, 0.12, 0.52, 0.88), red)],
        "newbin": [(polygon([(0.12, 0.3), (0.88, 0.3), (0.8, 0.86), (0.2, 0.86)]), orange)] + plus_mark(0.72, 0.3, 0.2),
        "deletebin": [(polygon([(0.12, 0.3), (0.88, 0.3), (0.8, 0.86), (0.2, 0.86)]), orange)] + cross_mark(0.72, 0.3, 0.2),
        "sort": [(box(0.14, 0.2, 0.86, 0.3), INK), (box(0.14, 0.45, 0.66, 0.55), INK), (box(0.14, 0.7, 0.46, 0.8), INK)],
        "find": [(annulus(0.42, 0.42, 0.18, 0.28), INK), (stroke(0.6, 0.6, 0.86, 0.86, 0.14), INK)],
        "seqnew": film(blue) + plus_mark(0.76, 0.76, 0.2),
        "seqdelete": film(blue) + cross_mark(0.76, 0.76, 0.2),
        "seqduplicate": [(rounded_rect(0.02, 0.1, 0.7, 0.56, 0.05), grey), (rounded_rect(0.3, 0.44, 0.98, 0.9, 0.05), blue)],
        "cd": disc(grey),
        "stock": note(blue) + plus_mark(0.78, 0.78, 0.18),
        "tts": [(rounded_rect(0.08, 0.14, 0.92, 0.66, 0.14), blue), (polygon([(0.26, 0.6), (0.5, 0.6), (0.22, 0.88)]), blue),
                (box(0.24, 0.34, 0.76, 0.4), WHITE)],
        "fade": [(polygon([(0.08, 0.84), (0.5, 0.2), (0.92, 0.84)]), green)],
        # The subtitles editor's: a subtitle line swapped down or up, and subtitles shown.
        "movedown": [(box(0.12, 0.14, 0.62, 0.26), grey), (box(0.12, 0.36, 0.62, 0.48), grey),
                     (box(0.74, 0.14, 0.84, 0.56), blue), (polygon([(0.62, 0.56), (0.96, 0.56), (0.79, 0.86)]), blue)],
        "moveup": [(box(0.12, 0.52, 0.62, 0.64), grey), (box(0.12, 0.74, 0.62, 0.86), grey),
                   (box(0.74, 0.44, 0.84, 0.86), blue), (polygon([(0.62, 0.44), (0.96, 0.44), (0.79, 0.14)]), blue)],
        "showsubtitles": [(rounded_rect(0.06, 0.16, 0.94, 0.84, 0.06), grey), (box(0.2, 0.56, 0.8, 0.64), WHITE),
                          (box(0.3, 0.7, 0.7, 0.77), WHITE), (polygon([(0.42, 0.24), (0.42, 0.48), (0.62, 0.36)]), WHITE)],
        "scrub": [(box(0.12 + i * 0.1, 0.5 - 0.3 * abs(math.sin(i * 1.3)), 0.17 + i * 0.1,
                       0.5 + 0.3 * abs(math.sin(i * 1.3))), blue) for i in range(8)],
        "videofile": film(blue) + [(play, WHITE)],
        "3d": [(rounded_rect(0.06, 0.3, 0.48, 0.64, 0.1), red), (rounded_rect(0.52, 0.3, 0.94, 0.64, 0.1), (0x2A, 0xB8, 0xC8, 255)),
               (box(0.44, 0.4, 0.56, 0.46), INK)],
        "bluray": disc(blue),
        "dvd": disc(purple),
        "imagesequence": [(rounded_rect(0.04, 0.08, 0.62, 0.54, 0.04), grey), (rounded_rect(0.2, 0.26, 0.78, 0.72, 0.04), blue),
                          (rounded_rect(0.36, 0.44, 0.94, 0.9, 0.04), green)],
        "youtube": tile(red, [(play, WHITE)]),
        "facebook": tile(blue, [(box(0.48, 0.26, 0.6, 0.94), WHITE), (box(0.36, 0.46, 0.72, 0.56), WHITE),
                                (annulus(0.68, 0.36, 0.06, 0.14), WHITE)]),
        "flickr": [(circle(0.3, 0.5, 0.2), blue), (circle(0.7, 0.5, 0.2), (0xE8, 0x2E, 0x8A, 255))],
        "dropbox": [(polygon([(0.5, 0.2), (0.78, 0.38), (0.5, 0.56), (0.22, 0.38)]), blue),
                    (polygon([(0.5, 0.6), (0.78, 0.78), (0.5, 0.94), (0.22, 0.78)]), blue)],
        "googledrive": [(polygon([(0.36, 0.14), (0.64, 0.14), (0.94, 0.66), (0.8, 0.88)]), (0xF7, 0xC0, 0x2A, 255)),
                        (polygon([(0.36, 0.14), (0.06, 0.66), (0.2, 0.88), (0.5, 0.36)]), green),
                        (polygon([(0.2, 0.88), (0.8, 0.88), (0.94, 0.66), (0.34, 0.66)]), blue)],
    }
    return table[kind]


TOOLBAR_PICTURES = (
    ("373", "preferences"), ("418", "add"), ("419", "text"), ("420", "blank"), ("421", "scrub"),
    ("423", "record"), ("425", "preview"), ("426", "export"), ("427", "fx"), ("428", "audiofx"),
    ("429", "transition"), ("430", "subtitles"), ("432", "undo"), ("433", "redo"), ("434", "find"),
    ("435", "delete"), ("436", "newbin"), ("437", "deletebin"), ("438", "sort"), ("440", "split"),
    ("441", "cd"), ("442", "stock"), ("443", "tts"), ("444", "seqnew"), ("445", "seqdelete"),
    ("446", "seqduplicate"), ("447", "videofile"), ("448", "3d"), ("449", "bluray"), ("450", "dvd"),
    ("451", "facebook"), ("452", "flickr"), ("453", "imagesequence"), ("454", "youtube"),
    ("455", "dropbox"), ("456", "googledrive"), ("457", "fade"), ("524", "save"), ("525", "open"),
    ("526", "movedown"), ("527", "moveup"), ("528", "showsubtitles"),
    ("408", "keyframes"), ("409", "tools"), ("410", "background"), ("411", "backgroundon"), ("412", "mix"),
    ("413", "mixon"), ("414", "keyframeson"), ("415", "toolson"), ("529", "addeffect"), ("530", "addmask"),
)

# The main window's own pictures: its panels' empty states and marks, drawn from the same
# marks on a quiet ground.
MAIN_WINDOW_PICTURES = (
    ("571", "open"), ("572", "videofile"), ("573", "audiofx"), ("574", "imagesequence"), ("575", "text"),
    ("576", "blank"), ("577", "fx"), ("578", "transition"), ("579", "add"), ("580", "subtitles"),
    ("581", "preview"), ("582", "record"), ("583", "export"),
)


def main_window_pictures():
    # The toolbar takes its pictures as icons.
    for name, kind in TOOLBAR_PICTURES + (("585", "videofile"),):
        icns(os.path.join(HERE, "icns", name + ".icns"),
             [(16, render(16, 16, toolbar_layers(kind))), (32, render(32, 32, toolbar_layers(kind)))])
    for name, kind in MAIN_WINDOW_PICTURES:
        with open(os.path.join(HERE, "png", name + ".png"), "wb") as f:
            f.write(png_bytes(32, 32, render(32, 32, toolbar_layers(kind))))


# ---- The timeline panel's zoom buttons and the cursor-tool palette's buttons ----

TIMELINE_INK = (0x30, 0x34, 0x3C, 255)


def timeline_magnifier(mark):
    layers = [
        (lambda x, y: 0.26 <= math.hypot(x - 0.42, y - 0.42) <= 0.34, TIMELINE_INK),
        (polygon([(0.62, 0.68), (0.68, 0.62), (0.94, 0.88), (0.88, 0.94)]), TIMELINE_INK),
        (lambda x, y: abs(y - 0.42) <= 0.045 and abs(x - 0.42) <= 0.16, TIMELINE_INK),
    ]
    if mark == "in":
        layers.append((lambda x, y: abs(x - 0.42) <= 0.045 and abs(y - 0.42) <= 0.16, TIMELINE_INK))
    return layers


def timeline_full_span():
    return [
        (lambda x, y: abs(y - 0.5) <= 0.05 and 0.22 <= x <= 0.78, TIMELINE_INK),
        (polygon([(0.06, 0.5), (0.26, 0.32), (0.26, 0.68)]), TIMELINE_INK),
        (polygon([(0.94, 0.5), (0.74, 0.32), (0.74, 0.68)]), TIMELINE_INK),
        (lambda x, y: (x <= 0.08 or x >= 0.92) and 0.22 <= y <= 0.78, TIMELINE_INK),
    ]


def timeline_split_tool():
    return [
        (lambda x, y: abs(x - 0.5) <= 0.05 and 0.08 <= y <= 0.92, (0xD0, 0x3A, 0x32, 255)),
        (rounded_rect(0.06, 0.30, 0.40, 0.70, 0.06), (0x4A, 0x78, 0xB8, 255)),
        (rounded_rect(0.60, 0.30, 0.94, 0.70, 0.06), (0x4A, 0x78, 0xB8, 255)),
    ]


def timeline_delete_region_tool():
    return [
        (rounded_rect(0.10, 0.30, 0.90, 0.70, 0.06), (0x4A, 0x78, 0xB8, 120)),
        (polygon([(0.26, 0.20), (0.34, 0.12), (0.74, 0.80), (0.66, 0.88)]), (0xD0, 0x3A, 0x32, 255)),
        (polygon([(0.66, 0.12), (0.74, 0.20), (0.34, 0.88), (0.26, 0.80)]), (0xD0, 0x3A, 0x32, 255)),
    ]


def timeline_panel_pictures():
    pictures = (
        ("375", timeline_magnifier("out")),
        ("376", timeline_magnifier("in")),
        ("377", timeline_full_span()),
        ("586", timeline_split_tool()),
        ("587", timeline_delete_region_tool()),
    )
    for name, layers in pictures:
        with open(os.path.join(HERE, "png", name + ".png"), "wb") as f:
            f.write(png_bytes(16, 16, render(16, 16, layers)))
        icns(os.path.join(HERE, "icns", name + ".icns"), [(16, render(16, 16, layers)), (32, render(32, 32, layers))])


# ---- The preview control panel's buttons ----

CONTROL_PANEL_INK = (0x30, 0x34, 0x3C, 255)


def control_panel_bar(x0, x1):
    return (lambda x, y: x0 <= x <= x1 and 0.22 <= y <= 0.78, CONTROL_PANEL_INK)


def control_panel_layers(kind):
    ink = CONTROL_PANEL_INK
    if kind == "play":
        return [(polygon([(0.3, 0.18), (0.3, 0.82), (0.82, 0.5)]), ink)]
    if kind == "pause":
        return [control_panel_bar(0.28, 0.42), control_panel_bar(0.58, 0.72)]
    if kind == "start":
        return [control_panel_bar(0.2, 0.3), (polygon([(0.32, 0.5), (0.8, 0.2), (0.8, 0.8)]), ink)]
    if kind == "end":
        return [control_panel_bar(0.7, 0.8), (polygon([(0.68, 0.5), (0.2, 0.2), (0.2, 0.8)]), ink)]
    if kind == "previous":
        return [control_panel_bar(0.22, 0.3), (polygon([(0.34, 0.5), (0.74, 0.25), (0.74, 0.75)]), ink)]
    if kind == "next":
        return [control_panel_bar(0.7, 0.78), (polygon([(0.66, 0.5), (0.26, 0.25), (0.26, 0.75)]), ink)]
    if kind == "previous_edge":
        return [(polygon([(0.1, 0.5), (0.45, 0.22), (0.45, 0.78)]), ink),
                (polygon([(0.45, 0.5), (0.8, 0.22), (0.8, 0.78)]), ink)]
    if kind == "next_edge":
        return [(polygon([(0.9, 0.5), (0.55, 0.22), (0.55, 0.78)]), ink),
                (polygon([(0.55, 0.5), (0.2, 0.22), (0.2, 0.78)]), ink)]
    if kind == "in_out":
        return [(lambda x, y: (0.16 <= x <= 0.24 or 0.76 <= x <= 0.84) and 0.2 <= y <= 0.8, ink),
                (lambda x, y: abs(y - 0.5) <= 0.05 and 0.28 <= x <= 0.72, ink)]
    if kind == "mark_in":
        return [(lambda x, y: 0.3 <= x <= 0.4 and 0.15 <= y <= 0.85, ink),
                (lambda x, y: 0.4 <= x <= 0.7 and (0.15 <= y <= 0.25 or 0.75 <= y <= 0.85), ink)]
    if kind == "mark_out":
        return [(lambda x, y: 0.6 <= x <= 0.7 and 0.15 <= y <= 0.85, ink),
                (lambda x, y: 0.3 <= x <= 0.6 and (0.15 <= y <= 0.25 or 0.75 <= y <= 0.85), ink)]
    if kind == "place":
        return [(rounded_rect(0.1, 0.6, 0.9, 0.85, 0.05), ink),
                (polygon([(0.38, 0.1), (0.62, 0.1), (0.62, 0.32), (0.78, 0.32), (0.5, 0.55), (0.22, 0.32),
                          (0.38, 0.32)]), (0x2E, 0x9E, 0x4F, 255))]
    if kind == "text":
        return [(lambda x, y: 0.2 <= x <= 0.8 and 0.15 <= y <= 0.27, ink),
                (lambda x, y: 0.44 <= x <= 0.56 and 0.15 <= y <= 0.85, ink)]
    if kind == "split":
        return [(lambda x, y: abs(x - 0.5) <= 0.05 and 0.08 <= y <= 0.92, (0xD0, 0x3A, 0x32, 255)),
                (rounded_rect(0.06, 0.3, 0.4, 0.7, 0.06), (0x4A, 0x78, 0xB8, 255)),
                (rounded_rect(0.6, 0.3, 0.94, 0.7, 0.06), (0x4A, 0x78, 0xB8, 255))]
    if kind == "chevron":
        return [(polygon([(0.2, 0.2), (0.35, 0.2), (0.6, 0.5), (0.35, 0.8), (0.2, 0.8), (0.45, 0.5)]), ink),
                (polygon([(0.45, 0.2), (0.6, 0.2), (0.85, 0.5), (0.6, 0.8), (0.45, 0.8), (0.7, 0.5)]), ink)]
    # snapshot: a camera
    return [(rounded_rect(0.1, 0.3, 0.9, 0.82, 0.08), ink), (rounded_rect(0.35, 0.18, 0.65, 0.32, 0.03), ink),
            (circle(0.5, 0.56, 0.17), (0xF2, 0xF4, 0xF7, 255)), (circle(0.5, 0.56, 0.1), ink)]


def control_panel_pictures():
    buttons = (("378", "in_out"), ("382", "mark_in"), ("383", "mark_out"), ("388", "place"), ("391", "text"),
               ("393", "split"), ("394", "chevron"), ("395", "start"), ("396", "end"), ("397", "previous"),
               ("398", "next"), ("458", "snapshot"), ("542", "play"), ("543", "pause"), ("544", "previous_edge"),
               ("545", "next_edge"))
    for name, kind in buttons:
        layers = control_panel_layers(kind)
        with open(os.path.join(HERE, "png", name + ".png"), "wb") as f:
            f.write(png_bytes(16, 16, render(16, 16, layers)))
        icns(os.path.join(HERE, "icns", name + ".icns"), [(16, render(16, 16, layers)), (32, render(32, 32, layers))])


# The text tool's alignment buttons: three lines of text set left, centred and right (497 to
# 499), and a block of lines at the top, middle and bottom of a frame (405 to 407). The
# subtitles editor's nine alignments take 497 to 499 as their middle row, and two lines set
# left, centred and right at the top (494 to 496) and at the bottom (500 to 502).
def text_alignment_layers(kind):
    ink = (0x30, 0x38, 0x44, 255)
    if kind.startswith(("top_", "bottom_")):
        row, side = kind.split("_")
        layers = []
        for i, width in enumerate((0.8, 0.5)):
            x0 = {"left": 0.1, "centre": 0.5 - width / 2, "right": 0.9 - width}[side]
            y0 = (0.12 if row == "top" else 0.58) + i * 0.2
            layers.append((rounded_rect(x0, y0, x0 + width, y0 + 0.12, 0.02), ink))
        return layers
    if kind in ("left", "centre", "right"):
        layers = []
        for i, width in enumerate((0.8, 0.5, 0.65)):
            x0 = {"left": 0.1, "centre": 0.5 - width / 2, "right": 0.9 - width}[kind]
            layers.append((rounded_rect(x0, 0.2 + i * 0.25, x0 + width, 0.32 + i * 0.25, 0.02), ink))
        return layers
    frame = (0x9A, 0xA3, 0xAF, 255)
    top = {"top": 0.2, "middle": 0.39, "bottom": 0.58}[kind]
    return [(rounded_rect(0.08, 0.08, 0.92, 0.14, 0.0), frame), (rounded_rect(0.08, 0.86, 0.92, 0.92, 0.0), frame),
            (rounded_rect(0.2, top, 0.8, top + 0.08, 0.02), ink), (rounded_rect(0.3, top + 0.14, 0.7, top + 0.22, 0.02), ink)]


def text_tool_pictures():
    for name, kind in (("497", "left"), ("498", "centre"), ("499", "right"),
                       ("405", "top"), ("406", "middle"), ("407", "bottom"),
                       ("494", "top_left"), ("495", "top_centre"), ("496", "top_right"),
                       ("500", "bottom_left"), ("501", "bottom_centre"), ("502", "bottom_right")):
        layers = text_alignment_layers(kind)
        icns(os.path.join(HERE, "icns", name + ".icns"), [(16, render(16, 16, layers)), (32, render(32, 32, layers))])


# The empty preview's mark (372): a play mark inside a ring, drawn faintly by the preview.
def empty_preview_mark():
    return render(150, 150, [
        (annulus(0.5, 0.5, 0.40, 0.47), (0x30, 0x30, 0x30, 255)),
        (polygon([(0.40, 0.30), (0.40, 0.70), (0.70, 0.50)]), (0x30, 0x30, 0x30, 255)),
    ])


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
    for name, top, bottom in KEYFRAME_TITLES:
        write_rgb_jpeg(os.path.join(HERE, "jpg", name + ".jpg"), title_bar(top, bottom, 400, 28))
    os.makedirs(os.path.join(HERE, "icns"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "cur"), exist_ok=True)
    # One picture per line, so pictures added apart merge without a conflict.
    pictures = (
        ("321", logo()),
        ("332", folder_picture()),
        ("356", cursor_head()),
        ("368", clip_picture()),
        ("369", grip()),
        ("372", empty_preview_mark()),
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
        ("519", storyboard_transition()),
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
        ("617", eyedropper_cursor()),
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
        if name == "617":
            cursor_file(os.path.join(HERE, "cur", name + ".cur"), png_bytes(width, height, pixels), 1, 14)
    icns(os.path.join(HERE, "icns", "302.icns"), [(16, note_icon(16)), (32, note_icon(32)), (256, note_icon(256))])
    for name, kind, colour in panel_icons():
        icns(os.path.join(HERE, "icns", name + ".icns"),
             [(16, panel_icon(kind, colour, 16)), (32, panel_icon(kind, colour, 32))])
    for number, kind in enumerate(EXPORT_PICTURES, 555):
        draw = export_picture(kind)
        icns(os.path.join(HERE, "icns", "%d.icns" % number), [(16, draw(16)), (32, draw(32))])
    icns(os.path.join(HERE, "icns", "300.icns"),
         [(16, program_icon(16)), (32, program_icon(32)), (256, program_icon(256))])
    main_window_pictures()
    timeline_panel_pictures()
    control_panel_pictures()
    text_tool_pictures()
    bins_pictures()
    preview_undock_picture()
    preview_title_dock_picture()
    add_keyframe_picture()
    effects_browser_pictures()
    welcome_pictures()
    full_screen_preview_pictures()
    image_sequence_pictures()
    batch_wizard_pictures()


# ---- The clip bins: tool-row icons, state pictures, badges and watermarks ----

BINS_KIND_COLOURS = {"blank": (0x9A, 0xA3, 0xAF), "text": (0xE0, 0x8A, 0x2E), "sound": (0x3E, 0xA0, 0x6A),
                     "image": (0x8C, 0x5A, 0xC8), "video": (0x35, 0x6E, 0xC8), "sequence": (0xC8, 0x45, 0x4E)}


def bins_tool_layers(kind):
    ink = (0x30, 0x38, 0x44, 255)
    if kind == "place":
        return [(rounded_rect(0.1, 0.55, 0.9, 0.8, 0.05), ink), (polygon([(0.35, 0.1), (0.65, 0.1), (0.65, 0.3),
                (0.8, 0.3), (0.5, 0.5), (0.2, 0.3), (0.35, 0.3)]), (0x2E, 0x9E, 0x4F, 255))]
    if kind == "delete":
        return [(stroke(0.2, 0.2, 0.8, 0.8, 0.12), (0xD0, 0x3A, 0x32, 255)),
                (stroke(0.8, 0.2, 0.2, 0.8, 0.12), (0xD0, 0x3A, 0x32, 255))]
    if kind == "back":
        return [(polygon([(0.15, 0.5), (0.5, 0.15), (0.5, 0.35), (0.85, 0.35), (0.85, 0.65), (0.5, 0.65),
                          (0.5, 0.85)]), ink)]
    if kind == "folder":
        return [(rounded_rect(0.1, 0.25, 0.9, 0.8, 0.06), (0xF2, 0xC1, 0x4E, 255)),
                (rounded_rect(0.4, 0.45, 0.6, 0.6, 0.02), (0x2E, 0x9E, 0x4F, 255))]
    if kind == "list":
        return [(rounded_rect(0.15, 0.2 + i * 0.22, 0.85, 0.32 + i * 0.22, 0.02), ink) for i in range(3)]
    if kind == "grid":
        return [(rounded_rect(0.15 + (i % 2) * 0.38, 0.15 + (i // 2) * 0.38, 0.47 + (i % 2) * 0.38,
                              0.47 + (i // 2) * 0.38, 0.04), ink) for i in range(4)]
    if kind == "dock":
        return [(rounded_rect(0.1, 0.15, 0.9, 0.85, 0.05), ink), (rounded_rect(0.18, 0.3, 0.82, 0.77, 0.03),
                (0xF2, 0xF4, 0xF7, 255)), (rounded_rect(0.18, 0.55, 0.82, 0.77, 0.02), (0x35, 0x6E, 0xC8, 255))]
    # undock
    return [(rounded_rect(0.1, 0.35, 0.7, 0.9, 0.05), ink), (rounded_rect(0.3, 0.1, 0.9, 0.65, 0.05),
            (0x35, 0x6E, 0xC8, 255))]


def bins_kind_picture(kind, width, height):
    colour = BINS_KIND_COLOURS[kind] + (255,)
    return render(width, height, [(rounded_rect(0.04, 0.06, 0.96, 0.94, 0.06), colour),
                                  (rounded_rect(0.3, 0.3, 0.7, 0.7, 0.05), (0xF2, 0xF4, 0xF7, 200))])


def bins_mark(colour, width, height):
    return render(width, height, [(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.15), colour)])


def bins_watermark(kind):
    colour = BINS_KIND_COLOURS[kind] + (40,)
    return render(112, 112, [(circle(0.5, 0.5, 0.4), colour)])


def bins_pictures():
    tools = (("387", "place"), ("478", "delete"), ("480", "back"), ("481", "folder"), ("482", "list"),
             ("483", "grid"), ("484", "dock"), ("485", "undock"))
    for name, kind in tools:
        icns(os.path.join(HERE, "icns", name + ".icns"),
             [(16, render(16, 16, bins_tool_layers(kind))), (32, render(32, 32, bins_tool_layers(kind)))])
    pictures = [("%d" % (588 + i), bins_kind_picture(kind, 112, 63))
                for i, kind in enumerate(("blank", "text", "sound", "image", "video", "sequence"))]
    pictures += [("594", render(112, 63, [(rounded_rect(0.25, 0.15, 0.5, 0.3, 0.04), (0xE0, 0xA8, 0x32, 255)),
                                          (rounded_rect(0.25, 0.22, 0.75, 0.85, 0.05), (0xF2, 0xC1, 0x4E, 255))])),
                 ("595", bins_mark((0xF0, 0x8C, 0x1C, 220), 56, 31)), ("596", bins_mark((0xD0, 0x3A, 0x32, 220), 56, 31))]
    # The badges: 18 x 21 icons, opaque over their whole square so that strips show where each lies.
    for name, kind in (("598", "text"), ("599", "sound"), ("600", "image"), ("601", "video"), ("602", "sequence")):
        pictures.append((name, render(18, 21, [(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), BINS_KIND_COLOURS[kind] + (255,)),
                                                (rounded_rect(0.25, 0.3, 0.75, 0.7, 0.1), (0xF2, 0xF4, 0xF7, 255))])))
    pictures.append(("603", render(18, 21, [(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), (0x20, 0x20, 0x20, 255)),
                                             (circle(0.3, 0.5, 0.18), (0xE0, 0x30, 0x30, 255)),
                                             (circle(0.7, 0.5, 0.18), (0x30, 0xC0, 0xE0, 255))])))
    pictures.append(("605", render(24, 24, [(circle(0.5, 0.5, 0.4), (0x2E, 0x9E, 0x4F, 255))])))
    pictures += [("606", bins_watermark("video")), ("607", bins_watermark("sound")), ("609", bins_watermark("image"))]
    for name, pixels in pictures:
        with open(os.path.join(HERE, "png", name + ".png"), "wb") as f:
            f.write(png_bytes(len(pixels[0]), len(pixels), pixels))


# The preview tab bar's dock button (487): a window with an arrow leaving it, light on
# the bar's dark ground.
def preview_undock_picture():
    ink = (0xF2, 0xF4, 0xF7, 255)
    layers = [
        (rounded_rect(0.08, 0.30, 0.70, 0.92, 0.05), ink),
        (rounded_rect(0.16, 0.44, 0.62, 0.84, 0.02), (0x30, 0x36, 0x40, 255)),
        (polygon([(0.42, 0.50), (0.74, 0.18), (0.58, 0.18), (0.58, 0.08), (0.92, 0.08), (0.92, 0.42),
                  (0.82, 0.42), (0.82, 0.26), (0.50, 0.58)]), ink),
    ]
    with open(os.path.join(HERE, "png", "487.png"), "wb") as f:
        f.write(png_bytes(16, 16, render(16, 16, layers)))


# The title bar's button of a floating preview (486): a window with an arrow going into it,
# the counterpart of 487.
def preview_title_dock_picture():
    ink = (0xF2, 0xF4, 0xF7, 255)
    layers = [
        (rounded_rect(0.08, 0.30, 0.70, 0.92, 0.05), ink),
        (rounded_rect(0.16, 0.44, 0.62, 0.84, 0.02), (0x30, 0x36, 0x40, 255)),
        (polygon([(0.90, 0.10), (0.56, 0.44), (0.56, 0.30), (0.46, 0.30), (0.46, 0.64), (0.80, 0.64),
                  (0.80, 0.54), (0.66, 0.54), (0.98, 0.20)]), ink),
    ]
    with open(os.path.join(HERE, "png", "486.png"), "wb") as f:
        f.write(png_bytes(16, 16, render(16, 16, layers)))


# The effect panels' add-keyframe button (477): a keyframe diamond with a green plus.
def add_keyframe_layers():
    return [(polygon([(0.38, 0.12), (0.66, 0.45), (0.38, 0.78), (0.10, 0.45)]), (0x35, 0x6E, 0xC8, 255)),
           ] + plus_mark(0.74, 0.74, 0.24)


def add_keyframe_picture():
    icns(os.path.join(HERE, "icns", "477.icns"),
         [(16, render(16, 16, add_keyframe_layers())), (32, render(32, 32, add_keyframe_layers()))])


# ---- The effects browser: a 64 x 36 picture per effect and transition (620 to 714), and the
# three preview pictures of one size in effects_transitions/ ----

def hue_colour(hue, light):
    """(r, g, b) of a hue in [0, 1) at a lightness in [0, 1]."""
    r, g, b = (max(0.0, min(1.0, abs(((hue * 6 + k) % 6) - 3) - 1)) for k in (0, 4, 2))
    return tuple(int(255 * (light * 0.6 + 0.4 * light * c)) for c in (r, g, b))


def browser_item(number):
    """A tile of the number's own hue, lighter to the right, with a bar per bit of the number
    below a band, so that no two pictures are alike."""
    width, height = 64, 36
    hue = ((number - 620) * 0.137) % 1.0
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b = hue_colour(hue, 0.55 + 0.45 * x / (width - 1))
            if 24 <= y < 32 and 4 <= x < 60:
                bit = (x - 4) // 7
                if (number >> bit) & 1 and (x - 4) % 7 < 5:
                    r, g, b = 250, 250, 250
            if y < 2 or y >= height - 2 or x < 2 or x >= width - 2:
                r, g, b = r // 2, g // 2, b // 2
            row.append((r, g, b, 255))
        rows.append(row)
    return rows


PREVIEW_WIDTH, PREVIEW_HEIGHT = 160, 90


def preview_picture(kind):
    """Smooth pictures: a warm landscape (a), a cool one (b) and a neutral grey scene (none),
    each with a disc, so that a blend of two shows both."""
    rows = []
    for y in range(PREVIEW_HEIGHT):
        row = []
        for x in range(PREVIEW_WIDTH):
            u, v = x / (PREVIEW_WIDTH - 1), y / (PREVIEW_HEIGHT - 1)
            if kind == "a":
                colour = (int(230 - 60 * v), int(140 + 60 * u), int(60 + 40 * v))
                cx, cy, ink = 0.3, 0.4, (250, 230, 120)
            elif kind == "b":
                colour = (int(40 + 50 * u), int(90 + 70 * v), int(200 - 40 * u))
                cx, cy, ink = 0.7, 0.6, (230, 240, 250)
            else:
                grey = int(90 + 100 * u)
                colour = (grey, grey, int(grey * 0.9 + 20))
                cx, cy, ink = 0.5, 0.5, (240, 90, 70)
            d = math.hypot((u - cx) * 16 / 9, v - cy)
            t = max(0.0, min(1.0, (0.22 - d) / 0.03))
            row.append(tuple(int(c * (1 - t) + i * t) for c, i in zip(colour, ink)) + (255,))
        rows.append(row)
    return rows


def effects_browser_pictures():
    for number in range(620, 715):
        with open(os.path.join(HERE, "png", "%d.png" % number), "wb") as f:
            f.write(png_bytes(64, 36, browser_item(number)))
    folder = os.path.join(HERE, "effects_transitions")
    os.makedirs(folder, exist_ok=True)
    for name, kind in (("template_a.png", "a"), ("template_b.png", "b"), ("none.png", "none")):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png_bytes(PREVIEW_WIDTH, PREVIEW_HEIGHT, preview_picture(kind)))


# ---- The welcome dialog's four large buttons (551 to 554): a new page, an open folder, a
# play button on a screen and an open book ----

def welcome_layers(kind):
    if kind == "new":
        return [(polygon([(0.18, 0.06), (0.62, 0.06), (0.80, 0.24), (0.80, 0.94), (0.18, 0.94)]), (0x8A, 0x93, 0xA0, 255)),
                (polygon([(0.22, 0.10), (0.60, 0.10), (0.76, 0.26), (0.76, 0.90), (0.22, 0.90)]), WHITE),
                (polygon([(0.60, 0.10), (0.76, 0.26), (0.60, 0.26)]), (0xC8, 0xCE, 0xD6, 255))] + plus_mark(0.72, 0.74, 0.24)
    if kind == "open":
        return [(rounded_rect(0.06, 0.18, 0.46, 0.36, 0.04), (0xD8, 0x9A, 0x2A, 255)),
                (rounded_rect(0.06, 0.26, 0.90, 0.86, 0.05), (0xD8, 0x9A, 0x2A, 255)),
                (polygon([(0.20, 0.42), (0.98, 0.42), (0.86, 0.86), (0.06, 0.86)]), (0xF2, 0xC2, 0x4E, 255))]
    if kind == "tutorials":
        return [(rounded_rect(0.04, 0.14, 0.96, 0.78, 0.06), (0x30, 0x34, 0x3C, 255)),
                (rounded_rect(0.09, 0.19, 0.91, 0.73, 0.03), (0x35, 0x6E, 0xC8, 255)),
                (polygon([(0.40, 0.30), (0.66, 0.46), (0.40, 0.62)]), WHITE),
                (rounded_rect(0.34, 0.80, 0.66, 0.88, 0.03), (0x30, 0x34, 0x3C, 255))]
    return [(polygon([(0.06, 0.20), (0.48, 0.28), (0.48, 0.90), (0.06, 0.82)]), (0x2E, 0x9E, 0x4F, 255)),
            (polygon([(0.94, 0.20), (0.52, 0.28), (0.52, 0.90), (0.94, 0.82)]), (0x2E, 0x9E, 0x4F, 255)),
            (polygon([(0.11, 0.26), (0.46, 0.33), (0.46, 0.82), (0.11, 0.76)]), WHITE),
            (polygon([(0.89, 0.26), (0.54, 0.33), (0.54, 0.82), (0.89, 0.76)]), WHITE)]


def welcome_pictures():
    for number, kind in ((551, "new"), (552, "open"), (553, "tutorials"), (554, "guide")):
        icns(os.path.join(HERE, "icns", "%d.icns" % number),
             [(16, render(16, 16, welcome_layers(kind))), (32, render(32, 32, welcome_layers(kind)))])


# ---- The full-screen preview's buttons: play (380), pause (381), seek to start (399) as
# the control panel draws them, and four corners pointing out for full screen (584) ----

def full_screen_corners():
    ink = (0x4A, 0x50, 0x5A, 255)
    layers = []
    for cx, cy in ((0.0, 0.0), (1.0, 0.0), (0.0, 1.0), (1.0, 1.0)):
        sx, sy = (1 if cx == 0 else -1), (1 if cy == 0 else -1)
        ax, ay = abs(cx - 0.12), abs(cy - 0.12)
        layers.append((polygon([(ax, ay), (ax + sx * 0.34, ay), (ax, ay + sy * 0.34)]), ink))
    layers.append((rounded_rect(0.32, 0.32, 0.68, 0.68, 0.04), ink))
    return layers


def full_screen_preview_pictures():
    for number, layers in ((380, control_panel_layers("play")), (381, control_panel_layers("pause")),
                           (399, control_panel_layers("start")), (584, full_screen_corners())):
        with open(os.path.join(HERE, "png", "%d.png" % number), "wb") as f:
            f.write(png_bytes(32, 32, render(32, 32, layers)))
        icns(os.path.join(HERE, "icns", "%d.icns" % number),
             [(16, render(16, 16, layers)), (32, render(32, 32, layers))])


# ---- The image-sequence window's transport: previous frame (350), start (351), play (352),
# pause (353), end (354), next frame (355), as the control panel draws them ----

def image_sequence_pictures():
    for number, kind in ((350, "previous"), (351, "start"), (352, "play"), (353, "pause"), (354, "end"),
                         (355, "next")):
        layers = control_panel_layers(kind)
        with open(os.path.join(HERE, "png", "%d.png" % number), "wb") as f:
            f.write(png_bytes(32, 32, render(32, 32, layers)))
        icns(os.path.join(HERE, "icns", "%d.icns" % number),
             [(16, render(16, 16, layers)), (32, render(32, 32, layers))])


# ---- The batch wizard's buttons: rotate left (618) and right (619) on the transforms page;
# on the effects page add (550, towards the applied list), move up (546) and down (547)
# and edit (549); remove is the bins' delete (478) ----

def rotate_arrow(clockwise):
    # Three quarters of a ring, open at the top, with the head where the turn ends.
    def ring_part(x, y):
        r = math.hypot(x - 0.5, y - 0.54)
        angle = math.degrees(math.atan2(y - 0.54, x - 0.5))
        return 0.22 <= r <= 0.32 and not (-120 < angle < -60)
    head = [(0.62, 0.06), (0.62, 0.36), (0.86, 0.21)] if clockwise else [(0.38, 0.06), (0.38, 0.36), (0.14, 0.21)]
    return [(ring_part, INK), (polygon(head), INK)]


def updown_arrow(up):
    if up:
        return [(polygon([(0.5, 0.12), (0.18, 0.5), (0.82, 0.5)]), INK), (box(0.4, 0.48, 0.6, 0.88), INK)]
    return [(polygon([(0.5, 0.88), (0.18, 0.5), (0.82, 0.5)]), INK), (box(0.4, 0.12, 0.6, 0.52), INK)]


def add_arrow():
    green = (0x2E, 0x9E, 0x4F, 255)
    return [(polygon([(0.9, 0.5), (0.5, 0.16), (0.5, 0.84)]), green), (box(0.1, 0.38, 0.52, 0.62), green)]


def edit_pencil():
    return [(stroke(0.24, 0.76, 0.72, 0.28, 0.2), (0xE0, 0xA8, 0x32, 255)),
            (polygon([(0.12, 0.88), (0.17, 0.66), (0.34, 0.83)]), INK),
            (stroke(0.72, 0.28, 0.8, 0.2, 0.2), (0xD0, 0x3A, 0x32, 255))]


def batch_wizard_pictures():
    for number, layers in ((618, rotate_arrow(False)), (619, rotate_arrow(True)), (546, updown_arrow(True)),
                           (547, updown_arrow(False)), (549, edit_pencil()),
                           (550, add_arrow())):
        with open(os.path.join(HERE, "png", "%d.png" % number), "wb") as f:
            f.write(png_bytes(32, 32, render(32, 32, layers)))
        icns(os.path.join(HERE, "icns", "%d.icns" % number),
             [(16, render(16, 16, layers)), (32, render(32, 32, layers))])


if __name__ == "__main__":
    main()
