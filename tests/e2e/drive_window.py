#!/usr/bin/env python3
"""Drives ellipse-rotation on a real X server, as a person would.

Starts its own Xvfb (the server picks a free display number and reports it),
starts the program there, and gives it real input with xdotool: a drag, an
upward drag, a double-click followed at once by a drag, arrow keys on the
track bar and a wheel zoom. After each step it takes a screenshot and checks
that the red pixels fill the rectangle the step should show. Every step runs
even when an earlier one failed; at the end the program must still be
running. Only the processes started here are stopped.

Usage: drive_window.py PROGRAM [SCREENSHOT_DIR]
Exit code: 0 when every step passed, 1 when one failed, 77 when a tool is
missing (Xvfb, xdotool, ImageMagick), which CTest reports as skipped.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN = (1600, 1100)
TIMEOUT = 10  # seconds for any one wait
TOLERANCE = 3  # pixels: pen width, the ellipse's whole-pixel radii, scroll rounding
PANEL_WIDTH = 199  # the side panel, at the window's right edge
THUMB_IN_PANEL = (12, 147)  # the track bar's thumb at angle 0, from the panel's top left
WHEEL_STEP = 1.5  # one wheel notch from 100%: the next rung of the zoom ladder


class Failure(Exception):
    pass


def run(args, env, timeout=TIMEOUT):
    return subprocess.run(args, env=env, check=True, timeout=timeout, capture_output=True, text=True).stdout


def start_xvfb():
    """Starts Xvfb on a free display; returns (process, display)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    deadline = time.monotonic() + TIMEOUT
    number = b""
    with os.fdopen(read_end, "rb") as reader:
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                xvfb.kill()
                raise Failure("Xvfb did not report a display")
            chunk = reader.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        xvfb.kill()
        raise Failure("Xvfb did not report a display")
    return xvfb, ":" + number.decode().strip()


# Byte maps that mark a channel value as red enough, or dark enough.
HIGH = bytes(1 if v >= 160 else 0 for v in range(256))
LOW = bytes(1 if v < 110 else 0 for v in range(256))


def grab(env, shot_path=None):
    """The root window as raw RGB bytes; also written as PNG to shot_path."""
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=env, check=True,
                         timeout=TIMEOUT, capture_output=True).stdout
    if len(raw) != SCREEN[0] * SCREEN[1] * 3:
        raise Failure(f"a screenshot of {len(raw)} bytes, not {SCREEN[0]}x{SCREEN[1]} RGB")
    if shot_path:
        subprocess.run(["convert", "-size", f"{SCREEN[0]}x{SCREEN[1]}", "-depth", "8", "rgb:-", shot_path],
                       input=raw, check=True, timeout=TIMEOUT)
    return raw


