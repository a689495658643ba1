#!/usr/bin/env python3
"""Draws the application shell's simple pictures (our own artwork) into
resources/images as @2x PNGs: the four tab icons in their normal and selected
colours, the badge dot, the side menu's row and button icons, the default
portrait and the side menu's background. Uses the drawing helpers of
make-foundation-images.py."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
f = importlib.util.module_from_spec(found)
found.loader.exec_module(f)

GREY = (142, 146, 156)
BLUE = (61, 133, 224)
WHITE = (236, 240, 248)


def ring(cx, cy, radius, half_width, colour):
    def pixel(x, y):
        return colour + (int(255 * f.coverage(abs(math.hypot(x - cx, y - cy) - radius), half_width)),)
    return pixel


def tab_icons(colour):
    return {
        # A forum: a house with a door.
        "jinba": f.stroke([(12, 26), (25, 13), (38, 26), (38, 40), (12, 40), (12, 26)], 2.2, colour),
        # Featured posts: a page with lines.
        "essence": f.layered(f.stroke([(15, 10), (35, 10), (35, 40), (15, 40), (15, 10)], 2.2, colour),
                        f.stroke([(20, 19), (30, 19)], 1.8, colour), f.stroke([(20, 26), (30, 26)], 1.8, colour),
                        f.stroke([(20, 33), (27, 33)], 1.8, colour)),
        # Messages: a speech bubble.
        "chaticon": f.layered(ring(25, 23, 13, 1.2, colour), f.stroke([(17, 33), (13, 41), (23, 35)], 1.8, colour)),
        # Discover: a compass.
        "finding": f.layered(ring(25, 25, 14, 1.2, colour), f.stroke([(20, 30), (29, 21)], 2.6, colour)),
    }


for suffix, colour in (("n", GREY), ("s", BLUE)):
    for name, pixel in tab_icons(colour).items():
        f.png("icon_tabbar_%s_%s" % (name, suffix), 50, 50, pixel)

f.png("icon_news_list_prompt", 20, 20, f.disc(10, 10, 9, (240, 80, 64)))
home = {
    "friends": f.layered(ring(20, 15, 7, 1.2, WHITE), f.stroke([(8, 34), (12, 25), (28, 25), (32, 34)], 1.8, WHITE)),
    "collect": f.stroke([(20, 6), (24, 16), (34, 16), (26, 23), (29, 33), (20, 27), (11, 33), (14, 23), (6, 16),
                         (16, 16), (20, 6)], 1.6, WHITE),
    "history": f.layered(ring(20, 20, 13, 1.2, WHITE), f.stroke([(20, 12), (20, 20), (26, 24)], 1.6, WHITE)),
    "center": f.stroke([(8, 14), (14, 24), (20, 10), (26, 24), (32, 14), (30, 32), (10, 32), (8, 14)], 1.6, WHITE),
    "change": f.layered(f.stroke([(8, 15), (32, 15), (26, 9)], 1.6, WHITE), f.stroke([(32, 25), (8, 25), (14, 31)], 1.6,
                                                                                 WHITE)),
    "setting": f.layered(ring(20, 20, 11, 2.4, WHITE), ring(20, 20, 4, 1.2, WHITE)),
    # A crescent: the disc without the part another disc covers.
    "night_n": lambda x, y: WHITE + (int(255 * f.coverage(math.hypot(x - 20, y - 20) - 13, 0) *
                                         min(1.0, max(0.0, math.hypot(x - 27, y - 14) - 10.5))),),
}
for name, pixel in home.items():
    f.png("icon_home_" + name, 40, 40, pixel)


def portrait(x, y):
    d = math.hypot(x - 71, y - 71)
    if d > 70:
        return (0, 0, 0, 0)
    if math.hypot(x - 71, y - 56) < 22 or (math.hypot(x - 71, y - 128) < 46 and y > 92):
        return (205, 214, 230, 255)
    return (150, 165, 190, 255)


f.png("avatar_poto_defaul140", 142, 142, portrait)


def wash(base, lift):
    # A calm blue-grey wash, lighter towards the top left.
    def pixel(x, y):
        t = 1 - (x / 48 + y / 64) / 2
        return tuple(int(b + l * t) for b, l in zip(base, lift)) + (255,)
    return pixel


for suffix, base, lift in (("", (44, 58, 84), (30, 36, 50)),
                           # The night skin's: the same fall of light, much darker.
                           ("_night", (18, 21, 30), (12, 14, 20))):
    f.png("bg_home_1136" + suffix, 48, 64, wash(base, lift))
    f.png("bg_home_960" + suffix, 48, 64, wash(base, lift))

# The navigation bar's buttons of a logged-in user, white on the dark bar.
over = f.layered
nav = {
    # Notifications: a bell.
    "remind": over(f.stroke([(12, 30), (14, 27), (14, 18), (17, 12), (23, 10), (29, 12), (32, 18), (32, 27),
                             (34, 30), (12, 30)], 2.0, WHITE), ring(23, 33, 3, 1.2, WHITE)),
    # Search: a magnifier.
    "search": over(ring(20, 20, 9, 1.4, WHITE), f.stroke([(27, 27), (35, 35)], 2.4, WHITE)),
    # One-key sign-in: a pencil.
    "edit": over(f.stroke([(13, 33), (14, 27), (29, 12), (34, 17), (19, 32), (13, 33)], 1.8, WHITE),
                 f.stroke([(26, 15), (31, 20)], 1.6, WHITE)),
    # Game centre: a game pad.
    "game": over(ring(23, 23, 12, 1.2, WHITE), f.stroke([(16, 23), (22, 23)], 1.8, WHITE),
                 f.stroke([(19, 20), (19, 26)], 1.8, WHITE), f.disc(28, 21, 1.6, WHITE), f.disc(30, 26, 1.6, WHITE)),
}
for name, pixel in nav.items():
    f.png("icon_nav_" + name, 46, 46, pixel)


# The night/day switch's sun, beside the existing moon.
def sun(x, y):
    d = math.hypot(x - 20, y - 20)
    if d < 7.5:
        return WHITE + (int(255 * f.coverage(d - 7.5, 0)),)
    angle = math.atan2(y - 20, x - 20)
    ray = abs(((angle + math.pi / 8) % (math.pi / 4)) - math.pi / 8) * d
    if 10.5 < d < 15.5 and ray < 1.4:
        return WHITE + (255,)
    return (0, 0, 0, 0)


f.png("icon_home_sunlight_n", 40, 40, sun)


# The missing-user-name alert: its panel, name field, check button and the
# two action buttons.
f.png("bg_name", 606, 380, f.rounded(606, 380, 16, (250, 250, 250), (214, 214, 219)))
f.png("name_text_bg", 410, 64, f.rounded(410, 64, 8, (244, 244, 246), (205, 205, 210)))
f.png("btn_name_check", 144, 64, f.rounded(144, 64, 8, (61, 133, 224)))
f.png("btn_name_check_s", 144, 64, f.rounded(144, 64, 8, (40, 100, 190)))
f.png("button_login_n", 240, 70, f.rounded(240, 70, 10, (61, 133, 224)))
f.png("button_login_s", 240, 70, f.rounded(240, 70, 10, (40, 100, 190)))
f.png("deleteSel", 240, 70, f.rounded(240, 70, 10, (150, 154, 162)))


# The start picture a tablet shows behind the launch advert: a light ground
# with the product's mark centred in the advert's footer (the lowest 192
# points of 1024).
def start_page(x, y):
    cx, cy = 384, 928
    mark = f.rounded(96, 96, 22, (61, 133, 224))(x - (cx - 48), y - (cy - 48)) if abs(x - cx) < 48 and \
        abs(y - cy) < 48 else (0, 0, 0, 0)
    bubble = math.hypot((x - cx) / 26, (y - cy + 6) / 20) < 1 or (cx - 14 < x < cx - 2 and cy + 8 < y < cy + 24 and
                                                                  x - (cx - 14) > (y - (cy + 8)) * 0.75)
    if mark[3] and bubble:
        return (255, 255, 255, 255)
    if mark[3]:
        a = mark[3] / 255
        return tuple(int(c * a + g * (1 - a)) for c, g in zip(mark[:3], (245, 246, 248))) + (255,)
    return (245, 246, 248, 255)


f.png("start_page@6p", 768, 1024, start_page)
