#!/usr/bin/env python3
"""Draws the list cells' simple pictures (our own artwork) into
resources/images as @2x PNGs: level badges, manager and sex marks, thread
badges, the count icons, the place pin, activity labels, the clip marks, the
signature's tail mark and the forum avatar.
Uses the drawing helpers of make-foundation-images.py (loading it redraws its
pictures the same way)."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
f = importlib.util.module_from_spec(found)
found.loader.exec_module(f)

# A 3 x 5 pixel font for the level numbers and "Lv".
GLYPHS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "L": ["100", "100", "100", "100", "111"], "v": ["000", "101", "101", "101", "010"],
}


def text_mask(text, left, top, cell):
    # True where the text's pixels lie, each font pixel `cell` image pixels.
    def inside(x, y):
        col = int((x - left) // cell)
        row = int((y - top) // cell)
        if row < 0 or row >= 5 or col < 0:
            return False
        glyph, gx = divmod(col, 4)
        if glyph >= len(text) or gx == 3:
            return False
        return GLYPHS[text[glyph]][row][gx] == "1"
    return inside


def labelled(width, height, radius, fill, text, cell):
    pill = f.rounded(width, height, radius, fill)
    text_width = len(text) * 4 * cell - cell
    mask = text_mask(text, (width - text_width) / 2, (height - 5 * cell) / 2, cell)
    def pixel(x, y):
        base = pill(x, y)
        return (255, 255, 255, base[3]) if mask(x, y) else base
    return pixel


def tier(level):
    return [(92, 184, 92), (74, 144, 226), (240, 160, 48), (226, 84, 72)][min(3, (level - 1) // 5)]


for level in range(1, 19):
    f.png("icon_grade_lv%d" % level, 50, 30, labelled(50, 30, 8, tier(level), "Lv%d" % level, 3))
    f.png("icon_small_grade_lv%d" % level, 36, 24, labelled(36, 24, 6, tier(level), "%d" % level, 3))

# Manager marks: a rounded square with a white bar, red for the chief.
def manager(colour):
    square = f.rounded(32, 32, 7, colour)
    return lambda x, y: (255, 255, 255, 255) if (10 < x < 22 and 8 < y < 24 and (y < 12 or abs(x - 16) < 2)) \
        else square(x, y)


f.png("forum_manager", 32, 32, manager((226, 84, 72)))
f.png("forum_manager_associate", 32, 32, manager((74, 144, 226)))
f.png("icon_people_man", 32, 32, f.disc(16, 16, 14, (74, 144, 226), lambda x, y: math.hypot(x - 14, y - 18) < 5))
f.png("icon_people_woman", 32, 32, f.disc(16, 16, 14, (236, 110, 160), lambda x, y: math.hypot(x - 16, y - 14) < 5))

# Thread badges before a title, as wide as the cell lays them out.
f.png("icon_top", 64, 36, f.rounded(64, 36, 8, (226, 84, 72)))
f.png("icon_top_vip", 64, 36, f.rounded(64, 36, 8, (236, 178, 60)))
f.png("icon_essence", 36, 36, f.rounded(36, 36, 8, (92, 184, 92)))
f.png("icon_live", 54, 36, f.rounded(54, 36, 8, (155, 89, 182)))
grey = (160, 164, 172)
f.png("icon_voice", 32, 32, f.stroke([(8, 12), (12, 12), (18, 6), (18, 26), (12, 20), (8, 20), (8, 12)], 1.6, (74, 144, 226)))
f.png("icon_essence_hand_n", 32, 32, f.stroke([(6, 28), (6, 14), (12, 14), (16, 4), (20, 6), (18, 14), (26, 14),
                                              (24, 28), (6, 28)], 1.4, grey))
f.png("icon_essence_comment", 32, 32, f.stroke([(4, 6), (28, 6), (28, 22), (14, 22), (8, 28), (8, 22), (4, 22),
                                               (4, 6)], 1.4, grey))
f.png("icon_frs_pic_number", 32, 38, f.rounded(32, 38, 12, (0, 0, 0)))
f.png("icon_frs_pin", 20, 28, f.disc(10, 10, 8, (226, 84, 72), lambda x, y: math.hypot(x - 10, y - 10) < 3))
f.png("label_frs_activity", 24, 24, f.rounded(24, 24, 5, (255, 240, 230), (240, 120, 64)))
f.png("label_frs_activity_pic", 24, 24, f.rounded(24, 24, 5, (232, 244, 255), (74, 144, 226)))
f.png("btn_manage_n", 24, 24, f.stroke([(5, 19), (15, 9), (19, 5)], 1.8, grey))
f.png("btn_comment_s", 24, 40, f.rounded(24, 40, 8, (220, 222, 228)))
# Clip marks: the play disc, the kit's logo, the preview's close button.
f.png("btn_icon_play_video", 100, 100, f.disc(50, 50, 46, (0, 0, 0),
                                              lambda x, y: x > 38 and abs(y - 50) < (x - 38) * 0.0 + 26 - (x - 38) * 0.75))
f.png("xiaoying_logo", 50, 50, f.rounded(50, 50, 12, (240, 120, 64)))
f.png("btn_add_photo_close_n", 40, 40, f.disc(20, 20, 18, (90, 90, 96),
                                             lambda x, y: min(abs((x - 20) - (y - 20)), abs((x - 20) + (y - 20))) < 2.2
                                             and abs(x - 20) < 9))

# The signature's tail mark and the forum avatar placeholder.
tail_grey = (170, 170, 178)
# The signature's tail mark: a small curl between the divider's two pieces.
f.png("icon_xiaoweiba", 36, 24,
               f.stroke([(4, 16), (10, 8), (18, 14), (26, 8), (32, 14)], 1.6, tail_grey))
# The forum bar's follow button shares the adverts' download button (make-cell-list-images.py).


def head(x, y):
    # A grey disc with a lighter head and shoulders.
    inside = math.hypot(x - 70, y - 70) < 68
    if not inside:
        return (0, 0, 0, 0)
    if math.hypot(x - 70, y - 56) < 22 or (math.hypot(x - 70, y - 120) < 42 and y > 88):
        return (245, 245, 247, 255)
    return (205, 207, 214, 255)


f.png("icon_head_70-1", 140, 140, head)


# The post voice button of the thread rows: a pale pill and a wave of one to
# three arcs (the floors' smaller button alike).
def arcs(count, colour):
    def pixel(x, y):
        for i in range(count):
            r = 6 + i * 7
            d = abs(math.hypot(x - 2, y - 16) - r)
            if x > 2 and abs(y - 16) < r * 0.8 and d < 1.6:
                return colour + (255,)
        return (0, 0, 0, 0)
    return pixel


sound_blue = (74, 144, 226)
for suffix in ("", "_floor"):
    for count in (1, 2, 3):
        f.png("icon_sounds%s%d_n" % (suffix, count), 24, 32, arcs(count, sound_blue))
    f.png("btn_sounds%s_n" % suffix, 60, 70, f.rounded(60, 70, 35, (232, 242, 252), (190, 214, 240)))
    f.png("btn_sounds%s_s" % suffix, 60, 70, f.rounded(60, 70, 35, (208, 226, 246), (160, 196, 236)))
