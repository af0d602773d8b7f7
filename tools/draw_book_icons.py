#!/usr/bin/env python3
"""Draws the 22-pixel toolbar images of the book-management dialog (new, backup, restore, delete),
each normal, _active (brighter) and _disabled (grey), into resources/appserver. Run from the source
root; the PNGs are kept in the repository."""
from iconlib import frame, png, rect
from iconlib import canvas as blank

N = 22


def canvas():
    return blank(N)


def book(img):
    rect(img, 3, 2, 15, 19, (70, 120, 200, 255))
    frame(img, 3, 2, 15, 19, (30, 60, 130, 255))
    rect(img, 6, 5, 12, 7, (220, 230, 250, 255))


def new():
    img = canvas()
    book(img)
    rect(img, 13, 14, 20, 15, (40, 160, 60, 255))
    rect(img, 16, 11, 17, 18, (40, 160, 60, 255))
    return img


def arrow(img, down, c):
    x = 16
    rect(img, x - 1, 9, x + 1, 17, c)
    tip = 19 if down else 7
    for i in range(4):
        y = tip - i if down else tip + i
        rect(img, x - i, y, x + i, y, c)


def backup():
    img = canvas()
    book(img)
    arrow(img, True, (230, 150, 30, 255))
    return img


def restore():
    img = canvas()
    book(img)
    arrow(img, False, (40, 160, 60, 255))
    return img


def delete():
    img = canvas()
    book(img)
    red = (210, 40, 40, 255)
    for i in range(8):
        for w in (0, 1):
            img[11 + i][12 + i + w] = red
            img[18 - i][12 + i + w] = red
    return img


def brighter(img):
    return [[(min(255, r + 40), min(255, g + 40), min(255, b + 40), a) for (r, g, b, a) in row] for row in img]


def grey(img):
    out = []
    for row in img:
        line = []
        for (r, g, b, a) in row:
            v = (r * 30 + g * 59 + b * 11) // 100
            v = 150 + v // 4
            line.append((v, v, v, a // 2 if a else 0))
        out.append(line)
    return out


for name, draw in (("newbook", new), ("backup", backup), ("restore", restore), ("delete", delete)):
    img = draw()
    png("resources/appserver/%s.png" % name, img)
    png("resources/appserver/%s_active.png" % name, brighter(img))
    png("resources/appserver/%s_disabled.png" % name, grey(img))
