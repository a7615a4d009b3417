#!/usr/bin/python3
"""Compares what a browser showed with the desktop program's picture of the same moment.

The figure is painted in exact colours, so every pixel must be the same, except where
either picture smooths the edge of a letter or of a control's shading: pixels whose colour
is none of the window's exact colours, in either picture, and their neighbours. So that
an empty or a shifted picture cannot pass by being all edges, those pixels must stay a
small share of the whole.

Usage: compare.py REFERENCE.png SHOWN.png [DIFFERENCES.png]
Exits 0 when they agree; prints what differs otherwise.
"""
import sys

from PIL import Image

# The sixteen palette colours, and the window's own greens.
EXACT = {
    (0x00, 0x00, 0x00), (0x00, 0x00, 0x80), (0x00, 0x80, 0x00), (0x00, 0x80, 0x80),
    (0x80, 0x00, 0x00), (0x80, 0x00, 0x80), (0x80, 0x80, 0x00), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0x00, 0x00, 0xFF), (0x00, 0xFF, 0x00), (0x00, 0xFF, 0xFF),
    (0xFF, 0x00, 0x00), (0xFF, 0x00, 0xFF), (0xFF, 0xFF, 0x00), (0xFF, 0xFF, 0xFF),
    (0xC0, 0xFF, 0xC0),
}
# The share of the picture that may be edges.
MOST_EDGES = 0.15


def main():
    reference = Image.open(sys.argv[1]).convert("RGB")
    shown = Image.open(sys.argv[2]).convert("RGB")
    if reference.size != shown.size:
        print(f"size {shown.size} instead of {reference.size}")
        return 1
    width, height = reference.size
    a = reference.load()
    b = shown.load()
    edge = [[False] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if a[x, y] not in EXACT or b[x, y] not in EXACT:
                for ny in range(max(0, y - 1), min(height, y + 2)):
                    row = edge[ny]
                    for nx in range(max(0, x - 1), min(width, x + 2)):
                        row[nx] = True
    edges = sum(sum(row) for row in edge)
    differing = []
    for y in range(height):
        for x in range(width):
            if not edge[y][x] and a[x, y] != b[x, y]:
                differing.append((x, y))
    share = edges / (width * height)
    if len(sys.argv) > 3 and differing:
        marked = shown.copy()
        for x, y in differing:
            marked.putpixel((x, y), (255, 0, 255))
        marked.save(sys.argv[3])
    if differing or share > MOST_EDGES:
        first = ", ".join(f"({x}, {y}) {a[x, y]} -> {b[x, y]}" for x, y in differing[:8])
        print(f"{len(differing)} pixels differ outside letter edges; edges {share:.1%}"
              + (f"; first: {first}" if first else ""))
        return 1
    print(f"same outside letter edges ({edges} edge pixels, {share:.1%})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
