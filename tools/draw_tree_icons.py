#!/usr/bin/env python3
"""Draws the 16-pixel icons of the navigation trees (root, group or folder, function or report, search)
into resources/shell. Run from the source root; the PNGs are kept in the repository."""
from iconlib import canvas as blank, frame, png, rect


def canvas():
    return blank(16)


def root():
    img = canvas()  # a blue cabinet with two drawers
    rect(img, 2, 1, 13, 14, (70, 120, 200, 255))
    frame(img, 2, 1, 13, 14, (30, 60, 130, 255))
    for y0 in (3, 9):
        rect(img, 4, y0, 11, y0 + 3, (200, 220, 250, 255))
        rect(img, 7, y0 + 1, 8, y0 + 1, (30, 60, 130, 255))
    return img


def folder():
    img = canvas()
    rect(img, 1, 3, 6, 4, (230, 180, 60, 255))
    rect(img, 1, 5, 14, 13, (250, 205, 80, 255))
    frame(img, 1, 5, 14, 13, (170, 120, 20, 255))
    rect(img, 2, 6, 13, 6, (255, 235, 150, 255))
    return img


def page():
    img = canvas()
    rect(img, 3, 1, 12, 14, (255, 255, 255, 255))
    frame(img, 3, 1, 12, 14, (90, 100, 120, 255))
    for y in (4, 6, 8, 10, 12):
        rect(img, 5, y, 10, y, (60, 110, 190, 255))
    return img


def lens():
    img = canvas()  # a magnifier
    ring = (50, 70, 110, 255)
    for y in range(16):
        for x in range(16):
            d = (x - 6) ** 2 + (y - 6) ** 2
            if 12 <= d <= 24:
                img[y][x] = ring
            elif d < 12:
                img[y][x] = (210, 230, 250, 255)
    for i in range(9, 14):
        rect(img, i, i, i + 1, i + 1, ring)
    return img


if __name__ == "__main__":
    png("resources/shell/treeroot.png", root())
    png("resources/shell/treefolder.png", folder())
    png("resources/shell/treeleaf.png", page())
    png("resources/shell/treesearch.png", lens())
