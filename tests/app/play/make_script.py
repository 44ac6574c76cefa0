#!/usr/bin/env python3
"""Turns a play plan into an --input script of pixel events.

    make_script.py PLAN LOG > script.txt

PLAN lines (blank and '#' lines skipped):
    FRAME tap X Y                 a tap at a screen point (pixels, y up)
    FRAME level N                 the swipes that follow aim at level N's planks
    FRAME swipe C,R left|right|up|down
                                  a quick drag from the centre of the plank whose
                                  anchor cell is C,R (board coordinates: column 0
                                  left, row 0 bottom; the anchor is a horizontal
                                  plank's left end, a vertical one's top end), or,
                                  for a 1x1 plank moved away from where it was laid
                                  out, from the centre of cell C,R
LOG is the development log of a run that laid the levels out: each level's
"Plank at C,R (WxH): screen X,Y" lines follow its "Level start: N" line. The
anchors are those of the exact search's lines of play (ShippedLevelsTest).
"""
import re
import sys

DRAG = {"left": (-1, 0), "right": (1, 0), "up": (0, 1), "down": (0, -1)}
STEP = 40  # pixels per frame of a drag


def layouts(log_path):
    """Per level: {anchor: ((x, y), (w, h))}, the planks as first laid out."""
    levels, current = {}, None
    for line in open(log_path, encoding="utf-8", errors="replace"):
        m = re.search(r"Level start: (\d+)", line)
        if m:
            current = int(m.group(1))
            levels.setdefault(current, {})
            continue
        m = re.search(r"Plank at (\d+),(\d+) \((\d+)x(\d+)\): screen (-?\d+),(-?\d+)", line)
        if m and current is not None:
            cell, size = (int(m.group(1)), int(m.group(2))), (int(m.group(3)), int(m.group(4)))
            levels[current].setdefault(cell, ((int(m.group(5)), int(m.group(6))), size))
    return levels


def fit(points):
    """Least-squares screen = a + b * cell along one axis; None without two cells."""
    if len({c for c, _ in points}) < 2:
        return None
    n = len(points)
    mc = sum(c for c, _ in points) / n
    ms = sum(s for _, s in points) / n
    b = sum((c - mc) * (s - ms) for c, s in points) / sum((c - mc) ** 2 for c, _ in points)
    return lambda c: ms + b * (c - mc)


def screen_point(planks, cell, level):
    """A plank's logged centre; any other cell fitted to the 1x1 planks (the
    camera looks straight down on the board)."""
    if cell in planks:
        return planks[cell][0]
    singles = [(c, p) for c, (p, size) in planks.items() if size == (1, 1)]
    fx = fit([(c[0], p[0]) for c, p in singles])
    fy = fit([(c[1], p[1]) for c, p in singles])
    if not fx or not fy:
        sys.exit(f"level {level}: too few 1x1 planks to place cell {cell}")
    return round(fx(cell[0])), round(fy(cell[1]))


def main():
    plan_path, log_path = sys.argv[1], sys.argv[2]
    positions = layouts(log_path)
    level = None
    out = ["# made by make_script.py from " + plan_path.split("/")[-1]]
    for raw in open(plan_path, encoding="utf-8"):
        words = raw.split("#")[0].split()
        if not words:
            continue
        frame, kind = int(words[0]), words[1]
        if kind == "tap":
            x, y = words[2], words[3]
            out += [f"{frame} 0 down {x} {y}", f"{frame + 2} 0 up {x} {y}"]
        elif kind == "level":
            level = int(words[2])
        elif kind == "swipe":
            c, r = (int(v) for v in words[2].split(","))
            if level not in positions:
                sys.exit(f"level {level} is not laid out in the log")
            x, y = screen_point(positions[level], (c, r), level)
            dx, dy = DRAG[words[3]]
            out.append(f"# level {level}: plank at {c},{r} {words[3]}")
            out.append(f"{frame} 0 down {x} {y}")
            for i in (1, 2, 3):
                out.append(f"{frame + i} 0 move {x + dx * STEP * i} {y + dy * STEP * i}")
            out.append(f"{frame + 4} 0 up {x + dx * STEP * 3} {y + dy * STEP * 3}")
        else:
            sys.exit(f"unknown plan line: {raw.strip()}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
