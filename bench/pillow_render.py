#!/usr/bin/python3
"""The Pillow reference of the render benchmark: composes the diagrams of a list of boards from
the same data files as diagram render and saves each as a PCX file, the way a script author
would do it with Pillow: the 150 cell images of pieces.bit and the 256 glyphs of bigfont.fon are
loaded once as images, then per board the 64 cells are pasted, the glyphs of character squares
printed in black through the glyph as mask, the 2-pixel outlines of marked regions drawn as
filled rectangles, and the picture saved as PCX.

Usage: pillow_render.py BOARDS.json DATA_DIR OUT_DIR
BOARDS.json holds a list of boards, each a list of 64 squares [colour, rotation, symbol, marked]
in the order row 0 (rank 1) to row 7, file a to h; the files are OUT_DIR/0001.PCX and so on.
"""
import json
import os
import sys

from PIL import Image, ImageDraw


def load(data_dir):
    with open(os.path.join(data_dir, "pieces.bit"), "rb") as f:
        pieces = f.read()
    with open(os.path.join(data_dir, "bigfont.fon"), "rb") as f:
        glyphs = f.read()
    cells = [Image.frombytes("1", (80, 80), pieces[800 * n:800 * n + 800]) for n in range(150)]
    masks = [Image.frombytes("1", (16, 32), glyphs[64 * c:64 * c + 64]) for c in range(256)]
    return cells, masks


def compose(board, cells, masks):
    image = Image.new("1", (640, 640))
    draw = ImageDraw.Draw(image)
    for row in range(8):
        for column in range(8):
            colour, rotation, symbol, _ = board[8 * row + column]
            shade = 0 if (row + column) % 2 else 1
            n = 75 * shade if colour == 3 else 75 * shade + 3 + (symbol + 6 * rotation) * 3 + colour
            x, y = 80 * column, 80 * (7 - row)
            image.paste(cells[n], (x, y))
            if colour == 3 and symbol != 0:
                image.paste(0, (x + 32, y + 24, x + 48, y + 56), masks[symbol])

    def marked(r, c):
        return 0 <= r < 8 and 0 <= c < 8 and board[8 * r + c][3]

    for row in range(8):
        for column in range(8):
            if not marked(row, column):
                continue
            x, y = 80 * column, 80 * (7 - row)
            if not marked(row - 1, column):
                draw.rectangle((x, y + 78, x + 79, y + 79), fill=0)
            if not marked(row + 1, column):
                draw.rectangle((x, y, x + 79, y + 1), fill=0)
            if not marked(row, column - 1):
                draw.rectangle((x, y, x + 1, y + 79), fill=0)
            if not marked(row, column + 1):
                draw.rectangle((x + 78, y, x + 79, y + 79), fill=0)
    return image


def main():
    boards_path, data_dir, out_dir = sys.argv[1:4]
    with open(boards_path) as f:
        boards = json.load(f)
    cells, masks = load(data_dir)
    width = max(4, len(str(len(boards))))
    for i, board in enumerate(boards):
        compose(board, cells, masks).save(os.path.join(out_dir, "%0*d.PCX" % (width, i + 1)),
                                          "PCX")


if __name__ == "__main__":
    main()
