#!/usr/bin/python3
"""The reference terminal for the console's tests: feeds a program's bytes to pyte and prints
the final screen as rows of text with their colour runs, in the format the test prints its own
screen model in. Usage: screen_reference.py BYTES_FILE COLUMNS ROWS"""
import sys

import pyte
from pyte.graphics import FG_BG_256

NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]


def colour(name):
    if name == "default":
        return "d"
    if name in NAMES:
        return str(NAMES.index(name))
    # 256-colour cells carry the palette's hex value; the palette's first 16 repeat values of
    # the cube, so the cube's index is looked for first.
    for i in range(16, 256):
        if FG_BG_256[i] == name:
            return "x%d" % i
    return "?" + name


def main():
    path, columns, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    screen = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(screen)
    with open(path, "rb") as f:
        while True:
            chunk = f.read(1 << 16)
            if not chunk:
                break
            stream.feed(chunk)
    for y in range(rows):
        line = screen.buffer[y]
        text = "".join(line[x].data for x in range(columns)).rstrip()
        tokens = []
        for x in range(columns):
            c = line[x]
            blank = c.data == " "
            fg = "." if blank else colour(c.fg)
            flags = "." if blank else ("b" if c.bold else "") + ("r" if c.reverse else "")
            tokens.append("%s,%s,%s" % (fg, colour(c.bg), flags))
        runs = []
        for t in tokens:
            if runs and runs[-1][0] == t:
                runs[-1][1] += 1
            else:
                runs.append([t, 1])
        print(text + "\t" + " ".join("%s*%d" % (t, n) for t, n in runs))


main()
