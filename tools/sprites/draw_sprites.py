#!/usr/bin/python3
"""Draws the interface's pictures into resources/sprites/ (PNG, RGBA, transparent background).

Icons are 128x128, the finishes' item pictures 256x256. Everything is drawn here from plain
shapes in one flat style: bold rounded parts, one dark outline weight, a small palette.

The HUD tints a picture by its image's colour (a multiply), so the HUD glyphs are drawn mostly
in white and light greys with the dark outline: the tint colours them and the outline stays.
The store's icons and item pictures are shown untinted and carry their own colours.

The finishes' swatches take their colours from the authored content: store record ->
itemPrefab template -> its material in resources/materials.

Usage: /usr/bin/python3 tools/sprites/draw_sprites.py [--out DIR] [--only NAME ...]
(Debian's python3-cairo imports under /usr/bin/python3.)
"""
import argparse
import glob
import json
import math
import os
import random
import sys

import cairo

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")

ICON = 128
ITEM = 256
OUT = 7.0  # outline width, in units of a 128-unit canvas (about 2.6 px at 48 px)


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def scale(c, k):
    return tuple(max(0.0, min(1.0, x * k)) for x in c)


# The palette. INK outlines everything; the HUD glyphs stay in the light tones.
INK = rgb("#1f2129")
WHITE = rgb("#ffffff")
LIGHT = rgb("#e4e7ee")
GREY = rgb("#b4bac6")
MID = rgb("#7d8594")
SKY = rgb("#a9dcff")      # water, light enough to survive a tint
BUTTER = rgb("#ffe27a")   # roller sleeves
ORANGE = rgb("#f39a2b")
RED = rgb("#dc4a3f")
BLUE = rgb("#4a86d4")
GREEN = rgb("#4caf5f")
YELLOW = rgb("#f6c945")
WOOD = rgb("#c98a4e")
WOOD_DARK = rgb("#9a6234")
STEEL = rgb("#cdd2da")
CREAM = rgb("#fbefd3")


# --- drawing helpers ---------------------------------------------------------------------------

class Pen:
    """A cairo context on a canvas of `units` units a side, with the style's shape helpers."""

    def __init__(self, ctx, units=ICON):
        self.c = ctx
        self.units = units

    # paths (each starts a new path)
    def rrect(self, x0, y0, x1, y1, r):
        c = self.c
        r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
        c.new_sub_path()
        c.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
        c.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
        c.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
        c.arc(x0 + r, y0 + r, r, math.pi, 1.5 * math.pi)
        c.close_path()

    def circle(self, x, y, r):
        self.c.new_sub_path()
        self.c.arc(x, y, r, 0, 2 * math.pi)
        self.c.close_path()

    def ellipse(self, x, y, rx, ry):
        c = self.c
        c.save()
        c.translate(x, y)
        c.scale(rx, ry)
        c.new_sub_path()
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.close_path()
        c.restore()

    def capsule(self, x0, y0, x1, y1, r):
        a = math.atan2(y1 - y0, x1 - x0)
        c = self.c
        c.new_sub_path()
        c.arc(x1, y1, r, a - math.pi / 2, a + math.pi / 2)
        c.arc(x0, y0, r, a + math.pi / 2, a + 1.5 * math.pi)
        c.close_path()

    def poly(self, pts):
        c = self.c
        c.new_sub_path()
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()

    def rounded_poly(self, pts, r):
        """A closed polygon with its corners rounded by r."""
        c = self.c
        n = len(pts)
        c.new_sub_path()
        for i in range(n):
            p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
            d0 = math.hypot(p0[0] - p1[0], p0[1] - p1[1])
            d2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
            k = min(r, d0 / 2, d2 / 2)
            a = (p1[0] + (p0[0] - p1[0]) * k / d0, p1[1] + (p0[1] - p1[1]) * k / d0)
            b = (p1[0] + (p2[0] - p1[0]) * k / d2, p1[1] + (p2[1] - p1[1]) * k / d2)
            if i == 0:
                c.move_to(*a)
            else:
                c.line_to(*a)
            c.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
        c.close_path()

    # painting
    def set(self, colour, alpha=1.0):
        self.c.set_source_rgba(*colour, alpha)

    def shape(self, path, fill, outline=OUT, even_odd=False):
        """Fills a path and outlines it (the outline sits half inside, half outside)."""
        c = self.c
        c.new_path()
        path()
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD if even_odd else cairo.FILL_RULE_WINDING)
        self.set(fill)
        c.fill_preserve()
        c.set_fill_rule(cairo.FILL_RULE_WINDING)
        if outline:
            self.set(INK)
            c.set_line_width(outline)
            c.set_line_join(cairo.LINE_JOIN_ROUND)
            c.set_line_cap(cairo.LINE_CAP_ROUND)
            c.stroke()
        c.new_path()

    def silhouette(self, parts, outline=OUT):
        """Parts (path, fill) outlined as one: every outline first, every fill on top, so the
        parts join without lines between them and a gap between two parts reads as a line."""
        c = self.c
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        for path, _ in parts:
            c.new_path()
            path()
            self.set(INK)
            c.set_line_width(outline * 2)
            c.stroke()
        for path, fill in parts:
            c.new_path()
            path()
            self.set(fill)
            c.fill()
        c.new_path()

    def line(self, pts, width=OUT * 0.7, colour=INK, curve=False):
        c = self.c
        c.new_path()
        c.move_to(*pts[0])
        if curve:
            for i in range(1, len(pts) - 2, 3):
                c.curve_to(*pts[i], *pts[i + 1], *pts[i + 2])
        else:
            for p in pts[1:]:
                c.line_to(*p)
        self.set(colour)
        c.set_line_width(width)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.stroke()

    def tube(self, path, width, fill, outline=OUT):
        """A stroked path drawn as an outlined tube (wires, handles, rods, sound waves)."""
        c = self.c
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.new_path()
        path()
        self.set(INK)
        c.set_line_width(width + outline * 2)
        c.stroke_preserve()
        self.set(fill)
        c.set_line_width(width)
        c.stroke()
        c.new_path()

    def arc_path(self, x, y, r, a0, a1):
        return lambda: (self.c.new_sub_path(), self.c.arc(x, y, r, math.radians(a0), math.radians(a1)))


