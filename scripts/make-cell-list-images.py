#!/usr/bin/env python3
"""Draws the pictures of the forum, people and advert rows (our own artwork)
into resources/images as @2x PNGs: rating stars, selection marks, gender
icons, rank badges, advert tags and buttons. Uses the drawing helpers of
make-foundation-images.py (loading it redraws its pictures the same way)."""
import importlib.util
import math
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
foundation = importlib.util.module_from_spec(found)
found.loader.exec_module(foundation)
png, disc, rounded, stroke = foundation.png, foundation.disc, foundation.rounded, foundation.stroke
on_top = foundation.layered

blue = (61, 133, 224)
orange = (255, 128, 36)
green = (70, 180, 80)
grey = (199, 199, 204)
white = (255, 255, 255)


def star(size, colour, filled_to):
    """A five-pointed star filled up to `filled_to` of its width, grey after."""
    cx = cy = size / 2
    outer, inner = size * 0.48, size * 0.2
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy - r * math.sin(a)))

    def inside(x, y):
        hit = False
        for i in range(10):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % 10]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit

    def pixel(x, y):
        if not inside(x, y):
            return (0, 0, 0, 0)
        return (colour if x < size * filled_to else grey) + (255,)
    return pixel


gold = (255, 180, 40)
png("icon_frs_game_grade", 22, 22, star(22, gold, 1))
png("icon_frs_game_grade_half", 22, 22, star(22, gold, 0.5))
png("icon_frs_game_grade_d", 22, 22, star(22, gold, 0))

# Selection marks: an empty ring, and a filled disc with a tick.
tick = stroke([(14, 25), (21, 32), (36, 17)], 2.4, white)
png("btn_choice_Friends_n", 50, 50, disc(25, 25, 22, grey, lambda x, y: math.hypot(x - 25, y - 25) < 19))
png("btn_choice_Friends_s", 50, 50, on_top(tick, disc(25, 25, 22, blue)))
png("icon_checkmark_n", 46, 46, disc(23, 23, 20, grey, lambda x, y: math.hypot(x - 23, y - 23) < 17))

png("cent_icon_boy_n", 36, 36, disc(18, 18, 14, blue))
png("cent_icon_girl_n", 36, 36, disc(18, 18, 14, (240, 110, 160)))
png("icon_btn_news", 60, 60, rounded(60, 44, 10, blue))

# Rank badges for the first three places, and the rise arrow.
png("icon_brief_grade_orange", 56, 56, disc(28, 28, 26, orange))
png("icon_brief_grade_blue", 56, 56, disc(28, 28, 26, blue))
png("icon_brief_grade_green", 56, 56, disc(28, 28, 26, green))
png("icon_rise", 20, 28, stroke([(10, 26), (10, 4), (3, 11), (10, 4), (17, 11)], 2, (255, 95, 62)))
png("btn_personal_blue_n", 130, 54, rounded(130, 54, 8, blue))
png("btn_personal_blue_s", 130, 54, rounded(130, 54, 8, (40, 100, 190)))
png("avatar_ba_defaul80", 110, 110, rounded(110, 110, 12, (225, 228, 234)))
png("blue_v_icon", 40, 40, disc(20, 20, 17, blue))
png("icon_reply_number", 60, 60, rounded(52, 40, 10, orange))

# Advert tags and buttons.
png("bg_label_new", 108, 54, rounded(108, 54, 4, blue))
png("bg_label", 108, 56, rounded(108, 56, 4, orange))
png("bg_frs_game_recommend", 108, 54, rounded(108, 54, 4, green))
png("icon_ad_blue", 60, 36, rounded(60, 36, 6, blue))
png("icon_recommend_game", 60, 36, rounded(60, 36, 6, green))
png("btn_ad_download_n", 170, 88, rounded(170, 88, 10, green))
png("btn_ad_download_s", 170, 88, rounded(170, 88, 10, (50, 150, 60)))
png("btn_comment_n", 120, 62, rounded(120, 62, 10, (245, 245, 245), grey))
