#!/usr/bin/env python3
"""Draws the feedback widgets' simple pictures (our own artwork) into
resources/images as @2x PNGs: the loading animation's seven frames, the
no-data picture, the toast tick, heart and level badges and the experience
bar. Uses the drawing helpers of make-foundation-images.py (loading it
redraws its pictures the same way)."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
foundation = importlib.util.module_from_spec(found)
found.loader.exec_module(foundation)
png, disc, rounded, stroke = foundation.png, foundation.disc, foundation.rounded, foundation.stroke
layered = foundation.layered

CLEAR = (0, 0, 0, 0)
blue = (61, 133, 224)


def loading_frame(lit):
    # Eight dots round a circle, the lit one strongest, those behind it fading.
    dots = []
    for i in range(8):
        angle = 2 * math.pi * i / 8 - math.pi / 2
        behind = (lit - i) % 8
        shade = 255 - behind * 26
        colour = (int(blue[0] * shade / 255 + 230 * (255 - shade) / 255),
                  int(blue[1] * shade / 255 + 232 * (255 - shade) / 255),
                  int(blue[2] * shade / 255 + 238 * (255 - shade) / 255))
        dots.append(disc(50 + 32 * math.cos(angle), 56 + 32 * math.sin(angle), 9 if behind == 0 else 7, colour))
    return layered(*dots)


for frame in range(7):
    png("gif_loading%d" % (frame + 1), 100, 140, loading_frame(frame))


def empty_box(x, y):
    # An open grey box with a little cloud of dust above it.
    grey, light = (200, 204, 212, 255), (236, 238, 242, 255)
    if 90 < x < 290 and 190 < y < 320:
        if x < 98 or x > 282 or y > 312:
            return grey
        return light
    if stroke([(90, 190), (60, 150), (190, 150), (190, 190)], 4, grey[:3])(x, y)[3] > 128:
        return grey
    if stroke([(290, 190), (320, 150), (190, 150)], 4, grey[:3])(x, y)[3] > 128:
        return grey
    for cx, cy, r in ((150, 90, 22), (190, 70, 30), (232, 92, 20)):
        if math.hypot(x - cx, y - cy) < r:
            return light
    return CLEAR


png("pic_emotion05", 378, 360, empty_box)
# The forum page's empty list shows the same box under its own key.
png("emotion05", 378, 360, empty_box)

white = (255, 255, 255)
png("success", 72, 72, layered(stroke([(20, 37), (31, 49), (53, 24)], 4, white),
                               lambda x, y: (255, 255, 255, int(255 * foundation.coverage(
                                   abs(math.hypot(x - 36, y - 36) - 31), 2)))))


def heart(x, y):
    # Two discs over a point, in the like toast's red.
    u, v = (x - 45) / 38, (y - 42) / 38
    inside = (u * u + v * v - 0.35) ** 3 - u * u * v * v * v < 0 if abs(u) < 1.4 and abs(v) < 1.4 else False
    return (220, 84, 59, 255) if inside else CLEAR


png("prompt_box_red_heart", 90, 90, lambda x, y: heart(x, 90 - y))

# The level badges: a pill whose colour climbs with the level, with the
# level's number in white, drawn from a 3 × 5 digit font.
DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111",
}


def number(text, cx, cy, cell):
    width = len(text) * 4 * cell - cell
    left, top = cx - width / 2, cy - 5 * cell / 2

    def pixel(x, y):
        col, row = int((x - left) // cell), int((y - top) // cell)
        if x < left or y < top or row >= 5 or col // 4 >= len(text) or col % 4 == 3:
            return CLEAR
        return (255, 255, 255, 255) if DIGITS[text[col // 4]][row * 3 + col % 4] == "1" else CLEAR
    return pixel


bands = [(96, 196, 120), (61, 133, 224), (240, 150, 50)]
for level in range(1, 19):
    png("icon_tips_grade%d" % level, 72, 32,
        layered(number(str(level), 36, 16, 4), rounded(72, 32, 16, bands[(level - 1) // 6])))

png("icon_tips_sign", 20, 12, rounded(20, 12, 6, (255, 180, 40)))
png("bg_tips_sign", 24, 12, rounded(24, 12, 6, (90, 90, 96)))
