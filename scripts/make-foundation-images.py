#!/usr/bin/env python3
"""Draws the UI foundation's simple pictures (our own artwork) into
resources/images as @2x PNGs: list arrows, back buttons, the no-network bar
and page, the hint button and the empty-state pictures."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "images")


def png(name, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(struct.pack("BBBB", *pixel(x + 0.5, y + 0.5)) for x in range(width))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + "@2x.png"), "wb") as f:
        f.write(data)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def coverage(distance, half_width):
    return max(0.0, min(1.0, half_width + 0.5 - distance))


def stroke(points, half_width, colour):
    def pixel(x, y):
        d = min(segment_distance(x, y, *points[i], *points[i + 1]) for i in range(len(points) - 1))
        return colour + (int(255 * coverage(d, half_width)),)
    return pixel


def layered(*layers):
    # The first layer with any coverage wins, as if drawn last.
    def pixel(x, y):
        for layer in layers:
            value = layer(x, y)
            if value[3]:
                return value
        return (0, 0, 0, 0)
    return pixel


def disc(cx, cy, radius, colour, inner=None):
    def pixel(x, y):
        d = math.hypot(x - cx, y - cy)
        a = coverage(d - radius, 0)
        if inner and inner(x, y):
            return (255, 255, 255, int(255 * a))
        return colour + (int(255 * a),)
    return pixel


def rounded(width, height, radius, fill, border=None):
    def pixel(x, y):
        qx = max(abs(x - width / 2) - (width / 2 - radius), 0)
        qy = max(abs(y - height / 2) - (height / 2 - radius), 0)
        d = math.hypot(qx, qy) - radius
        a = coverage(d, 0)
        if border and d > -2:
            return border + (int(255 * a),)
        return fill + (int(255 * a),)
    return pixel


os.makedirs(OUT, exist_ok=True)
grey = (199, 199, 204)
png("icon_arrow", 18, 32, stroke([(4, 4), (14, 16), (4, 28)], 1.6, grey))
png("icon_back_bar", 60, 60, stroke([(36, 14), (20, 30), (36, 46)], 2.6, (61, 133, 224)))
png("but_return_n", 60, 60, stroke([(36, 14), (20, 30), (36, 46)], 2.6, (61, 133, 224)))
png("bg_no_network", 20, 94, lambda x, y: (255, 246, 217, 255) if y < 92 else (240, 210, 150, 255))
png("icon_error", 74, 74, disc(37, 37, 30, (240, 96, 80),
                                lambda x, y: (abs(x - 37) < 3.5 and 18 < y < 44) or math.hypot(x - 37, y - 53) < 4))
png("btn_share_blue_n", 24, 24, rounded(24, 24, 8, (61, 133, 224)))
png("btn_share_blue_s", 24, 24, rounded(24, 24, 8, (40, 100, 190)))


def no_network(x, y):
    # A grey cloud with a slash across it.
    cloud = (math.hypot(x - 110, y - 140) < 56 or math.hypot(x - 170, y - 120) < 66 or
             math.hypot(x - 200, y - 160) < 40 or (70 < x < 230 and 150 < y < 200))
    slash = segment_distance(x, y, 60, 220, 220, 40) < 7
    if slash:
        return (240, 96, 80, 255)
    return (210, 212, 218, 255) if cloud else (0, 0, 0, 0)


png("pic_no_network", 268, 244, no_network)


def face(cx, cy, r):
    # A plain round face, eyes and a flat mouth, on nothing.
    def pixel(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > r:
            return (0, 0, 0, 0)
        if d > r * 0.93:
            return (200, 204, 212, 255)
        if math.hypot(x - cx + r * 0.32, y - cy + r * 0.2) < r * 0.1 or \
                math.hypot(x - cx - r * 0.32, y - cy + r * 0.2) < r * 0.1:
            return (170, 175, 186, 255)
        if abs(x - cx) < r * 0.36 and r * 0.26 < y - cy < r * 0.35:
            return (170, 175, 186, 255)
        return (244, 245, 248, 255)
    return pixel


png("pic_emotion_empty", 480, 242, face(240, 121, 110))
png("pic_no_content", 208, 208, face(104, 104, 96))
red = (240, 80, 64)
png("icon_new", 56, 28, rounded(56, 28, 14, red))
png("icon_maintab_prompt_new", 20, 20, disc(10, 10, 9, red))
png("icon_vip_advanced", 60, 60, disc(30, 30, 27, (236, 178, 60)))
