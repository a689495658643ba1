#!/usr/bin/env python3
"""Draws the forum page's simple pictures (our own artwork) into
resources/images as @2x PNGs: the row icons of the thread tab (notice, news,
tickets, forum game, its red point and arrow) and the recommended forums'
follow button. Uses the drawing helpers of make-foundation-images.py
(loading it redraws its pictures the same way)."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
f = importlib.util.module_from_spec(found)
found.loader.exec_module(f)

blue = (61, 133, 224)
orange = (240, 140, 60)
grey = (170, 172, 180)


def badge(width, height, colour, mark):
    # A rounded badge with a white mark drawn by `mark(x, y)`.
    pill = f.rounded(width, height, 7, colour)
    def pixel(x, y):
        base = pill(x, y)
        return (255, 255, 255, base[3]) if base[3] and mark(x, y) else base
    return pixel


# The notice: a speaker's cone as wide as the pin badges.
f.png("icon_announcement", 54, 36, badge(54, 36, orange, lambda x, y: (18 < x < 24 and 13 < y < 23) or
                                         (24 <= x < 34 and abs(y - 18) < (x - 24) * 0.7 + 5)))
# News: a sheet with three lines.
f.png("icon_frs_news", 40, 40, badge(40, 40, blue, lambda x, y: 10 < x < 30 and any(abs(y - r) < 1.6 for r in (13, 20, 27))))
# Tickets: a ticket with a notch.
f.png("icon_frs_ticket", 40, 40, badge(40, 40, (226, 84, 72), lambda x, y: 9 < x < 31 and 13 < y < 27 and
                                       math.hypot(x - 20, y - 13) > 4))
# The forum game: a pad with two buttons.
f.png("icon_frs_game", 40, 40, badge(40, 40, (92, 184, 92), lambda x, y: math.hypot(x - 14, y - 20) < 3.5 or
                                     math.hypot(x - 26, y - 20) < 3.5))
f.png("icon_frs_red_point", 20, 20, f.disc(10, 10, 9, (236, 60, 50)))
f.png("icon_frs_ba_arrows", 24, 34, f.stroke([(6, 5), (18, 17), (6, 29)], 2.0, grey))
# The follow button, darker when pressed; stretched between 5-point caps.
f.png("btn_attention_blue_n", 30, 30, f.rounded(30, 30, 8, blue))
f.png("btn_attention_blue_s", 30, 30, f.rounded(30, 30, 8, (40, 100, 190)))


# The recommended user's card: white with a hairline edge, stretched between
# 10-point caps above and below and 154-point caps at the sides.
def card(x, y):
    inner = f.rounded(640, 48, 8, (255, 255, 255))(x, y)
    edge = f.rounded(640, 48, 8, (226, 228, 232))(x, y)
    return inner if 1 < x < 639 and 1 < y < 47 else edge


f.png("bg_frs_list", 640, 48, card)
f.png("btn_pass_n", 30, 30, f.rounded(30, 30, 8, (250, 250, 250), (200, 202, 208)))
f.png("btn_pass_s", 30, 30, f.rounded(30, 30, 8, (228, 230, 234), (200, 202, 208)))
f.png("icon_chat_boy", 22, 22, f.disc(11, 11, 10, (74, 144, 226)))
f.png("icon_chat_girl", 22, 22, f.disc(11, 11, 10, (236, 110, 160)))

# The game card's start button (stretched between 14- and 10-point caps) and its page dots.
f.png("btn_dredge_vip_n", 48, 64, f.rounded(48, 64, 10, (240, 140, 60)))
f.png("btn_dredge_vip_s", 48, 64, f.rounded(48, 64, 10, (210, 116, 44)))
f.png("icon_frs_game_dot_n", 10, 10, f.disc(5, 5, 4.5, (205, 207, 214)))
f.png("icon_frs_game_dot_s", 10, 10, f.disc(5, 5, 4.5, (61, 133, 224)))

# The forum page's own bar: the dark blue-grey of the application's bars
# (white title, blue back arrow) with a lighter hairline at the foot,
# stretched across the bar.
white = (255, 255, 255)
f.png("native_topbar_bj", 8, 128, lambda x, y: (66, 82, 112, 255) if y > 126 else (40, 54, 80, 255))
# Its buttons: a pencil (write a thread) and three lines (the side panel).
f.png("icon_send_frs_bar", 44, 44, f.layered(f.stroke([(12, 32), (30, 14)], 3.2, white),
                                             f.stroke([(9, 36), (12, 32)], 1.6, white),
                                             f.stroke([(20, 37), (36, 37)], 1.4, white)))
f.png("icon_more_frs_bar", 44, 44, f.layered(*(f.stroke([(10, y), (34, y)], 1.6, white) for y in (13, 22, 31))))


# The floating refresh button: a white disc with a hairline edge (pressed:
# light grey) and, above it, a blue arrow turning round.
def fresh_disc(fill):
    return f.layered(f.disc(58, 58, 50, fill), f.disc(58, 58, 52, (214, 217, 224)))


def turning_arrow(x, y):
    angle = math.atan2(y - 58, x - 58)
    ring = abs(math.hypot(x - 58, y - 58) - 22)
    if angle > -0.5 or angle < -2.9:
        a = f.coverage(ring, 2.6)
        if a:
            return blue + (int(255 * a),)
    # The head at the arc's open end, pointing along it.
    hx, hy = 58 + 22 * math.cos(-0.5), 58 + 22 * math.sin(-0.5)
    if abs(x - hx) + abs(y - hy) < 8 and y < hy + 2:
        return blue + (255,)
    return (0, 0, 0, 0)


f.png("pic_fresh_n", 116, 116, fresh_disc(white))
f.png("pic_fresh_s", 116, 116, fresh_disc((236, 238, 242)))
f.png("pic_icon_fresh", 116, 116, turning_arrow)


# The holiday band over a thread's card: lanterns at both ends (the caps,
# 130 and 178 points), clear between them.
def lantern(cx, top):
    def pixel(x, y):
        if abs(x - cx) < 1.2 and top - 10 < y < top:
            return (200, 150, 60, 255)
        if abs(x - cx) < 9 and top < y < top + 4:
            return (226, 178, 64, 255)
        d = math.hypot((x - cx) / 16, (y - top - 20) / 16)
        if d < 1:
            return (222, 52, 44, int(255 * f.coverage((d - 1) * 16, 0)))
        if abs(x - cx) < 1.2 and top + 36 < y < top + 52:
            return (226, 178, 64, 255)
        return (0, 0, 0, 0)
    return pixel


f.png("yangnian", 640, 70, f.layered(lantern(60, 10), lantern(170, 6), lantern(520, 6), lantern(590, 12)))


# List row backgrounds, stretched: a plain white row, and the light grey it
# turns while pressed (also the forum services' pressed look).
f.png("bg_frs_list_middle_n", 20, 20, lambda x, y: (255, 255, 255, 255))
f.png("bg_frs_list_middle_s", 20, 20, lambda x, y: (236, 238, 242, 255))
f.png("bg_frstop_s", 20, 20, lambda x, y: (236, 238, 242, 255))
# The soft shadow under the top block: dark at the top edge, gone below.
f.png("bg_frs_touying", 8, 12, lambda x, y: (0, 0, 0, int(40 * (1 - y / 12))))
