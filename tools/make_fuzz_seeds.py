#!/usr/bin/python3
"""Makes the seeds of the saved-diagram fuzz target that stand for pictures re-saved by other
programs (tests/fuzz/corpus/saved_diagram): a diagram rendered by diagram render as PCX and PNG,
sent through ImageMagick, netpbm and ffmpeg, the same diagram drawn with the earlier piece
design (tests/position/earlier/pieces.bit), and small pictures of 8 bits, of three planes and
enlarged written by Pillow; and the seeds of the outline files' target
(tests/fuzz/corpus/vector_data): pieces.vec and chars.vec of data/, each whole and without its
checksum (which the target then appends), behind the byte that tells the target which file it
is. The seeds are only starting points for the fuzzer; the tests make their own pictures.

Usage: tools/make_fuzz_seeds.py BUILD_DIR   (BUILD_DIR holds the program diagram)
"""
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

POSITION = "4k3/8/8/3'x4/8/8/8/4K3 {marks=d5,e5}"


def VectorSeeds(root):
    seeds = os.path.join(root, "tests", "fuzz", "corpus", "vector_data")
    for which, name in ((0, "pieces"), (1, "chars")):
        with open(os.path.join(root, "data", name + ".vec"), "rb") as f:
            data = f.read()
        with open(os.path.join(seeds, name + "_whole"), "wb") as f:
            f.write(bytes([which]) + data)
        with open(os.path.join(seeds, name), "wb") as f:
            f.write(bytes([which | 4]) + data[:-4])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    VectorSeeds(root)
    tool = os.path.abspath(os.path.join(sys.argv[1], "diagram"))
    seeds = os.path.join(root, "tests", "fuzz", "corpus", "saved_diagram")
    work = tempfile.mkdtemp(prefix="fuzz_seeds_")
    try:
        for name in ("pieces.bit", "bigfont.fon"):
            shutil.copy(os.path.join(root, "data", name), work)

        def Run(*args, out=None):
            """Runs the program in work; its standard output goes to the file out if given."""
            result = subprocess.run(list(args), cwd=work, check=True, capture_output=True)
            if out:
                with open(out, "wb") as f:
                    f.write(result.stdout)

        Run(tool, "render", "-o", "a.pcx", "--", POSITION)
        Run(tool, "render", "-o", os.path.join(seeds, "render.png"), "--", POSITION)
        Run(tool, "render", "-o", os.path.join(seeds, "render_scale2.png"), "--scale", "2", "--",
            POSITION)
        earlier = os.path.join(work, "earlier")
        os.mkdir(earlier)
        shutil.copy(os.path.join(root, "tests", "position", "earlier", "pieces.bit"), earlier)
        shutil.copy(os.path.join(root, "data", "bigfont.fon"), earlier)
        subprocess.run([tool, "render", "-o", os.path.join(seeds, "earlier_design.pcx"), "--",
                        POSITION], cwd=earlier, check=True, capture_output=True)
        Run("/usr/bin/convert", "a.pcx", os.path.join(seeds, "imagemagick_palette_after.pcx"))
        with open(os.path.join(work, "white-black.ppm"), "wb") as f:
            f.write(b"P3\n2 1\n255\n255 255 255 0 0 0\n")
        Run("pcxtoppm", "a.pcx", out=os.path.join(work, "a.ppm"))
        Run("ppmtopcx", "-palette=white-black.ppm", "a.ppm",
            out=os.path.join(seeds, "netpbm_white_first.pcx"))
        Run("ffmpeg", "-loglevel", "error", "-y", "-i", "a.pcx",
            os.path.join(seeds, "ffmpeg_palette.png"))
        Image.new("L", (640, 640), 255).save(os.path.join(seeds, "pillow_white_L.pcx"))
        Image.new("RGB", (640, 640), (255, 255, 255)).save(
            os.path.join(seeds, "pillow_white_rgb.pcx"))
        Image.new("1", (1280, 1280), 1).save(os.path.join(seeds, "pillow_white_scale2.pcx"))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