# --- HUD glyphs (light fills: the HUD tints them) ------------------------------------------------

def icon_hand(p):
    # An open right hand, palm towards the viewer.
    fingers = [(38, 24, 9.5), (55, 14, 9.5), (72, 18, 9.5), (88, 32, 8.5)]
    parts = [(lambda: p.rrect(30, 52, 98, 114, 20), WHITE)]
    for x, top, r in fingers:
        parts.append((lambda x=x, top=top, r=r: p.capsule(x + r, top + r, x + r, 74, r), WHITE))
    parts.append((lambda: p.capsule(38, 90, 15, 62, 10), WHITE))
    p.silhouette(parts)
    # the finger roots and the palm's crease
    for x in (57, 74, 89):
        p.line([(x - 1, 58), (x - 1, 66)], OUT * 0.6)
    p.line([(44, 96), (58, 102), (74, 100)], OUT * 0.6)


def icon_bag(p):
    # The tool bag: a wide bag with a handle, a wrench and a screwdriver sticking out of it.
    c = p.c
    c.save()                                                     # the wrench, leaning left
    c.translate(32, 42)
    c.rotate(math.radians(-22))
    p.silhouette([(lambda: p.rrect(-5, -12, 5, 30, 4), GREY),
                  (lambda: p.circle(0, -18, 12), GREY)])
    p.shape(lambda: p.rrect(-4.5, -36, 4.5, -18, 3), INK, outline=0)     # the open jaw
    c.restore()
    c.save()                                                     # the screwdriver, leaning right
    c.translate(96, 36)
    c.rotate(math.radians(20))
    p.shape(lambda: p.rrect(-3.5, 0, 3.5, 30, 2), GREY)
    p.shape(lambda: p.rrect(-9, -26, 9, 4, 7), SKY)
    p.line([(-2, -18), (-2, -4)], 3)
    p.line([(3, -18), (3, -4)], 3)
    c.restore()
    p.tube(p.arc_path(64, 50, 20, 200, 340), 7, LIGHT)
    p.shape(lambda: p.rounded_poly([(24, 50), (104, 50), (114, 114), (14, 114)], 10), WHITE)
    p.shape(lambda: p.rounded_poly([(24, 50), (104, 50), (106, 64), (22, 64)], 5), LIGHT)
    p.shape(lambda: p.rrect(56, 58, 72, 72, 4), GREY)            # the clasp
    p.line([(24, 100), (104, 100)], 4, LIGHT)


def gear_path(p, cx, cy, teeth, r_tip, r_root, hole):
    def path():
        pts = []
        step = 2 * math.pi / teeth
        for i in range(teeth):
            a = i * step - math.pi / 2
            for da, r in ((-0.30, r_root), (-0.17, r_tip), (0.17, r_tip), (0.30, r_root)):
                pts.append((cx + r * math.cos(a + da * step * 1.6), cy + r * math.sin(a + da * step * 1.6)))
        p.rounded_poly(pts, 3.5)
        p.circle(cx, cy, hole)
    return path


def icon_settings(p):
    p.shape(gear_path(p, 64, 64, 8, 56, 42, 17), WHITE, even_odd=True)
    p.c.new_path()
    p.circle(64, 64, 30)
    p.set(GREY)
    p.c.set_line_width(5)
    p.c.stroke()
    p.c.new_path()