def red_box(raw):
    """The count and bounding box (left, top, right, bottom) of the red pixels."""
    size = len(raw) // 3
    red = int.from_bytes(raw[0::3].translate(HIGH), "big")
    red &= int.from_bytes(raw[1::3].translate(LOW), "big")
    red &= int.from_bytes(raw[2::3].translate(LOW), "big")
    mask = red.to_bytes(size, "big")
    count = mask.count(1)
    if count == 0:
        return 0, None
    width = SCREEN[0]
    first = mask.find(1)
    last = mask.rfind(1)
    left = min((mask.find(1, row * width, (row + 1) * width) % width
                for row in range(first // width, last // width + 1) if 1 in mask[row * width:(row + 1) * width]))
    right = max((mask.rfind(1, row * width, (row + 1) * width) % width
                 for row in range(first // width, last // width + 1) if 1 in mask[row * width:(row + 1) * width]))
    return count, (left, first // width, right, last // width)


def normalised(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))


def near(box, expected):
    return box is not None and all(abs(got - want) <= TOLERANCE for got, want in zip(box, expected))


class Session:
    def __init__(self, program, shots, arguments=()):
        self.program = program
        self.arguments = list(arguments)
        self.shots = shots
        self.failures = []
        self.last_box = None
        self.step = 0
        self.xvfb = None
        self.app = None

    def __enter__(self):
        self.xvfb, display = start_xvfb()
        # Settings of their own, empty, so that the program starts as on its
        # first run and never reads or writes the user's.
        self.config = tempfile.TemporaryDirectory()
        self.env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=self.config.name)
        # English texts (the window is found by its title), whatever the
        # machine's locale.
        self.env["LC_ALL"] = "C"
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "LANGUAGE"):
            self.env.pop(name, None)
        self.log = open(os.path.join(self.shots, "program.log"), "w")
        self.app = subprocess.Popen([self.program, *self.arguments], env=self.env, stdout=self.log,
                                    stderr=subprocess.STDOUT)
        try:
            found = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Ellipse rotation$"], self.env)
        except subprocess.TimeoutExpired:
            raise Failure("the window did not appear within %d s" % TIMEOUT)
        self.window = found.split()[0]
        geometry = dict(line.split("=") for line in run(["xdotool", "getwindowgeometry", "--shell", self.window],
                                                          self.env).split())
        self.origin = (int(geometry["X"]), int(geometry["Y"]))
        self.size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        print(f"display {display}, window {self.window} at {self.origin}, size {self.size}")
        return self

    def __exit__(self, *exc):
        for process in (self.app, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=TIMEOUT)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()
        self.config.cleanup()
        return False

    def at(self, x, y):
        """A point of the view, from the window's top left."""
        return (self.origin[0] + x, self.origin[1] + y)

    def xdotool(self, *args):
        run(["xdotool", *[str(a) for a in args]], self.env)

    def settle(self, expected):
        """Waits until the program has drawn what the input so far asks for:
        until the red pixels fill the expected box, or, failing that, until
        they have stayed the same for a second (a stall of the machine between
        two equal screenshots cannot pass for the end of the drawing), or
        until the timeout."""
        previous, since = None, time.monotonic()
        deadline = since + TIMEOUT
        while time.monotonic() < deadline:
            time.sleep(0.1)
            count, box = current = red_box(grab(self.env))
            if count > 50 and near(box, expected):
                return
            if current != previous:
                previous, since = current, time.monotonic()
            elif time.monotonic() - since >= 1.0:
                return

    def wait_for_window(self, title, text_after=None):
        """Waits until a visible window of this title is shown (a second one
        of that title when text_after is given: the message after the file
        dialog) and returns the time it was found."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=self.env,
                                   capture_output=True, text=True, timeout=TIMEOUT).stdout.split()
            if found and (text_after is None or found != getattr(self, "_last_found", None)):
                self._last_found = found
                return time.monotonic()
            time.sleep(0.05)
        raise Failure(f"no window titled {title} within {TIMEOUT} s")

    def drag(self, start, end, button=1):
        self.xdotool("mousemove", *start)
        self.xdotool("mousedown", button)
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.xdotool("mousemove", *middle)
        self.xdotool("mousemove", *end)
        self.xdotool("mouseup", button)

    def check(self, name, expected, why=""):
        self.settle(expected)
        self.step += 1
        shot = os.path.join(self.shots, f"{self.step}-{name}.png")
        count, box = red_box(grab(self.env, shot))
        ok = count > 50 and near(box, expected)
        status = "ok" if ok else "FAILED"
        print(f"{status:6} {name}: red pixels {count}, box {box}, expected {expected} (+-{TOLERANCE}) [{shot}]")
        if not ok:
            reason = f"{name}: red box {box} ({count} pixels), expected {expected}"
            if count == 0:
                reason += "; nothing red at all: the step drew no outline" + (f" ({why})" if why else "")
            elif self.last_box is not None and near(box, self.last_box):
                reason += "; the outline still shows the previous step's rectangle" + (f" ({why})" if why else "")
            self.failures.append(reason)
        self.last_box = box
        return box


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in ("Xvfb", "xdotool", "import", "convert") if shutil.which(tool) is None]
    if missing:
        print("missing: " + ", ".join(missing) + " (Debian packages xvfb, xdotool, imagemagick)", file=sys.stderr)
        return 77
    program = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) == 3 else tempfile.mkdtemp(prefix="ellipse-e2e-")
    os.makedirs(shots, exist_ok=True)
    started = time.monotonic()
    try:
        with Session(program, shots) as s:
            # 1. A drag down and to the right.
            a, b = s.at(150, 120), s.at(450, 320)
            s.drag(a, b)
            s.check("drag", normalised(a, b))

            # 2. An upward drag: from bottom left to top right.
            c, d = s.at(200, 500), s.at(520, 260)
            s.drag(c, d)
            s.check("upward-drag", normalised(c, d))

            # 3. A click, then at once a press at the same place (a
            # double-click to Qt) that drags: the drag must draw.
            e, f = s.at(300, 200), s.at(600, 420)
            s.xdotool("mousemove", *e)
            s.xdotool("click", 1)
            s.drag(e, f)
            s.check("double-click-then-drag", normalised(e, f),
                    "the press Qt reported as a double-click was not taken as the start of a drag")

            # A plain drag again, so the next steps start from a known rectangle.
            g, h = s.at(250, 150), s.at(550, 350)
            s.drag(g, h)
            box = s.check("drag-again", normalised(g, h))

            # 4. Arrow keys on the track bar: focus it by clicking its thumb
            # (which leaves it at 0), then 90 steps right turn the outline a
            # quarter: width and height swap about the centre.
            thumb = s.at(s.size[0] - PANEL_WIDTH + THUMB_IN_PANEL[0], THUMB_IN_PANEL[1])
            s.xdotool("mousemove", *thumb)
            s.xdotool("click", 1)
            s.xdotool("key", "--delay", "2", *(["Right"] * 90))
            cx, cy = (g[0] + h[0]) / 2, (g[1] + h[1]) / 2
            hw, hh = (h[0] - g[0]) / 2, (h[1] - g[1]) / 2
            turned = (round(cx - hh), round(cy - hw), round(cx + hh), round(cy + hw))
            box = s.check("arrow-keys-90-degrees", turned)

            # 5. One wheel notch up over the view zooms in about the pointer.
            z = s.at(400, 250)
            s.xdotool("mousemove", *z)
            s.xdotool("click", 4)
            zoomed = tuple(round(z[i % 2] + (v - z[i % 2]) * WHEEL_STEP) for i, v in enumerate(turned))
            s.check("wheel-zoom", zoomed)

            # 6. A dialog opened mid-drag takes the release: F1 opens How to
            # use with the button held, the button goes up over the dialog,
            # Escape closes it. The drag ends as a release would (the outline
            # turned by the track bar's 90 degrees), and a move with no button
            # held afterwards changes nothing.
            s.xdotool("key", "ctrl+0")
            i, j = s.at(200, 150), s.at(420, 290)
            s.xdotool("mousemove", *i)
            s.xdotool("mousedown", 1)
            s.xdotool("mousemove", (i[0] + j[0]) // 2, (i[1] + j[1]) // 2)
            s.xdotool("mousemove", *j)
            s.xdotool("key", "F1")
            s.wait_for_window("^How to use$")
            s.xdotool("mouseup", 1)
            s.xdotool("key", "Escape")
            s.xdotool("mousemove", *s.at(520, 420))
            cx, cy = (i[0] + j[0]) / 2, (i[1] + j[1]) / 2
            hw, hh = (j[0] - i[0]) / 2, (j[1] - i[1]) / 2
            s.check("dialog-mid-drag", (round(cx - hh), round(cy - hw), round(cx + hh), round(cy + hw)),
                    "the drag went on after the dialog took its release")

            # 7. Export Points to a named pipe nobody reads: refused with a
            # message at once, and the window goes on answering.
            fifo = os.path.join(tempfile.mkdtemp(prefix="ellipse-e2e-fifo-"), "pipe.csv")
            os.mkfifo(fifo)
            # Without a window manager nothing gives the focus back to the
            # window after the dialog: the test does.
            s.xdotool("windowfocus", "--sync", s.window)
            s.xdotool("key", "ctrl+e")
            s.wait_for_window("^Export Points$")
            s.xdotool("type", "--delay", "5", fifo)
            s.xdotool("key", "Return")
            asked = time.monotonic()
            answered = s.wait_for_window("^Export Points$", text_after=asked)
            s.step += 1
            grab(s.env, os.path.join(s.shots, f"{s.step}-named-pipe-refused.png"))
            if answered - asked > 1.0:
                s.failures.append(f"the refusal of a named pipe came after {answered - asked:.2f} s")
            print(f"ok     named pipe refused; the message came {answered - asked:.2f} s after the name")
            s.xdotool("key", "Escape")
            shutil.rmtree(os.path.dirname(fifo), ignore_errors=True)
            k, m = s.at(250, 180), s.at(450, 300)
            s.drag(k, m)
            s.check("drag-after-the-refusal", (round((k[0] + m[0]) / 2 - (m[1] - k[1]) / 2),
                                               round((k[1] + m[1]) / 2 - (m[0] - k[0]) / 2),
                                               round((k[0] + m[0]) / 2 + (m[1] - k[1]) / 2),
                                               round((k[1] + m[1]) / 2 + (m[0] - k[0]) / 2)))

            if s.app.poll() is not None:
                s.failures.append(f"the program exited with code {s.app.returncode}")
            else:
                print("ok     the program is still running")
            failures = s.failures
    except Failure as error:
        failures = [str(error)]
    print(f"{time.monotonic() - started:.1f} s; screenshots in {shots}")
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
