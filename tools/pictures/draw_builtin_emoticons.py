#!/usr/bin/env python3
"""Draws the built-in emoticons of the emoticon keyboard as small faces, one
SVG per picture key, into resources/pictures (run from the repository root, or
pass the folder). Each table has its own head shape; within a table the face
colour, the eyes and the mouth change from entry to entry, so no two pictures
are alike. The keys follow the tables of src/app/richtext/ZQCBuiltinEmoticons.cpp."""

import colorsys
import pathlib
import sys

TABLES = [("image_editoricon{}", 50), ("ali_{:03d}", 70), ("B_0{:03d}", 63), ("yz_{:03d}", 46), ("10th_{:03d}", 12)]


def colour(hue, light, sat):
    r, g, b = colorsys.hls_to_rgb(hue / 360.0, light, sat)
    return "#{:02x}{:02x}{:02x}".format(round(r * 255), round(g * 255), round(b * 255))


def head(table, fill, edge):
    stroke = f'fill="{fill}" stroke="{edge}" stroke-width="1.2"'
    if table == 0:  # round face
        return f'<circle cx="15" cy="15.5" r="12.5" {stroke}/>'
    if table == 1:  # fox: ears over a round face
        return (f'<path d="M5 9 L7 2 L12 6 Z M25 9 L23 2 L18 6 Z" {stroke}/>'
                f'<circle cx="15" cy="16" r="11.5" {stroke}/>')
    if table == 2:  # rabbit: long ears, oval face
        return (f'<ellipse cx="10" cy="6" rx="2.5" ry="5.5" {stroke}/><ellipse cx="20" cy="6" rx="2.5" ry="5.5" {stroke}/>'
                f'<ellipse cx="15" cy="18" rx="12" ry="10.5" {stroke}/>')
    if table == 3:  # rounded square
        return f'<rect x="3" y="3.5" width="24" height="24" rx="7" {stroke}/>'
    # anniversary: a face inside a star badge
    return (f'<path d="M15 1.5 L18.5 6 L24 5 L24 10.5 L28.5 14 L25 18.5 L26 24 L20.5 24.5 L17 28.5 L13 25 '
            f'L7.5 26 L6.5 20.5 L2 17 L5.5 12.5 L5 7 L10.5 6.5 Z" {stroke}/>')


def eyes(kind, ink):
    if kind == 0:  # dots
        return f'<circle cx="10.5" cy="13.5" r="1.7" fill="{ink}"/><circle cx="19.5" cy="13.5" r="1.7" fill="{ink}"/>'
    if kind == 1:  # smiling arcs
        return (f'<path d="M8 14 Q10.5 11 13 14 M17 14 Q19.5 11 22 14" fill="none" stroke="{ink}" '
                'stroke-width="1.4" stroke-linecap="round"/>')
    if kind == 2:  # wide open
        return (f'<circle cx="10.5" cy="13.5" r="2.8" fill="#fff" stroke="{ink}" stroke-width="0.9"/>'
                f'<circle cx="10.5" cy="14" r="1.2" fill="{ink}"/>'
                f'<circle cx="19.5" cy="13.5" r="2.8" fill="#fff" stroke="{ink}" stroke-width="0.9"/>'
                f'<circle cx="19.5" cy="14" r="1.2" fill="{ink}"/>')
    if kind == 3:  # closed lines
        return (f'<path d="M8 13.5 H13 M17 13.5 H22" stroke="{ink}" stroke-width="1.4" '
                'stroke-linecap="round"/>')
    if kind == 4:  # crosses
        return (f'<path d="M9 12 L12 15 M12 12 L9 15 M18 12 L21 15 M21 12 L18 15" stroke="{ink}" '
                'stroke-width="1.2" stroke-linecap="round"/>')
    # a wink
    return (f'<circle cx="10.5" cy="13.5" r="1.7" fill="{ink}"/>'
            f'<path d="M17 13.5 Q19.5 15.5 22 13.5" fill="none" stroke="{ink}" stroke-width="1.4" '
            'stroke-linecap="round"/>')


def mouth(kind, ink):
    line = f'fill="none" stroke="{ink}" stroke-width="1.5" stroke-linecap="round"'
    if kind == 0:  # smile
        return f'<path d="M10 19.5 Q15 24 20 19.5" {line}/>'
    if kind == 1:  # grin
        return f'<path d="M9.5 19 H20.5 Q15 26.5 9.5 19 Z" fill="{ink}"/>'
    if kind == 2:  # frown
        return f'<path d="M10.5 23 Q15 18.5 19.5 23" {line}/>'
    if kind == 3:  # round "o"
        return f'<circle cx="15" cy="21.5" r="2.4" fill="{ink}"/>'
    if kind == 4:  # flat
        return f'<path d="M11 21.5 H19" {line}/>'
    # tongue out
    return (f'<path d="M10 20 Q15 23 20 20" {line}/>'
            '<path d="M13.5 21.3 Q15 25.5 16.5 21.3 Z" fill="#e8505b"/>')


def draw(table, number):
    # Hues step by a prime so neighbours differ clearly.
    hue = (number * 47 + table * 71) % 360
    fill = colour(hue, 0.72, 0.85)
    edge = colour(hue, 0.42, 0.7)
    ink = "#3b2f2f"
    index = number - 1
    face = eyes(index % 6, ink) + mouth((index // 6 + table) % 6, ink)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30" viewBox="0 0 30 30">\n'
            f'  <!-- Built-in emoticon {number} of table {table + 1}. -->\n'
            f'  {head(table, fill, edge)}\n  {face}\n</svg>\n')


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/pictures")
    seen = set()
    for table, (pattern, count) in enumerate(TABLES):
        for number in range(1, count + 1):
            svg = draw(table, number)
            body = svg.split("-->", 1)[1]
            assert body not in seen, (table, number)
            seen.add(body)
            (folder / (pattern.format(number) + ".svg")).write_text(svg)
    print(f"{len(seen)} emoticons drawn into {folder}")


if __name__ == "__main__":
    main()