def icon_trash_bag(p):
    # A tied sack: round body, pinched neck, two tie ears.
    p.shape(lambda: p.rounded_poly([(50, 36), (40, 16), (62, 30)], 6), GREY)
    p.shape(lambda: p.rounded_poly([(78, 36), (90, 14), (66, 30)], 6), GREY)

    def body():
        c = p.c
        c.new_sub_path()
        c.move_to(56, 38)
        c.curve_to(30, 48, 14, 72, 18, 96)
        c.curve_to(22, 116, 106, 116, 110, 96)
        c.curve_to(114, 72, 98, 48, 72, 38)
        c.close_path()
    p.shape(body, LIGHT)
    p.shape(lambda: p.rrect(52, 30, 76, 42, 5), GREY)
    p.line([(40, 66), (32, 84)], OUT * 0.6)
    p.line([(86, 62), (96, 80)], OUT * 0.6)
    p.line([(64, 54), (64, 70)], OUT * 0.6)
    p.line([(34, 94), (40, 100)], 5, WHITE)


def icon_water_shower(p):
    # A spray gun pointing right, with a fan of water.
    for (x, y, r) in ((104, 28, 7), (116, 50, 7.5), (104, 72, 7)):
        p.shape(lambda x=x, y=y, r=r: drop_path(p, x, y, r), SKY)
    p.shape(lambda: p.rrect(78, 38, 96, 52, 4), GREY)      # nozzle
    p.shape(lambda: p.rounded_poly([(34, 58), (58, 58), (62, 110), (38, 110)], 8), WHITE)  # grip
    p.tube(lambda: (p.c.new_sub_path(), p.c.arc(64, 68, 10, math.radians(0), math.radians(120))), 4, LIGHT)
    p.shape(lambda: p.rrect(14, 32, 84, 62, 12), WHITE)    # body
    p.line([(30, 47), (62, 47)], OUT * 0.6)
    p.line([(44, 96), (54, 96)], OUT * 0.6)


def drop_path(p, x, y, r):
    c = p.c
    c.new_sub_path()
    c.move_to(x, y - r * 2.0)
    c.curve_to(x + r * 0.4, y - r * 1.2, x + r, y - r * 0.6, x + r, y)
    c.arc(x, y, r, 0, math.pi)
    c.curve_to(x - r, y - r * 0.6, x - r * 0.4, y - r * 1.2, x, y - r * 2.0)
    c.close_path()


def roller(p, x0, y0, x1, y1):
    p.shape(lambda: p.rrect(x0, y0, x1, y1, (y1 - y0) / 2 - 2), BUTTER)
    p.line([(x0 + 10, y0 + 7), (x1 - 14, y0 + 7)], 4, WHITE)


def icon_wall_roller(p):
    # A paint roller: sleeve, bent frame, handle.
    p.tube(lambda: (p.c.move_to(92, 31), p.c.line_to(106, 31), p.c.line_to(106, 60), p.c.line_to(64, 60),
                    p.c.line_to(64, 76)), 5, LIGHT)
    roller(p, 14, 14, 96, 48)
    p.shape(lambda: p.rrect(52, 72, 76, 118, 10), WHITE)
    p.line([(58, 90), (70, 90)], OUT * 0.55)
    p.line([(58, 100), (70, 100)], OUT * 0.55)


def icon_ceiling_roller(p):
    # A roller on a long rod, pressed against a ceiling (hatched band at the top).
    p.shape(lambda: p.rrect(6, 6, 122, 20, 5), GREY)
    for x in range(18, 120, 16):
        p.line([(x, 9), (x - 8, 17)], 3.2)
    p.tube(lambda: (p.c.move_to(56, 36), p.c.line_to(56, 48), p.c.line_to(98, 116)), 5, LIGHT)
    roller(p, 22, 22, 92, 44)
    p.shape(lambda: p.capsule(86, 97, 100, 119, 8), WHITE)


def icon_floor_hammer(p):
    # A claw hammer over a floor board.
    p.shape(lambda: p.rrect(8, 104, 120, 120, 5), GREY)
    p.line([(48, 107), (48, 117)], 3.2)
    p.line([(92, 107), (92, 117)], 3.2)
    hammer(p, 60, 58, 1.0, LIGHT, WHITE)


def hammer(p, x, y, s, handle, head):
    """A hammer leaning right, its head's centre near (x, y - 30 s)."""
    c = p.c
    c.save()
    c.translate(x, y)
    c.rotate(math.radians(-35))
    c.scale(s, s)
    p.shape(lambda: p.rrect(-8, -26, 8, 56, 7), handle)
    p.line([(-1, 30), (-1, 46)], OUT * 0.5)
    p.shape(lambda: p.rrect(-36, -44, 36, -18, 6), head)
    p.shape(lambda: p.rrect(-44, -48, -28, -14, 5), head)           # the striking face
    p.line([(12, -40), (12, -22)], OUT * 0.5)
    c.restore()


def speaker(p):
    p.silhouette([(lambda: p.rrect(12, 44, 40, 84, 6), WHITE),
                  (lambda: p.rounded_poly([(34, 46), (66, 20), (66, 108), (34, 82)], 6), WHITE)])
    p.line([(40, 50), (40, 78)], OUT * 0.6)


