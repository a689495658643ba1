#!/usr/bin/env python3
"""Draws the manager sheet's simple pictures (our own artwork) into
resources/images as @2x PNGs: the title strip, the close and OK buttons and
the row buttons, chosen and not; and the promotion mark of the good area's
advert rows. Uses the drawing helpers of make-foundation-images.py (loading
it redraws its pictures the same way)."""
import importlib.util
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
f = importlib.util.module_from_spec(found)
found.loader.exec_module(f)

blue = (61, 133, 224)
grey = (120, 124, 132)


def title_strip(x, y):
    # A light strip shading down to the panel's colour, a hairline at its foot.
    if y > 84:
        return (196, 202, 208, 255)
    t = y / 84
    return (int(246 - 24 * t), int(247 - 20 * t), int(249 - 18 * t), 255)


f.png("banned_tit_bj", 40, 86, title_strip)
f.png("banned_icon_close", 62, 64, f.layered(f.stroke([(20, 21), (42, 43)], 2.6, grey),
                                             f.stroke([(42, 21), (20, 43)], 2.6, grey)))
f.png("banned_icon_ok", 62, 64, f.stroke([(17, 33), (27, 43), (46, 22)], 2.8, blue))
# The row buttons, stretched between 10-point caps.
f.png("banned_btn_class_n", 60, 90, f.rounded(60, 90, 10, (250, 251, 252), (200, 204, 210)))
f.png("banned_btn_class_s", 60, 90, f.rounded(60, 90, 10, blue))
# The good area's promotion mark, shown in place of the "推广" tag: an
# outlined tag with two short strokes standing for its word.
tag = f.rounded(56, 30, 6, (250, 250, 250), (150, 154, 162))
f.png("icon_tuiguang", 56, 30, lambda x, y: (150, 154, 162, 255)
      if 13 < y < 17 and (12 < x < 26 or 30 < x < 44) else tag(x, y))
