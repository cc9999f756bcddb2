#!/usr/bin/env python3
"""A lesson prepared from the command line, on a real X server.

Starts ellipse-rotation with --rect 0,0,16,12 --step 1 --zoom 32 (the radii 8
and 6 textbook ellipse at 3200%) on its own Xvfb, then, with the keyboard
alone as xdotool types it: opens View > Algorithm Steps, steps with Next
(Alt+Right) twice, and saves the view with File > Save View Image. The image
written must show the view as it looked: the cells of the outline, the red
line through them and the frames of the selected step.

Usage: teach_window.py PROGRAM [SCREENSHOT_DIR]
Exit code: 0 when every check passed, 1 when one failed, 77 when a tool is
missing (Xvfb, xdotool, ImageMagick).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_window import TIMEOUT, Failure, Session, grab  # noqa: E402

CELL = (168, 212, 255)  # an outline pixel's cell in the pixel view
STEP_MARK = (64, 32, 240)  # the frames around the selected step's pixels


def colour_counts(path, colours):
    """How many pixels of the image are within 24 of each colour (per
    channel), read through ImageMagick as plain RGB."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True,
                         timeout=TIMEOUT).stdout
    counts = [0] * len(colours)
    for i in range(0, len(raw) - 2, 3):
        r, g, b = raw[i], raw[i + 1], raw[i + 2]
        for k, (cr, cg, cb) in enumerate(colours):
            if abs(r - cr) <= 24 and abs(g - cg) <= 24 and abs(b - cb) <= 24:
                counts[k] += 1
    return counts


def red_count(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True,
                         timeout=TIMEOUT).stdout
    return sum(1 for i in range(0, len(raw) - 2, 3) if raw[i] > 200 and raw[i + 1] < 60 and raw[i + 2] < 60)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in ("Xvfb", "xdotool", "import", "convert") if shutil.which(tool) is None]
    if missing:
        print("missing: " + ", ".join(missing) + " (Debian packages xvfb, xdotool, imagemagick)", file=sys.stderr)
        return 77
    program = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) == 3 else tempfile.mkdtemp(prefix="ellipse-teach-")
    os.makedirs(shots, exist_ok=True)
    saved = os.path.join(tempfile.mkdtemp(prefix="ellipse-teach-out-"), "lesson.png")
    failures = []
    started = time.monotonic()
    try:
        with Session(program, shots, ["--rect", "0,0,16,12", "--step", "1", "--zoom", "32"]) as s:
            s.xdotool("windowfocus", "--sync", s.window)
            grab(s.env, os.path.join(shots, "1-opened.png"))
            # View > Algorithm Steps, by the menus' mnemonics.
            s.xdotool("key", "alt+v")
            time.sleep(0.3)
            s.xdotool("key", "s")
            time.sleep(0.5)
            # Next twice: the region 1 header row, then step 0.
            s.xdotool("key", "--delay", "300", "alt+Right", "alt+Right")
            time.sleep(0.5)
            grab(s.env, os.path.join(shots, "2-stepped.png"))
            # File > Save View Image, the name typed into the dialog.
            s.xdotool("key", "alt+f")
            time.sleep(0.3)
            s.xdotool("key", "v")
            s.wait_for_window("^Save View Image$")
            time.sleep(0.3)
            s.xdotool("key", "ctrl+a")
            s.xdotool("type", "--delay", "5", saved)
            s.xdotool("key", "Return")
            deadline = time.monotonic() + TIMEOUT
            while not os.path.exists(saved) and time.monotonic() < deadline:
                time.sleep(0.1)
            time.sleep(0.3)
            grab(s.env, os.path.join(shots, "3-saved.png"))
            if not os.path.exists(saved):
                failures.append(f"Save View Image wrote no {saved}")
            else:
                shutil.copy(saved, os.path.join(shots, "4-view-image.png"))
                cells, marks = colour_counts(saved, [CELL, STEP_MARK])
                red = red_count(saved)
                print(f"view image: {cells} cell pixels, {marks} step-mark pixels, {red} red pixels")
                # At 3200% a cell is 32 x 32 device pixels; the outline has 40.
                if cells < 20 * 32 * 32:
                    failures.append(f"the view image shows {cells} cell pixels, fewer than 20 cells at 3200%")
                if marks < 4 * 32:
                    failures.append(f"the view image shows {marks} step-mark pixels: no step is framed")
                if red < 500:
                    failures.append(f"the view image shows {red} red pixels: no outline")
            if s.app.poll() is not None:
                failures.append(f"the program exited with code {s.app.returncode}")
    except Failure as error:
        failures.append(str(error))
    print(f"{time.monotonic() - started:.1f} s; screenshots in {shots}")
    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