def sound_on(p):
    speaker(p)
    p.tube(p.arc_path(66, 64, 22, -42, 42), 5, WHITE)
    p.tube(p.arc_path(66, 64, 42, -42, 42), 5, WHITE)


def sound_off(p):
    speaker(p)
    p.tube(lambda: (p.c.move_to(82, 46), p.c.line_to(114, 82)), 6, RED_LIGHT)
    p.tube(lambda: (p.c.move_to(114, 46), p.c.line_to(82, 82)), 6, RED_LIGHT)


RED_LIGHT = rgb("#ffb0a6")


def icon_coin(p):
    # The cash box's coin: a gold disc with a lighter rim ring and a raised bar across it. It
    # carries its own colour (shown untinted).
    p.shape(lambda: p.circle(64, 64, 52), YELLOW)
    p.c.new_path()
    p.circle(64, 64, 40)
    p.set(BUTTER)
    p.c.set_line_width(6)
    p.c.stroke()
    p.c.new_path()
    p.shape(lambda: p.rrect(56, 38, 72, 90, 6), BUTTER, outline=OUT * 0.6)


def action_button(p):
    # The round button's face: a light disc filling the canvas, a thin rim and a ring. It
    # stays mostly white, so the button reads as its own tint colour.
    p.shape(lambda: p.circle(64, 64, 61), WHITE, outline=OUT * 0.5)
    p.c.new_path()
    p.circle(64, 64, 50)
    p.set(LIGHT)
    p.c.set_line_width(5)
    p.c.stroke()
    p.c.new_path()


# --- store categories ----------------------------------------------------------------------------

def chair(p, x, y, s=1.0, flip=False):
    """A side-view chair whose seat front sits at (x, y)."""
    c = p.c
    c.save()
    c.translate(x, y)
    c.scale(-s if flip else s, s)
    p.silhouette([(lambda: p.rrect(20, -44, 32, 34, 4), WOOD_DARK),   # back post and back leg
                  (lambda: p.rrect(-10, 4, 2, 34, 4), WOOD_DARK),     # front leg
                  (lambda: p.rrect(-14, -6, 34, 8, 4), WOOD),         # seat
                  (lambda: p.rrect(12, -44, 34, -20, 5), WOOD)])      # back rest
    p.line([(12, -20), (30, -20)], 3.5)
    p.line([(-12, 8), (32, 8)], 3.5)
    c.restore()


def cat_furniture(p):
    chair(p, 44, 68, 1.45)


def pot(p, x0, y0, x1, y1):
    p.shape(lambda: p.rrect(x0 - 12, y0 + 8, x0 + 6, y0 + 18, 5), MID)
    p.shape(lambda: p.rrect(x1 - 6, y0 + 8, x1 + 12, y0 + 18, 5), MID)
    p.shape(lambda: p.rounded_poly([(x0, y0), (x1, y0), (x1 - 4, y1), (x0 + 4, y1)], 10), STEEL)
    p.line([(x0 + 10, y0 + 12), (x0 + 10, y1 - 12)], 4, WHITE)


def cat_kitchen(p):
    # A cooking pot with its lid and steam.
    for x in (46, 64, 82):
        p.tube(lambda x=x: (p.c.move_to(x, 38), p.c.curve_to(x - 8, 30, x + 8, 22, x, 12)), 4, WHITE, 4)
    pot(p, 24, 56, 104, 114)
    p.shape(lambda: p.rrect(18, 46, 110, 58, 6), GREY)
    p.shape(lambda: p.rrect(56, 38, 72, 48, 4), MID)


def cat_paint(p):
    # A paint bucket with paint running over its rim, and a brush.
    p.shape(lambda: p.rounded_poly([(22, 46), (96, 46), (90, 116), (28, 116)], 8), BLUE)
    p.line([(34, 96), (84, 96)], 4, scale(BLUE, 0.8))

    def paint():
        c = p.c
        c.new_sub_path()
        c.move_to(20, 44)
        c.line_to(98, 44)
        c.line_to(97, 58)
        c.curve_to(97, 66, 86, 66, 86, 58)
        c.line_to(86, 56)
        c.curve_to(86, 78, 72, 78, 72, 60)
        c.curve_to(70, 56, 52, 56, 50, 62)
        c.curve_to(50, 70, 38, 70, 38, 60)
        c.curve_to(36, 56, 22, 60, 21, 56)
        c.close_path()
    p.shape(paint, ORANGE)
    p.shape(lambda: p.ellipse(59, 44, 40, 9), scale(ORANGE, 0.85))
    c = p.c
    c.save()
    c.translate(96, 40)
    c.rotate(math.radians(28))
    p.shape(lambda: p.rrect(-6, -40, 6, -6, 5), WOOD)
    p.shape(lambda: p.rrect(-9, -8, 9, 4, 3), STEEL)
    p.shape(lambda: p.rounded_poly([(-9, 4), (9, 4), (8, 22), (0, 28), (-8, 22)], 4), ORANGE)
    c.restore()


