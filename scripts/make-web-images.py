#!/usr/bin/env python3
"""Draws the web page screen's simple pictures (our own artwork) into
resources/images as @2x PNGs: the close and share buttons, the failed-page
face, the game refresh button, the floating game button and its menu icons."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "images")
GREY = (51, 51, 51)
BLUE = (51, 133, 255)
WHITE = (255, 255, 255)


def write_png(name, size, shade):
    """`shade(x, y)` gives (r, g, b, alpha 0..1) at a pixel centre, in points."""
    width = height = size * 2
    rows = b""
    for y in range(height):
        row = b"\0"
        for x in range(width):
            r, g, b, a = shade((x + 0.5) / 2, (y + 0.5) / 2)
            row += struct.pack("BBBB", r, g, b, int(255 * max(0.0, min(1.0, a))))
        rows += row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + "@2x.png"), "wb") as f:
        f.write(data)


def near_segments(x, y, segments, width):
    """How much of a stroke of `width` points along the segments covers (x, y)."""
    best = 1e9
    for (ax, ay), (bx, by) in segments:
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
    return max(0.0, min(1.0, width / 2 + 0.5 - best))


def ring(x, y, cx, cy, radius, width, start=0.0, end=2 * math.pi):
    angle = math.atan2(y - cy, x - cx) % (2 * math.pi)
    if not start <= angle <= end:
        return 0.0
    return max(0.0, min(1.0, width / 2 + 0.5 - abs(math.hypot(x - cx, y - cy) - radius)))


def close_icon(x, y):
    return GREY + (near_segments(x, y, [((15, 15), (29, 29)), ((29, 15), (15, 29))], 2.5),)


def share_icon(x, y):
    box = [((14, 20), (14, 31)), ((14, 31), (30, 31)), ((30, 31), (30, 20))]
    arrow = [((22, 12), (22, 25)), ((17, 17), (22, 12)), ((22, 12), (27, 17))]
    return GREY + (near_segments(x, y, box + arrow, 2.2),)


def refresh_icon(colour, cx, cy, radius, width):
    def shade(x, y):
        arc = ring(x, y, cx, cy, radius, width, 0.35, 2 * math.pi - 0.2)
        tip = (cx + radius, cy)
        head = near_segments(x, y, [((tip[0] - 4, tip[1] - 4), tip), (tip, (tip[0] + 4, tip[1] - 4))], width)
        return colour + (max(arc, head),)
    return shade


def failed_page_face(x, y):
    # A grey page with a folded corner and a sad face: the page did not load.
    page = [((25, 15), (75, 15)), ((75, 15), (95, 35)), ((95, 35), (95, 105)), ((95, 105), (25, 105)),
            ((25, 105), (25, 15)), ((75, 15), (75, 35)), ((75, 35), (95, 35))]
    eyes = [((45, 52), (49, 56)), ((49, 52), (45, 56)), ((71, 52), (75, 56)), ((75, 52), (71, 56))]
    mouth = ring(x, y, 60, 90, 12, 3, math.pi + 0.5, 2 * math.pi - 0.5)
    return (170, 170, 170, max(near_segments(x, y, page + eyes, 3), mouth))


def game_button(x, y):
    d = math.hypot(x - 25, y - 25)
    disc = max(0.0, min(1.0, 23.5 - d))
    pad = near_segments(x, y, [((15, 25), (23, 25)), ((19, 21), (19, 29))], 3)
    dots = max(max(0.0, 3.5 - math.hypot(x - 31, y - 22)), max(0.0, 3.5 - math.hypot(x - 35, y - 28)))
    if pad > 0 or dots > 0:
        return WHITE + (max(pad, min(1.0, dots)),)
    return (40, 40, 40, 0.6 * disc)


def menu_icon(draw):
    return lambda x, y: WHITE + (draw(x, y),)


def main():
    write_png("icon_nav_close", 44, close_icon)
    write_png("icon_nav_share", 44, share_icon)
    write_png("icon_game_bar_refresh", 44, refresh_icon(GREY, 22, 22, 9, 2.5))
    write_png("pic_emotion08", 120, failed_page_face)
    write_png("btn_game_dim", 50, game_button)
    write_png("icon_game_float_refresh", 32, refresh_icon(WHITE, 16, 16, 9, 2.5))
    write_png("icon_game_float_share", 32, menu_icon(lambda x, y: near_segments(
        x, y, [((8, 15), (8, 25)), ((8, 25), (24, 25)), ((24, 25), (24, 15)), ((16, 5), (16, 19)),
               ((11, 10), (16, 5)), ((16, 5), (21, 10))], 2.2)))
    write_png("icon_game_float_play", 32, menu_icon(lambda x, y: near_segments(
        x, y, [((9, 20), (16, 13)), ((16, 13), (23, 20))], 2.5)))
    write_png("icon_game_float_quit", 32, menu_icon(lambda x, y: max(
        ring(x, y, 16, 17, 9, 2.5, 0.0, 4.2), ring(x, y, 16, 17, 9, 2.5, 5.2, 2 * math.pi),
        near_segments(x, y, [((16, 5), (16, 15))], 2.5))))

if __name__ == "__main__":
    main()
