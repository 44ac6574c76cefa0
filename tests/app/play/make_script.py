#!/usr/bin/env python3
"""Turns a play plan into an --input script of pixel events.

    make_script.py PLAN LOG > script.txt

PLAN lines (blank and '#' lines skipped):
    FRAME tap X Y                 a tap at a screen point (pixels, y up)
    FRAME level N                 the swipes that follow aim at level N's planks
    FRAME swipe C,R left|right|up|down
                                  a quick drag from the centre of the plank whose
                                  anchor cell is C,R (board coordinates)
LOG is the development log of a run that laid the levels out: each level's
"Plank at C,R (WxH): screen X,Y" lines follow its "Level start: N" line.
"""
import re
import sys

DRAG = {"left": (-1, 0), "right": (1, 0), "up": (0, 1), "down": (0, -1)}
STEP = 40  # pixels per frame of a drag


def layouts(log_path):
    levels, current = {}, None
    for line in open(log_path, encoding="utf-8", errors="replace"):
        m = re.search(r"Level start: (\d+)", line)
        if m:
            current = int(m.group(1))
            levels.setdefault(current, {})
            continue
        m = re.search(r"Plank at (\d+),(\d+) \(\d+x\d+\): screen (-?\d+),(-?\d+)", line)
        if m and current is not None:
            levels[current].setdefault((int(m.group(1)), int(m.group(2))), (int(m.group(3)), int(m.group(4))))
    return levels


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
            x, y = positions[level][(c, r)]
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