def basket(p, produce=True):
    if produce:
        p.shape(lambda: p.rrect(30, 24, 54, 62, 11), YELLOW)                 # bread
        p.line([(36, 34), (48, 30)], 3.2)
        p.line([(36, 44), (48, 40)], 3.2)
        p.shape(lambda: p.circle(78, 52, 17), RED)                           # tomato
        p.shape(lambda: p.rounded_poly([(70, 36), (78, 30), (86, 36), (78, 40)], 3), GREEN)
        p.shape(lambda: p.ellipse(100, 54, 10, 14), GREEN)                   # lettuce
    p.tube(p.arc_path(64, 66, 40, 200, 340), 5, WOOD_DARK)
    p.shape(lambda: p.rounded_poly([(12, 62), (116, 62), (104, 116), (24, 116)], 8), WOOD)
    p.line([(22, 80), (106, 80)], 3.5)
    p.line([(26, 98), (102, 98)], 3.5)
    for x in (44, 64, 84):
        p.line([(x, 64), (x - (x - 64) * 0.15, 114)], 3.5)


def cat_grocery(p):
    basket(p)


# --- store sub-categories ------------------------------------------------------------------------

def sub_dining_tables(p):
    chair(p, 32, 76, 0.75, flip=True)
    chair(p, 96, 76, 0.75)
    p.shape(lambda: p.rrect(58, 56, 70, 112, 4), WOOD_DARK)
    p.shape(lambda: p.rrect(44, 104, 84, 114, 4), WOOD_DARK)
    p.shape(lambda: p.rounded_poly([(30, 46), (98, 46), (104, 64), (24, 64)], 4), WHITE)  # cloth
    p.shape(lambda: p.rrect(26, 42, 102, 52, 4), WOOD)


def sub_refrigerators(p):
    p.shape(lambda: p.rrect(30, 8, 98, 120, 12), STEEL)
    p.line([(30, 46), (98, 46)], OUT * 0.7)
    p.shape(lambda: p.rrect(40, 20, 46, 38, 3), MID)
    p.shape(lambda: p.rrect(40, 56, 46, 86, 3), MID)
    p.line([(86, 16), (86, 38)], 4, WHITE)
    p.line([(86, 56), (86, 108)], 4, WHITE)


def sub_sinks(p):
    # A faucet over a basin, with a falling drop.
    p.tube(lambda: (p.c.move_to(48, 62), p.c.line_to(48, 28), p.c.curve_to(48, 12, 80, 12, 80, 28),
                    p.c.line_to(80, 36)), 6, STEEL)
    p.shape(lambda: p.rrect(40, 56, 56, 66, 3), MID)
    p.shape(lambda: drop_path(p, 80, 52, 5), SKY)
    p.shape(lambda: p.rounded_poly([(14, 66), (114, 66), (104, 112), (24, 112)], 10), STEEL)
    p.shape(lambda: p.rrect(10, 62, 118, 74, 5), LIGHT)
    p.line([(34, 88), (94, 88)], 4, WHITE)


def sub_extractor_hoods(p):
    for x in (42, 64, 86):
        p.tube(lambda x=x: (p.c.move_to(x, 118), p.c.curve_to(x - 8, 108, x + 8, 98, x, 88)), 4, LIGHT, 4)
    p.shape(lambda: p.rrect(48, 6, 80, 40, 4), STEEL)
    p.shape(lambda: p.rounded_poly([(42, 36), (86, 36), (116, 70), (12, 70)], 6), STEEL)
    p.shape(lambda: p.rrect(8, 66, 120, 80, 5), MID)
    p.line([(56, 12), (56, 32)], 4, WHITE)


def sub_crockery_shelves(p):
    p.shape(lambda: p.rrect(10, 8, 20, 120, 4), WOOD_DARK)
    p.shape(lambda: p.rrect(108, 8, 118, 120, 4), WOOD_DARK)
    for x in (32, 50):                                         # plates standing on the top board
        p.shape(lambda x=x: p.ellipse(x, 36, 9, 20), WHITE)
        p.shape(lambda x=x: p.ellipse(x, 36, 4, 10), LIGHT, outline=3.5)
    p.shape(lambda: p.rounded_poly([(66, 36), (98, 36), (92, 54), (72, 54)], 5), WHITE)  # bowl
    p.shape(lambda: p.rrect(6, 54, 122, 64, 4), WOOD)
    for x in (34, 76):                                         # cups on the lower board
        p.tube(p.arc_path(x + 22, 96, 7, -90, 90), 3, WHITE, 4)
        p.shape(lambda x=x: p.rounded_poly([(x, 80), (x + 24, 80), (x + 21, 106), (x + 3, 106)], 5), BLUE)
    p.shape(lambda: p.rrect(6, 104, 122, 114, 4), WOOD)


