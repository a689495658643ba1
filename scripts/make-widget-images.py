#!/usr/bin/env python3
"""Draws the common widgets' simple pictures (our own artwork) into
resources/images as @2x PNGs: the banners' page dots. Uses the drawing
helpers of make-foundation-images.py (loading it redraws its pictures the
same way)."""
import importlib.util
import os

found = importlib.util.spec_from_file_location(
    "foundation_images", os.path.join(os.path.dirname(__file__), "make-foundation-images.py"))
foundation = importlib.util.module_from_spec(found)
found.loader.exec_module(foundation)

# The current page's dot is white; the others are white at half strength.
foundation.png("icon_dot_personal_1", 14, 14, foundation.disc(7, 7, 6, (255, 255, 255)))
foundation.png("icon_dot_personal_2", 14, 14,
               lambda x, y: foundation.disc(7, 7, 6, (255, 255, 255))(x, y)[:3] +
               (foundation.disc(7, 7, 6, (255, 255, 255))(x, y)[3] // 2,))
# The count badge's pill, stretched between its round ends, and the overflow mark.
orange = (255, 128, 36)
foundation.png("news_remind_orange", 40, 36, foundation.rounded(40, 36, 18, orange))
foundation.png("icon_news_head_prompt_more", 48, 36, foundation.rounded(48, 36, 18, orange))
# The segmented control's sub-menu arrow: a grey chevron pointing down.
foundation.png("icon_toolbar_arrow_down", 28, 28,
               foundation.stroke([(7, 10), (14, 18), (21, 10)], 1.6, (120, 120, 120)))
