#!/usr/bin/env python3
"""Draws the update tool's images into resources/updater: the program icon (update.png, 32 pixels:
a globe with a green arrow coming down onto it) and the dialog's picture (banner.png, 72 by 112: a
computer receiving the same arrow from a cloud). Shapes are sampled 4 by 4 per pixel for smooth
edges. Run from the source root; the PNGs are kept in the repository."""
import math

from iconlib import png

S = 4  # samples per pixel along each axis


def render(w, h, layers):
    """layers: (inside(x, y) -> bool, colour(x, y) -> (r, g, b)) painted in order, later on top."""
    img = []
    for py in range(h):
        row = []
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(S):
                for sx in range(S):
                    x = px + (sx + 0.5) / S
                    y = py + (sy + 0.5) / S
                    c = None
                    for inside, colour in layers:
                        if inside(x, y):
                            c = colour(x, y)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = acc[3]
            if n == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / n), round(acc[1] / n), round(acc[2] / n), round(255 * n / (S * S))))
        img.append(row)
    return img


def flat(c):
    return lambda x, y: c


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def either(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def arrow_down(cx, top, shaft_w, head_w, shaft_end, tip):
    shaft = box(cx - shaft_w / 2, top, cx + shaft_w / 2, shaft_end)

    def head(x, y):
        if y < shaft_end or y > tip:
            return False
        half = head_w / 2 * (tip - y) / (tip - shaft_end)
        return abs(x - cx) <= half

    return either(shaft, head)


def globe_shading(cx, cy, r):
    def colour(x, y):
        d = math.hypot(x - cx + r * 0.35, y - cy + r * 0.35) / (2 * r)
        k = max(0.0, min(1.0, d))
        return (round(90 - 50 * k), round(160 - 70 * k), round(235 - 60 * k))

    return colour


def globe(cx, cy, r, line):
    disc = circle(cx, cy, r)
    meridian = both(disc, lambda x, y: abs(((x - cx) ** 2) / (r * 0.45) ** 2 + ((y - cy) ** 2) / r ** 2 - 1) < 0.16)
    equator = both(disc, lambda x, y: abs(y - cy) < line / 2)
    parallels = both(disc, lambda x, y: abs(abs(y - cy) - r * 0.5) < line / 2)
    axis = both(disc, lambda x, y: abs(x - cx) < line / 2)
    grid = (230, 240, 255)
    return [
        (disc, globe_shading(cx, cy, r)),
        (either(meridian, equator, parallels, axis), flat(grid)),
        (ring(cx, cy, r, line), flat((25, 60, 130))),
    ]


GREEN = (40, 170, 60)
DARK_GREEN = (20, 110, 35)


def icon():
    layers = globe(14.0, 18.0, 12.5, 1.2)
    outline = arrow_down(23.5, 1.0, 7.0, 15.0, 17.0, 27.5)
    fill = arrow_down(23.5, 2.2, 4.6, 11.4, 17.8, 25.6)
    layers += [(outline, flat(DARK_GREEN)), (fill, flat(GREEN))]
    return render(32, 32, layers)


def banner():
    w, h = 72, 112
    sky = box(0, 0, w, h)

    def sky_colour(x, y):
        k = y / h
        return (round(235 - 40 * k), round(242 - 30 * k), round(255 - 15 * k))

    cloud = either(circle(26, 20, 10), circle(40, 16, 12), circle(52, 22, 9), box(20, 20, 56, 30))
    cloud_shade = either(circle(26, 21, 9), circle(40, 17, 11), circle(52, 23, 8), box(21, 21, 55, 29))
    outline = arrow_down(38, 30, 9.0, 22.0, 52, 66)
    fill = arrow_down(38, 31, 6.0, 17.0, 53, 63.5)
    screen_frame = box(12, 66, 60, 94)
    screen = box(15, 69, 57, 91)
    stand = either(box(32, 94, 40, 100), box(22, 100, 50, 104))

    def screen_colour(x, y):
        k = (y - 69) / 22
        return (round(60 + 40 * k), round(120 + 50 * k), round(200 + 30 * k))

    bars = either(box(19, 74, 45, 76), box(19, 79, 51, 81), box(19, 84, 38, 86))
    layers = [
        (sky, sky_colour),
        (cloud, flat((150, 170, 200))),
        (cloud_shade, flat((252, 253, 255))),
        (screen_frame, flat((70, 75, 90))),
        (screen, screen_colour),
        (bars, flat((225, 235, 250))),
        (stand, flat((90, 95, 110))),
        (outline, flat(DARK_GREEN)),
        (fill, flat(GREEN)),
    ]
    return render(w, h, layers)


if __name__ == "__main__":
    png("resources/updater/update.png", icon())
    png("resources/updater/banner.png", banner())