def sub_decorations(p):
    # A potted palm: fronds fanning out of a terracotta pot.
    leaf = mix(GREEN, WHITE, 0.25)
    for (x, y, colour) in ((10, 50, GREEN), (118, 50, GREEN), (30, 16, leaf), (98, 16, leaf)):
        side = 1 if x < 64 else -1
        p.shape(lambda x=x, y=y, side=side: p.rounded_poly(
            [(64, 76), (x, y), (x + side * 26, y - 6 if y > 30 else y + 22)], 5), colour)
    p.shape(lambda: p.rounded_poly([(64, 76), (50, 8), (78, 8)], 6), GREEN)
    p.shape(lambda: p.rounded_poly([(34, 76), (94, 76), (86, 120), (42, 120)], 6), rgb("#c0643c"))
    p.shape(lambda: p.rrect(28, 70, 100, 82, 4), rgb("#d9825a"))


def sub_wall_decorations(p):
    # A round wall clock with its hands at ten past ten.
    p.shape(lambda: p.circle(64, 64, 54), STEEL)
    p.shape(lambda: p.circle(64, 64, 44), CREAM, outline=OUT * 0.7)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 34 if i % 3 else 30
        p.line([(64 + r0 * math.sin(a), 64 - r0 * math.cos(a)), (64 + 40 * math.sin(a), 64 - 40 * math.cos(a))],
               4 if i % 3 else 6)
    p.line([(64, 64), (64 + 20 * math.sin(math.radians(-60)), 64 - 20 * math.cos(math.radians(-60)))], 7)
    p.line([(64, 64), (64 + 32 * math.sin(math.radians(60)), 64 - 32 * math.cos(math.radians(60)))], 5)
    p.shape(lambda: p.circle(64, 64, 5), RED, outline=3)


def sub_wall_paints(p):
    # A bare wall half painted, and the roller laying the paint.
    p.shape(lambda: p.rrect(8, 8, 120, 120, 10), rgb("#d7d2c8"))
    p.shape(lambda: p.rrect(8, 8, 70, 120, 10), GREEN)
    p.c.new_path()
    p.line([(20, 22), (20, 60)], 5, mix(GREEN, WHITE, 0.4))
    p.tube(lambda: (p.c.move_to(92, 50), p.c.line_to(106, 50), p.c.line_to(106, 80), p.c.line_to(86, 80),
                    p.c.line_to(86, 92)), 4, LIGHT)
    p.shape(lambda: p.rrect(56, 24, 96, 76, 12), GREEN)
    p.line([(64, 34), (64, 64)], 4, mix(GREEN, WHITE, 0.4))
    p.shape(lambda: p.rrect(76, 88, 96, 124, 7), WHITE)


def floor_quad(p, x, y):
    """Perspective floor: (x, y) in 0..1 across and into the picture -> canvas units."""
    top, bottom = 40.0, 118.0
    half_far, half_near = 34.0, 60.0
    depth = (1 - y)
    yy = top + (bottom - top) * (1 - depth) ** 1.0
    half = half_far + (half_near - half_far) * (1 - depth)
    return (64 - half + 2 * half * x, yy)


def sub_floor_finishes(p):
    n = 4
    for i in range(n):
        for j in range(n):
            pts = [floor_quad(p, i / n, j / n), floor_quad(p, (i + 1) / n, j / n),
                   floor_quad(p, (i + 1) / n, (j + 1) / n), floor_quad(p, i / n, (j + 1) / n)]
            p.poly(pts)
            p.set(WHITE if (i + j) % 2 == 0 else rgb("#3b3f4a"))
            p.c.fill()
    p.c.new_path()
    p.poly([floor_quad(p, 0, 0), floor_quad(p, 1, 0), floor_quad(p, 1, 1), floor_quad(p, 0, 1)])
    p.set(INK)
    p.c.set_line_width(OUT)
    p.c.set_line_join(cairo.LINE_JOIN_ROUND)
    p.c.stroke()
    # a hammer tapping the boards in, small, in the corner
    hammer(p, 94, 26, 0.5, WOOD, STEEL)


def sub_ceiling_paints(p):
    # A ceiling seen from below with a lamp hanging from it, and a roller on a rod.
    p.shape(lambda: p.rounded_poly([(6, 8), (122, 8), (98, 48), (30, 48)], 6), rgb("#b6d8f0"))
    p.line([(64, 48), (64, 70)], 4)
    p.shape(lambda: p.rounded_poly([(52, 70), (76, 70), (88, 92), (40, 92)], 5), YELLOW)
    p.shape(lambda: p.circle(64, 96, 6), WHITE, outline=4)
    p.tube(lambda: (p.c.move_to(104, 60), p.c.line_to(112, 122)), 4, WOOD)
    p.shape(lambda: p.rrect(86, 50, 122, 64, 6), BUTTER)


