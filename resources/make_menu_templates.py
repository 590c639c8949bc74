#!/usr/bin/env python3
"""Writes the disc-menu templates of install/templates: the index templates.xml and, for
each template, a folder with its template.xml and its background.png (960 x 540, drawn here
from gradients and soft shapes; the menu scales it to the disc's frame).

Run from anywhere: python3 resources/make_menu_templates.py.

Places in template.xml are thousandths of the shown frame (x across, y down), so one
template serves 4:3 and 16:9. Buttons keep inside the part of the frame that every
television shows (about a tenth in from each edge).
"""
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "install", "templates")
W, H = 960, 540


def png_bytes(width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw += row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smooth(edge0, edge1, x):
    if edge0 == edge1:
        return 0.0 if x < edge0 else 1.0
    t = min(1.0, max(0.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def gradient(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0)
    return stops[-1][1]


def picture(shade):
    """shade(x, y) -> (r, g, b) in 0..255 for x, y in pixels."""
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            r, g, b = shade(x, y)
            row += bytes((max(0, min(255, int(r + 0.5))), max(0, min(255, int(g + 0.5))),
                          max(0, min(255, int(b + 0.5)))))
        rows.append(row)
    return png_bytes(W, H, rows)


def midnight_blue():
    rng = random.Random(7)
    lights = [(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(20, 70), rng.uniform(0.08, 0.22))
              for _ in range(26)]
    stops = [(0.0, (6, 12, 40)), (0.55, (18, 44, 104)), (1.0, (8, 20, 60))]

    def shade(x, y):
        c = gradient(stops, y / H)
        for lx, ly, lr, la in lights:
            d = math.hypot(x - lx, y - ly)
            if d < lr:
                c = mix(c, (150, 190, 255), la * smooth(lr, lr * 0.6, d))
        return c
    return picture(shade)


def sunset():
    stops = [(0.0, (60, 24, 92)), (0.4, (196, 72, 96)), (0.7, (250, 160, 70)), (1.0, (255, 206, 120))]

    def hill(x):
        return H * 0.78 - 34 * math.sin(x / 130.0) - 20 * math.sin(x / 47.0 + 1.3)

    def shade(x, y):
        c = gradient(stops, y / H)
        d = math.hypot(x - W * 0.72, y - H * 0.70)
        c = mix(c, (255, 236, 170), smooth(82, 70, d))
        c = mix(c, (255, 210, 140), 0.35 * smooth(170, 70, d))
        top = hill(x)
        if y > top - 1.5:
            c = mix(c, (40, 14, 42), smooth(top - 1.5, top + 1.5, y))
        return c
    return picture(shade)


def film_strip():
    band = 64
    hole_w, hole_h, pitch = 26, 20, 54

    def shade(x, y):
        t = math.hypot((x - W / 2) / W, (y - H / 2) / H)
        c = mix((58, 58, 64), (18, 18, 22), smooth(0.0, 0.7, t))
        for top in (0, H - band):
            if top <= y < top + band:
                c = (14, 14, 16)
                cy = top + band / 2
                hx = (x % pitch) - pitch / 2
                if abs(hx) < hole_w / 2 and abs(y - cy) < hole_h / 2:
                    edge = min(hole_w / 2 - abs(hx), hole_h / 2 - abs(y - cy))
                    c = mix(c, (226, 220, 200), smooth(0, 1.5, edge))
        return c
    return picture(shade)


def garden():
    rng = random.Random(11)
    leaves = []
    for _ in range(38):
        cx, cy = rng.uniform(-40, W + 40), rng.uniform(-40, H + 40)
        if W * 0.28 < cx < W * 0.72 and H * 0.1 < cy < H * 0.9 and rng.random() < 0.8:
            continue  # the middle stays quiet for the buttons
        leaves.append((cx, cy, rng.uniform(40, 95), rng.uniform(14, 30), rng.uniform(0, math.pi),
                       rng.choice([(70, 140, 60), (110, 170, 70), (40, 110, 60), (150, 190, 90)])))
    stops = [(0.0, (214, 236, 200)), (1.0, (150, 200, 140))]

    def shade(x, y):
        c = gradient(stops, y / H)
        for cx, cy, a, b, angle, colour in leaves:
            dx, dy = x - cx, y - cy
            u = dx * math.cos(angle) + dy * math.sin(angle)
            v = -dx * math.sin(angle) + dy * math.cos(angle)
            e = (u / a) ** 2 + (v / b) ** 2
            if e < 1.1:
                c = mix(c, colour, 0.85 * smooth(1.05, 0.9, e))
        return c
    return picture(shade)


# Where things go, in thousandths: title, main buttons, the scene page.
SCENES_3x2 = """  <scenes frame="{frame}">
    <heading x="100" y="70" width="800" height="110"/>
    <chapter x="100" y="220" width="240" height="280"/>
    <chapter x="380" y="220" width="240" height="280"/>
    <chapter x="660" y="220" width="240" height="280"/>
    <chapter x="100" y="530" width="240" height="280"/>
    <chapter x="380" y="530" width="240" height="280"/>
    <chapter x="660" y="530" width="240" height="280"/>
    <button action="back" x="100" y="840" width="220" height="80"/>
    <button action="main" x="390" y="840" width="220" height="80"/>
    <button action="next" x="680" y="840" width="220" height="80"/>
  </scenes>
"""

TEMPLATES = [
    ("midnight_blue", "Midnight Blue", midnight_blue, """<?xml version="1.0" encoding="UTF-8"?>
<menutemplate name="Midnight Blue">
  <background file="background.png" colour="#0C1C48"/>
  <title x="80" y="140" width="840" height="180" size="95" colour="#FFFFFF" outline="#081030" bold="1" align="center"/>
  <captions size="55" colour="#E8F0FF" outline="#081030" bold="1" plate="#50203C78"/>
  <highlight selected="#C0FFD040" activated="#E040A0FF"/>
  <main>
    <button action="play" x="330" y="520" width="340" height="100"/>
    <button action="scenes" x="330" y="660" width="340" height="100"/>
  </main>
""" + SCENES_3x2.format(frame="#FFC8DCFF") + "</menutemplate>\n"),
    ("sunset", "Sunset", sunset, """<?xml version="1.0" encoding="UTF-8"?>
<menutemplate name="Sunset">
  <background file="background.png" colour="#C04860"/>
  <title x="100" y="100" width="800" height="170" size="90" colour="#FFF4E0" outline="#3C1030" bold="1" align="left"/>
  <captions size="55" colour="#FFFFFF" outline="#3C1030" bold="1" align="left"/>
  <highlight selected="#C0FFF0A0" activated="#E0FF6040"/>
  <main>
    <button action="play" x="100" y="380" width="360" height="100"/>
    <button action="scenes" x="100" y="510" width="360" height="100"/>
  </main>
""" + SCENES_3x2.format(frame="#FFFFF0D0") + "</menutemplate>\n"),
    ("film_strip", "Film Strip", film_strip, """<?xml version="1.0" encoding="UTF-8"?>
<menutemplate name="Film Strip">
  <background file="background.png" colour="#202024"/>
  <title x="100" y="190" width="800" height="190" size="100" colour="#F4D060" outline="#000000" bold="1" align="center"/>
  <captions size="55" colour="#FFFFFF" outline="#000000" bold="1" plate="#60000000"/>
  <highlight selected="#C0F4D060" activated="#E0FF8030"/>
  <main>
    <button action="play" x="150" y="560" width="330" height="110"/>
    <button action="scenes" x="520" y="560" width="330" height="110"/>
  </main>
  <scenes frame="#FFF4D060">
    <heading x="100" y="130" width="800" height="100"/>
    <chapter x="100" y="250" width="240" height="270"/>
    <chapter x="380" y="250" width="240" height="270"/>
    <chapter x="660" y="250" width="240" height="270"/>
    <chapter x="100" y="530" width="240" height="270"/>
    <chapter x="380" y="530" width="240" height="270"/>
    <chapter x="660" y="530" width="240" height="270"/>
    <button action="back" x="100" y="810" width="220" height="70"/>
    <button action="main" x="390" y="810" width="220" height="70"/>
    <button action="next" x="680" y="810" width="220" height="70"/>
  </scenes>
</menutemplate>
"""),
    ("garden", "Garden", garden, """<?xml version="1.0" encoding="UTF-8"?>
<menutemplate name="Garden">
  <background file="background.png" colour="#B4D8A8"/>
  <title x="240" y="150" width="520" height="190" size="85" colour="#1E4A22" outline="#F0FFE8" bold="1" italic="1" align="center"/>
  <captions size="52" colour="#FFFFFF" outline="#1E4A22" bold="1" plate="#A0386E30"/>
  <highlight selected="#C0FFFFFF" activated="#E0F0C040"/>
  <main>
    <button action="play" x="340" y="470" width="320" height="100"/>
    <button action="scenes" x="340" y="610" width="320" height="100"/>
  </main>
""" + SCENES_3x2.format(frame="#FF1E4A22") + "</menutemplate>\n"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    index = ['<?xml version="1.0" encoding="UTF-8"?>', "<templates>"]
    for folder, name, draw, xml in TEMPLATES:
        path = os.path.join(OUT, folder)
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, "background.png"), "wb") as f:
            f.write(draw())
        with open(os.path.join(path, "template.xml"), "w", encoding="utf-8") as f:
            f.write(xml)
        index.append(f'\t<template folder="{folder}" name="{name}"/>')
    index.append("</templates>")
    with open(os.path.join(OUT, "templates.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(index) + "\n")


if __name__ == "__main__":
    main()
