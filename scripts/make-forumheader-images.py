#!/usr/bin/env python3
"""Draws the forum header's simple pictures (our own artwork) into
resources/images as @2x PNGs: the like and sign-in buttons and their icons,
the level bar and speed-up icons, the verified mark, the experience bubble,
the recommended forums' arrow and follow button, the banner's close control,
the icons and arrows of the header rows and the in-forum search page's bars.
Uses the drawing helpers of make-foundation-images.py (loading it redraws its
pictures the same way)."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
f = importlib.util.module_from_spec(found)
found.loader.exec_module(f)

BLUE = (74, 144, 226)
RED = (226, 84, 72)
GREEN = (92, 184, 92)
ORANGE = (240, 160, 48)
GREY = (176, 180, 186)
LIGHT = (244, 245, 247)
LINE = (214, 218, 222)


def chevron(width, height, colour, down=False):
    if down:
        return f.stroke([(3, 3), (width / 2, height - 3), (width - 3, 3)], 1.8, colour)
    return f.stroke([(4, 4), (width - 5, height / 2), (4, height - 4)], 2, colour)


def heart(size, colour):
    def pixel(x, y):
        u = (x - size / 2) / (size * 0.42)
        v = -(y - size * 0.55) / (size * 0.42)
        inside = (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
        return colour + (255,) if inside else (0, 0, 0, 0)
    return pixel


def check(size, colour):
    return f.stroke([(size * 0.2, size * 0.52), (size * 0.42, size * 0.74), (size * 0.8, size * 0.28)], 2.2, colour)


# Buttons: light pills with a line border; the pressed and disabled looks.
f.png("btn_like_n", 40, 60, f.rounded(40, 60, 10, BLUE))
f.png("btn_like_s", 40, 60, f.rounded(40, 60, 10, (52, 112, 190)))
f.png("btn_like_d", 40, 60, f.rounded(40, 60, 10, GREY))
f.png("btn_sign_n", 40, 60, f.rounded(40, 60, 10, LIGHT, LINE))
f.png("btn_pb_tabbar_s", 40, 60, f.rounded(40, 60, 10, (226, 230, 234)))
f.png("btn_input_add_n", 40, 40, f.rounded(40, 40, 8, BLUE))
f.png("but_frs_more_bar_n", 20, 80, f.rounded(20, 80, 0, (250, 250, 250)))
f.png("but_frs_more_bar_s", 20, 80, f.rounded(20, 80, 0, (232, 240, 252)))

# Icons of the like and sign-in buttons.
f.png("icon_like", 24, 24, heart(24, (255, 255, 255)))
f.png("icon_sign", 24, 24, check(24, GREEN))
f.png("icon_bu", 24, 24, f.disc(12, 12, 10, ORANGE))

# The level bar and the speed-up icons (the verified mark, the row arrow and the news and
# ticket icons are the forum rows' pictures, drawn by make-forum-images.py and
# make-cell-list-images.py).
f.png("bg_frs_signin_bar_down", 24, 10, f.rounded(24, 10, 5, (222, 226, 230)))
f.png("bg_frs_signin_bar_up", 24, 10, f.rounded(24, 10, 5, ORANGE))
f.png("icon_speed_gray", 30, 30, f.disc(15, 15, 12, GREY))
f.png("icon_speed_orange", 30, 30, f.disc(15, 15, 12, ORANGE))
f.png("frs_experience_toast", 120, 80, f.rounded(120, 80, 12, (255, 255, 255), LINE))

# Arrows and small marks.
f.png("icon_frs_-recommend_arrow_down", 30, 18, chevron(30, 18, GREY, down=True))
f.png("but_arrowhead_right", 24, 34, chevron(24, 34, GREY))
# The banner's close mark: a white cross on a half-clear dark disc, seen on
# any picture.
def banner_close(x, y):
    cross = f.layered(f.stroke([(15, 15), (29, 29)], 1.8, (255, 255, 255)),
                      f.stroke([(29, 15), (15, 29)], 1.8, (255, 255, 255)))(x, y)
    if cross[3]:
        return cross
    dark = f.disc(22, 22, 16, (0, 0, 0))(x, y)
    return dark[:3] + (dark[3] * 45 // 100,)


f.png("icon_head_banner_close", 44, 44, banner_close)
f.png("icon_frs_Newnotice", 40, 40, f.disc(20, 20, 16, RED))

# Row icons: rounded squares in the row's colour.
for name, colour in [("icon_game_frs", GREEN),
                     ("icon_frs_ba_all", (155, 89, 182))]:
    f.png(name, 54, 54, f.rounded(54, 54, 12, colour))
f.png("icon_frs_blessing", 88, 88, f.rounded(88, 88, 18, RED))
f.png("icon_frs_serve", 88, 88, f.rounded(88, 88, 18, BLUE))

# The in-forum search page: the bar behind the search field, the field and
# the sort bar under it.
f.png("bg_search_jb", 20, 88, f.rounded(20, 88, 0, (236, 238, 241)))
f.png("bg_search_input", 60, 60, f.rounded(60, 60, 14, (255, 255, 255), LINE))
f.png("bg_subnav_bar", 20, 80, f.rounded(20, 80, 0, (250, 250, 250)))
