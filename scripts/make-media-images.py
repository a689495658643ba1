#!/usr/bin/env python3
"""Draws the media pictures (our own artwork) into resources/images as @2x
PNGs: the voice panel's play progress dot, its play and stop buttons (plain
and pressed) that lie over the round progress and the backdrop behind them;
the refresh header's mascot, eight frames "01" to "08"; and the tablet's
start picture. Uses the drawing helpers of make-foundation-images.py
(loading it redraws its pictures the same way)."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
foundation = importlib.util.module_from_spec(found)
found.loader.exec_module(foundation)

white = (255, 255, 255)
blue = (39, 146, 255)

# The dot at the progress edge: white with a blue rim.
foundation.png("dot_play_schedule", 24, 24,
               foundation.disc(12, 12, 11, blue, lambda x, y: math.hypot(x - 12, y - 12) < 7.5))


def over_clear(shape):
    # The buttons are clear but for their mark, so the progress ring shows.
    def pixel(x, y):
        return white + (255,) if shape(x, y) else (0, 0, 0, 0)
    return pixel


def triangle(x, y):
    # Pointing right, centred a little above the middle of 220 x 220.
    return 94 <= x <= 136 and abs(y - 90) <= (136 - x) * 0.6


def square(x, y):
    return abs(x - 110) <= 18 and abs(y - 90) <= 18


foundation.png("btn_reply_play_n", 220, 220, over_clear(triangle))
foundation.png("btn_reply_stop_n", 220, 220, over_clear(square))
pressed = (200, 214, 232)


def over_clear_in(shape, colour):
    def pixel(x, y):
        return colour + (255,) if shape(x, y) else (0, 0, 0, 0)
    return pixel


foundation.png("btn_reply_play_s", 220, 220, over_clear_in(triangle, pressed))
foundation.png("btn_reply_stop_s", 220, 220, over_clear_in(square, pressed))


def play_backdrop(x, y):
    # A soft dark disc behind the play button (centred 19 points left of the
    # picture's middle) and a smaller one where the re-record button sits.
    big = math.hypot(x - (195 - 38), y - 152)
    small = math.hypot(x - (195 - 38 + 134), y - 210)
    alpha = max(foundation.coverage(big - 118, 0), foundation.coverage(small - 62, 0))
    return (38, 44, 51, int(150 * alpha))


foundation.png("btn_reply_play_bg", 390, 304, play_backdrop)

brown = (150, 98, 58)
light = (222, 186, 150)
dark = (50, 36, 28)


def bear(frame):
    # A round bear's face that bobs and looks about; it blinks in frame 6.
    phase = frame / 8 * 2 * math.pi
    cx = 50 + 3 * math.sin(phase)
    cy = 54 - 3 * abs(math.sin(phase))
    look = 2 * math.cos(phase)
    blink = frame == 5

    def pixel(x, y):
        head = math.hypot(x - cx, y - cy) - 34
        ears = min(math.hypot(x - cx + 26, y - cy + 26), math.hypot(x - cx - 26, y - cy + 26)) - 12
        inner_ears = min(math.hypot(x - cx + 26, y - cy + 26), math.hypot(x - cx - 26, y - cy + 26)) - 6
        snout = math.hypot((x - cx) / 1.25, y - cy - 12) - 12
        nose = math.hypot((x - cx) / 1.4, y - cy - 6) - 4
        eye = min(math.hypot(x - cx + 13 - look, y - cy + 4), math.hypot(x - cx - 13 - look, y - cy + 4)) - 4.5
        if blink:
            eye = min(abs(y - cy + 4) - 1.2 + max(0, abs(abs(x - cx - look) - 13) - 5), 99)
        if nose < 0.5 or eye < 0.5:
            return dark + (255,)
        if snout < 0.5:
            return light + (255,)
        if inner_ears < 0.5 and head > 0:
            return light + (255,)
        a = max(foundation.coverage(head, 0), foundation.coverage(ears, 0))
        return brown + (int(255 * a),)
    return pixel


for frame in range(8):
    foundation.png("%02d" % (frame + 1), 100, 100, bear(frame))


def start_page(x, y):
    # A calm sky from blue to pale with two rounded speech bubbles in its
    # middle: the start picture of the tablet, drawn at 768 x 1024.
    t = y / 1024
    sky = tuple(int(a + (b - a) * t) for a, b in zip((52, 120, 214), (214, 232, 250)))
    big = foundation.rounded(300, 200, 48, (255, 255, 255))(x - 200, y - 330)
    tail = foundation.segment_distance(x, y, 270, 520, 240, 600) < 18
    small = foundation.rounded(220, 150, 40, (255, 228, 160))(x - 390, y - 470)
    for layer in (small, big):
        if layer[3] > 128:
            return layer[:3] + (255,)
    if tail:
        return (255, 255, 255, 255)
    return sky + (255,)


foundation.png("start_page_ipad", 768, 1024, start_page)
