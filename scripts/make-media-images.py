#!/usr/bin/env python3
"""Draws the voice panel's simple pictures (our own artwork) into
resources/images as @2x PNGs: the play progress dot and the play and stop
buttons that lie over the round progress. Uses the drawing helpers of
make-foundation-images.py (loading it redraws its pictures the same way)."""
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
