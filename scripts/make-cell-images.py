#!/usr/bin/env python3
"""Draws the content cells' simple pictures (our own artwork) into
resources/images as @2x PNGs: the signature's tail mark, the forum bar's
follow button and the forum avatar placeholder. Uses the drawing helpers of
make-foundation-images.py (loading it redraws its pictures the same way)."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
foundation = importlib.util.module_from_spec(found)
found.loader.exec_module(foundation)

grey = (170, 170, 178)
blue = (61, 133, 224)
# The signature's tail mark: a small curl between the divider's two pieces.
foundation.png("icon_xiaoweiba", 36, 24,
               foundation.stroke([(4, 16), (10, 8), (18, 14), (26, 8), (32, 14)], 1.6, grey))
# The follow button under its white title, darker when pressed; stretched between 4-point caps.
foundation.png("btn_ad_download_n", 24, 24, foundation.rounded(24, 24, 6, blue))
foundation.png("btn_ad_download_s", 24, 24, foundation.rounded(24, 24, 6, (40, 100, 190)))


def head(x, y):
    # A grey disc with a lighter head and shoulders.
    inside = math.hypot(x - 70, y - 70) < 68
    if not inside:
        return (0, 0, 0, 0)
    if math.hypot(x - 70, y - 56) < 22 or (math.hypot(x - 70, y - 120) < 42 and y > 88):
        return (245, 245, 247, 255)
    return (205, 207, 214, 255)


foundation.png("icon_head_70-1", 140, 140, head)