def sub_groceries(p):
    # A crate of produce: tomatoes, a potato, an onion.
    p.shape(lambda: p.ellipse(36, 50, 18, 14), rgb("#d9a868"))                 # potato
    p.line([(30, 46), (32, 47)], 3)
    p.line([(42, 54), (44, 55)], 3)
    p.shape(lambda: drop_path(p, 96, 52, 16), rgb("#c78bc6"))                # onion
    for x, y in ((56, 58), (76, 56)):
        p.shape(lambda x=x, y=y: p.circle(x, y, 15), RED)                    # tomatoes
        p.shape(lambda x=x, y=y: p.rounded_poly([(x - 7, y - 13), (x, y - 19), (x + 7, y - 13), (x, y - 9)], 2),
                GREEN, outline=4)
    p.shape(lambda: p.rrect(10, 64, 118, 118, 8), WOOD)
    p.line([(14, 82), (114, 82)], 3.5)
    p.line([(14, 100), (114, 100)], 3.5)
    p.shape(lambda: p.rrect(10, 64, 24, 118, 5), WOOD_DARK)
    p.shape(lambda: p.rrect(104, 64, 118, 118, 5), WOOD_DARK)


# --- the finishes' item pictures -----------------------------------------------------------------

def finish_records():
    """Every finish the store sells: (sprite, kind, base colour, pattern colour, pattern)."""
    kinds = {0: "wall", 1: "floor", 2: "ceiling"}
    out = []
    for path in sorted(glob.glob(os.path.join(RESOURCES, "DataLoad", "RestaurantPaint", "*.json"))):
        with open(path) as f:
            record = json.load(f)
        with open(os.path.join(RESOURCES, "templates", record["itemPrefab"] + ".json")) as f:
            template = json.load(f)
        renderer = next(c for c in template["components"] if c.get("type") == "MeshRenderer")
        with open(os.path.join(RESOURCES, "materials", renderer["materials"][0] + ".json")) as f:
            material = json.load(f)
        pattern_colour = tuple(material.get("textureColor", [0.8, 0.8, 0.8])[:3])
        out.append((record["itemSprite"], kinds[record["subCatID"]], rgb(material["color"]), pattern_colour,
                    material.get("texture", "none")))
    return out


def swatch_wall(p, colour, pattern_colour, _texture):
    # A painted wall patch: faint roller strokes, a wet edge with drips, a skirting board.
    def patch():
        # painted down to a wet edge, with three drips of different lengths
        c = p.c
        c.new_sub_path()
        c.move_to(18, 30)
        c.curve_to(18, 22, 22, 18, 30, 18)
        c.line_to(226, 18)
        c.curve_to(234, 18, 238, 22, 238, 30)
        c.line_to(238, 168)
        c.curve_to(238, 178, 228, 180, 214, 178)
        c.line_to(200, 177)
        c.line_to(200, 192)
        c.arc(190, 192, 10, 0, math.pi)
        c.line_to(180, 178)
        c.curve_to(150, 174, 130, 182, 110, 180)
        c.line_to(110, 208)
        c.arc(98, 208, 12, 0, math.pi)
        c.line_to(86, 180)
        c.curve_to(72, 178, 62, 176, 56, 177)
        c.line_to(56, 186)
        c.arc(48, 186, 8, 0, math.pi)
        c.line_to(40, 178)
        c.curve_to(26, 180, 18, 178, 18, 168)
        c.close_path()
    p.shape(lambda: p.rrect(10, 10, 246, 246, 18), rgb("#d7d2c8"), outline=OUT * 2)   # the bare wall
    p.shape(lambda: p.rrect(10, 220, 246, 246, 10), WOOD, outline=OUT * 2)            # skirting
    c = p.c
    c.save()
    c.new_path()
    patch()
    c.clip()
    p.set(colour)
    c.paint()
    for i, x in enumerate(range(18, 240, 44)):   # roller lanes, a shade apart
        p.set(mix(colour, pattern_colour, 0.06 if i % 2 else 0.0))
        c.rectangle(x, 0, 44, 256)
        c.fill()
    p.set(mix(colour, WHITE, 0.35))
    p.line([(44, 40), (44, 150)], 10, mix(colour, WHITE, 0.35))
    p.line([(60, 40), (60, 90)], 10, mix(colour, WHITE, 0.35))
    c.restore()
    c.new_path()
    patch()
    p.set(INK)
    c.set_line_width(OUT * 2)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()


def floor_point(x, y):
    """Perspective floor patch: (x, y) in 0..1 (y = 0 far) -> picture units on a 256 canvas."""
    top, bottom = 40.0, 236.0
    half_far, half_near = 84.0, 118.0
    t = y
    return (128 - (half_far + (half_near - half_far) * t) * (1 - 2 * x), top + (bottom - top) * t)


