#!/usr/bin/env python3
"""Pointer scripts for the mini-game runs: cells of the board to pixels of the headless screen.

Each plan line is "FRAME drag c,r c,r ..." (press on the first cell, pass through the others,
release on the last), "FRAME release-off c,r" (press there, release off the board) or
"FRAME tap X Y" (pixels). The layout is the games' own: the board fits 960 x 1180 (dots) or
960 x 1120 (merge) canvas units, centred 90 (dots) or 110 (merge) units below the middle (the grid moved half a spacing
so its cells sit centred), on a
1080 x 1920 canvas scaled into the 720 x 1280 headless screen."""
import sys

W, H, SCALE = 720, 1280, 720 / 1080


def layout(kind, columns, rows):
    area, y, fill = ((960, 1180), -90, 0.86) if kind == "dots" else ((960, 1120), -110, 0.92)
    pitch = min(area[0] / columns, area[1] / rows)
    size = int(pitch * fill)
    spacing = pitch - size

    def cell(c, r):
        u = (c - columns / 2) * (spacing + size) + size / 2 + spacing / 2
        v = (r - rows / 2) * (spacing + size) + size / 2 + spacing / 2
        return W / 2 + u * SCALE, H / 2 + (y + v) * SCALE

    return cell


def main():
    kind, columns, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    cell = layout(kind, columns, rows)
    out = []
    for line in sys.stdin:
        line = line.split("#")[0].split()
        if not line:
            continue
        frame, what, args = int(line[0]), line[1], line[2:]
        if what == "tap":
            x, y = float(args[0]), float(args[1])
            out += [f"{frame} 0 down {x:.0f} {y:.0f}", f"{frame + 2} 0 up {x:.0f} {y:.0f}"]
            continue
        cells = [tuple(int(v) for v in a.split(",")) for a in args]
        points = [cell(*c) for c in cells]
        out.append(f"{frame} 0 down {points[0][0]:.0f} {points[0][1]:.0f}")
        f = frame
        if what == "release-off":
            points.append((W / 2, 20))
        for a, b in zip(points, points[1:]):
            for k in range(1, 5):
                f += 1
                x, y = a[0] + (b[0] - a[0]) * k / 4, a[1] + (b[1] - a[1]) * k / 4
                out.append(f"{f} 0 move {x:.0f} {y:.0f}")
        f += 1
        out.append(f"{f} 0 up {points[-1][0]:.0f} {points[-1][1]:.0f}")
    print("# made by make_script.py")
    print("\n".join(out))


main()
