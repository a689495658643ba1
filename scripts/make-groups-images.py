#!/usr/bin/env python3
"""Draws the forum groups' simple pictures (our own artwork) into
resources/images as @2x PNGs: the no-group picture (three grey figures round
a speech bubble) and the create-group row's add icon. Uses the drawing
helpers of make-foundation-images.py (loading it redraws its pictures the
same way)."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
foundation = importlib.util.module_from_spec(found)
found.loader.exec_module(foundation)
png, disc, stroke, layered = foundation.png, foundation.disc, foundation.stroke, foundation.layered

CLEAR = (0, 0, 0, 0)
GREY = (200, 204, 212)
LIGHT = (236, 238, 242)
BLUE = (61, 133, 224)


def figure(cx, bottom, scale, colour):
    # A head and the rounded top of a body below it, standing on `bottom`.
    top = bottom - 112 * scale
    head = disc(cx, top + 26 * scale, 24 * scale, colour)

    def body(x, y):
        u, v = (x - cx) / (52 * scale), (y - (top + 112 * scale)) / (56 * scale)
        if v <= 0 and u * u + v * v < 1:
            return colour + (255,)
        return CLEAR
    return layered(head, body)


def bubble(x, y):
    # A light speech bubble with three dots, above the figures.
    if math.hypot((x - 189) / 70, (y - 76) / 44) < 1 or stroke([(160, 112), (150, 140), (186, 116)], 10, LIGHT)(x, y)[3] > 128:
        for dx in (-30, 0, 30):
            if math.hypot(x - 189 - dx, y - 76) < 9:
                return GREY + (255,)
        return LIGHT + (255,)
    return CLEAR


png("pic_emotion03", 378, 360, layered(bubble, figure(110, 290, 1.0, LIGHT), figure(268, 290, 1.0, LIGHT),
                                       figure(189, 290, 1.25, GREY)))

# The first layer given is the top one.
png("icon_add", 52, 52, layered(stroke([(26, 13), (26, 39)], 5, (255, 255, 255)),
                                stroke([(13, 26), (39, 26)], 5, (255, 255, 255)), disc(26, 26, 25, BLUE)))