def swatch_floor(p, colour, pattern_colour, texture):
    c = p.c
    outline = [floor_point(0, 0), floor_point(1, 0), floor_point(1, 1), floor_point(0, 1)]
    rng = random.Random(7)

    def quad(x0, y0, x1, y1):
        p.poly([floor_point(x0, y0), floor_point(x1, y0), floor_point(x1, y1), floor_point(x0, y1)])

    c.save()
    c.new_path()
    p.poly(outline)
    c.clip()
    if texture == "wood":
        # planks with seams (half the colour) and a little grain of the pattern colour
        rows = 6
        for j in range(rows):
            offset = rng.uniform(0.1, 0.6)
            cuts = [0.0] + [v for v in (offset, offset + 0.55) if v < 1] + [1.0]
            for a, b in zip(cuts, cuts[1:]):
                quad(a, j / rows, b, (j + 1) / rows)
                p.set(scale(colour, 0.88 + 0.24 * rng.random()))
                c.fill()
            for k in range(2):
                y = (j + 0.3 + 0.4 * k) / rows
                x0 = rng.uniform(0.05, 0.5)
                pa, pb = floor_point(x0, y), floor_point(x0 + 0.35, y)
                p.line([pa, pb], 3, mix(colour, pattern_colour, 0.35))
            seam = scale(colour, 0.5)
            for cut in cuts[1:-1]:
                p.line([floor_point(cut, j / rows), floor_point(cut, (j + 1) / rows)], 4, seam)
            p.line([floor_point(0, j / rows), floor_point(1, j / rows)], 5, seam)
    else:
        # tiles, each a shade apart, with grout of the pattern colour
        n = 4
        for i in range(n):
            for j in range(n):
                quad(i / n, j / n, (i + 1) / n, (j + 1) / n)
                p.set(scale(colour, 1.0 + (rng.random() - 0.5) * 0.08))
                c.fill()
        grout = mix(pattern_colour, INK, 0.25) if sum(colour) > 2.4 else pattern_colour
        for k in range(1, n):
            p.line([floor_point(k / n, 0), floor_point(k / n, 1)], 6, grout)
            p.line([floor_point(0, k / n), floor_point(1, k / n)], 6, grout)
    # a glint along the near edge
    p.line([floor_point(0.08, 0.9), floor_point(0.3, 0.9)], 6, mix(colour, WHITE, 0.45))
    c.restore()
    c.new_path()
    p.poly(outline)
    p.set(INK)
    c.set_line_width(OUT * 2)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()


def swatch_ceiling(p, colour, pattern_colour, _texture):
    # A ceiling patch seen from below, mottled like plaster, with a lamp hanging from it.
    pts = [(12, 20), (244, 20), (204, 140), (52, 140)]
    c = p.c
    rng = random.Random(3)
    c.save()
    c.new_path()
    p.rounded_poly(pts, 12)
    c.clip()
    p.set(colour)
    c.paint()
    for _ in range(40):
        p.set(mix(colour, pattern_colour, rng.uniform(0.06, 0.18)))
        p.circle(rng.uniform(10, 246), rng.uniform(20, 140), rng.uniform(6, 16))
        c.fill()
    p.line([(40, 40), (120, 40)], 8, mix(colour, WHITE, 0.5))
    c.restore()
    c.new_path()
    p.rounded_poly(pts, 12)
    p.set(INK)
    c.set_line_width(OUT * 2)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()
    p.line([(128, 140), (128, 176)], 6)
    p.shape(lambda: p.rounded_poly([(108, 174), (148, 174), (172, 214), (84, 214)], 8), MID, outline=OUT * 2)
    p.shape(lambda: p.ellipse(128, 220, 14, 10), YELLOW, outline=OUT * 1.4)


SWATCHES = {"wall": swatch_wall, "floor": swatch_floor, "ceiling": swatch_ceiling}


# --- the list and the writer ---------------------------------------------------------------------

GLYPHS = [icon_hand, icon_bag, icon_settings, icon_trash_bag, icon_water_shower, icon_wall_roller,
          icon_floor_hammer, icon_ceiling_roller, sound_on, sound_off, icon_coin, action_button,
          cat_furniture, cat_kitchen, cat_paint, cat_grocery,
          sub_dining_tables, sub_decorations, sub_wall_decorations, sub_refrigerators, sub_sinks, sub_extractor_hoods, sub_crockery_shelves,
          sub_wall_paints, sub_floor_finishes, sub_ceiling_paints, sub_groceries]


def render(size, units, draw):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    ctx.scale(size / units, size / units)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    draw(Pen(ctx, units))
    surface.flush()
    return surface


def pictures():
    """name -> (pixel size, drawing)."""
    out = {g.__name__: (ICON, ICON, g) for g in GLYPHS}
    for name, kind, colour, pattern_colour, texture in finish_records():
        out[name] = (ITEM, ITEM, lambda p, f=SWATCHES[kind], a=(colour, pattern_colour, texture): f(p, *a))
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(RESOURCES, "sprites"))
    ap.add_argument("--only", nargs="*", help="draw only these names")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    todo = pictures()
    if args.only:
        unknown = [n for n in args.only if n not in todo]
        if unknown:
            sys.exit("draw_sprites: no picture called " + ", ".join(unknown))
        todo = {n: todo[n] for n in args.only}
    for name, (size, units, draw) in sorted(todo.items()):
        render(size, units, draw).write_to_png(os.path.join(args.out, name + ".png"))
    print("draw_sprites: wrote %d pictures to %s" % (len(todo), os.path.relpath(args.out, ROOT)))


if __name__ == "__main__":
    main(sys.argv[1:])
