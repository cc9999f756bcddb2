#!/usr/bin/env python3
"""Turns the benchmark results of scripts/bench into docs/performance.md."""

import json
import platform
import subprocess
import sys
from pathlib import Path


def load(path):
    with open(path) as f:
        return json.load(f)


def medians(results):
    """run name -> median entry (aggregated runs) or the single run."""
    out = {}
    for b in results["benchmarks"]:
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                out[b["run_name"]] = b
        else:
            out.setdefault(b["run_name"], b)
    return out


def package_version(name):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True,
                              text=True, check=False).stdout.strip() or "not installed"
    except OSError:
        return "unknown"


def cpu_model():
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor()


def nanoseconds(entry):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry["time_unit"]]
    return entry["real_time"] * scale


def main():
    out = Path(sys.argv[1])
    library = medians(load(out / "library.json"))
    peers = medians(load(out / "peers.json"))
    window = medians(load(out / "window.json"))
    context = load(out / "library.json")["context"]
    peak = (out / "peak_memory.txt").read_text().strip()

    lines = []
    w = lines.append
    w("# Performance")
    w("")
    w("Made by `scripts/bench`, which builds in Release and writes this page. Every figure is the median")
    w("of nine repetitions (Google Benchmark, repetitions interleaved at random so that a slow spell of the")
    w("machine spreads over all benchmarks), except the window updates: there each benchmark runs 120")
    w("updates and reports their median, 99th percentile and worst. Ratios compare runs of the same session.")
    w("")
    w("| machine | |")
    w("| --- | --- |")
    w(f"| processor | {cpu_model()}, {context.get('num_cpus')} cores at {context.get('mhz_per_cpu')} MHz |")
    w(f"| system | {platform.system()} {platform.release()} |")
    w(f"| compiler | g++ {package_version('g++-12')} |")
    w(f"| Qt | {package_version('libqt6core6')} |")
    w(f"| OpenCV | {package_version('libopencv-imgproc406')} |")
    w(f"| run | {context.get('date')} |")
    w("")

    w("## Library, time per point")
    w("")
    w("Circles (ratio 1) and 4:1 ellipses (ratio 4) of horizontal radius r. `ExportDecimated` uses step 2;")
    w("`Rotate` turns by 30 degrees. Goals: build at most 1.0 ns per point from r = 10,000 up, rotate at most 1.5.")
    w("")
    w("| r | ratio | points | BuildFromRect ns | Rotate ns | ExportDecimated ns |")
    w("| ---: | ---: | ---: | ---: | ---: | ---: |")
    for r in (100, 1023, 10000, 100000, 1048576):
        for ratio in (1, 4):
            key = f"r:{r}/ratio:{ratio}"
            b = library[f"BM_BuildFromRect/{key}"]
            ro = library[f"BM_Rotate/{key}"]
            e = library[f"BM_ExportDecimated/{key}"]
            w(f"| {r:,} | {ratio} | {int(b['points']):,} | {b['ns_per_point']:.2f} | {ro['ns_per_point']:.2f} | "
              f"{e['ns_per_point']:.2f} |")
    w("")
    right = [(k, v) for k, v in library.items() if k.startswith("BM_RotateRightAngles")]
    if right:
        w("At multiples of 90 degrees every turned coordinate lies next to an integer, where the double")
        w("fast path cannot decide the rounding; a threshold test on the one tiny product decides it:")
        w("")
        w("| rotation | r | Rotate ns per point |")
        w("| --- | ---: | ---: |")
        for k, v in right:
            parts = dict(p.split(":") for p in k.split("/")[1:])
            w(f"| {parts['degrees']} degrees | {int(parts['r']):,} | {v['ns_per_point']:.2f} |")
        w("")
    w(f"Peak memory of the largest admitted ellipse (r = 1,048,576, built, turned, exported at step 1): {peak}.")
    w("Goal: a ratio of at most 1.25.")
    w("")

    # A measurement made once by hand, kept with the generated figures.
    recording = Path(__file__).with_name("recording-overhead.md")
    if recording.exists():
        w(recording.read_text().rstrip("\n"))
        w("")

    w("## A whole outline beside other libraries")
    w("")
    w("4:1 ellipses with the larger radius r; rotated means by 30 degrees. Ours: `BuildFromRect`, then")
    w("`Rotate`, then `ExportDecimated(1)` (every point). OpenCV: `cv::ellipse` with thickness 1 and")
    w("`LINE_8` into an 8-bit image, and `cv::ellipse2Poly` with a step of 1 degree. Qt:")
    w("`QPainter::drawEllipse` into a `QImage`, aliased, 1-pixel pen. Times in microseconds.")
    w("")
    names = [
        ("ours: build", "BM_Ours/build"),
        ("ours: build + rotate", "BM_Ours/build_rotate"),
        ("ours: build + rotate + export", "BM_Ours/build_rotate_export"),
        ("OpenCV cv::ellipse", "BM_OpenCvEllipse/axis_aligned"),
        ("OpenCV cv::ellipse, rotated", "BM_OpenCvEllipse/rotated"),
        ("OpenCV cv::ellipse2Poly", "BM_OpenCvEllipse2Poly"),
        ("QPainter::drawEllipse", "BM_QPainterDrawEllipse/plain"),
        ("QPainter::drawEllipse, rotated", "BM_QPainterDrawEllipse/rotated"),
    ]
    radii = (100, 1000, 2000)
    w("| | " + " | ".join(f"r = {r:,}" for r in radii) + " |")
    w("| --- |" + " ---: |" * len(radii))
    for label, prefix in names:
        cells = []
        for r in radii:
            entry = peers.get(f"{prefix}/r:{r}")
            cells.append(f"{nanoseconds(entry) / 1000:.2f}" if entry else "n/a")
        w(f"| {label} | " + " | ".join(cells) + " |")
    w("")
    w("How many times faster our whole rotated outline (build + rotate + export) is. Goal: at least 3.")
    w("")
    w("| against | " + " | ".join(f"r = {r:,}" for r in radii) + " |")
    w("| --- |" + " ---: |" * len(radii))
    for label, prefix in (("OpenCV cv::ellipse, rotated", "BM_OpenCvEllipse/rotated"),
                          ("QPainter::drawEllipse, rotated", "BM_QPainterDrawEllipse/rotated")):
        cells = []
        for r in radii:
            ours = peers.get(f"BM_Ours/build_rotate_export/r:{r}")
            other = peers.get(f"{prefix}/r:{r}")
            cells.append(f"{nanoseconds(other) / nanoseconds(ours):.1f}" if ours and other else "n/a")
        w(f"| {label} | " + " | ".join(cells) + " |")
    w("")

    w("## Window updates")
    w("")
    w("From the handler call to a finished synchronous repaint of the whole view, offscreen (the window")
    w("fitted to the platform's 800 x 800 screen). The window's default options (pixel view on, which shows")
    w("from 8x), and with the ideal ellipse on too. Goals: median under 4 ms, 99th percentile under 8 ms.")
    w("")
    w("| update | zoom | vertices shown | median ms | 99th percentile ms | worst ms |")
    w("| --- | --- | ---: | ---: | ---: | ---: |")
    jitter = next((window.pop(k) for k in list(window) if k.startswith("MachineJitter")), None)
    for name, entry in window.items():
        kind, zoom = name.split("/")[:2]
        update = "mouse move while dragging" if kind == "DragMove" else "track bar step"
        overlay = zoom.startswith("overlay_")
        panel = zoom.startswith("panel_")
        zoom = zoom.removeprefix("overlay_").removeprefix("panel_")
        zoom = {"zoom_1x": "1x", "zoom_1_16x_largest": "1/16x, largest reachable ellipse",
                "zoom_1_16x_whole_outline_in_view": "1/16x, whole outline in view",
                "zoom_8x_largest": "8x, largest outline a drag reaches",
                "zoom_32x_largest": "32x, largest outline a drag reaches",
                "zoom_32x": "32x"}.get(zoom, zoom)
        if overlay:
            update += ", ideal ellipse on"
        if panel:
            update += ", Algorithm panel shown (decisions recorded)"
        w(f"| {update} | {zoom} | {int(entry['vertices']):,} | {entry['median_ms']:.2f} | {entry['p99_ms']:.2f} | "
          f"{entry['worst_ms']:.2f} |")
    w("")
    if jitter:
        w("The same timing around a fixed piece of arithmetic that does not touch the program, 2,000 times in the")
        w(f"same session: median {jitter['median_ms']:.2f} ms, 99th percentile {jitter['p99_ms']:.2f} ms, worst "
          f"{jitter['worst_ms']:.2f} ms. A worst case far above the 99th percentile is a stall of the machine")
        w("(this is a virtual machine whose host now and then stops it for tens of milliseconds), not work of")
        w("the program.")
        w("")
    lines += command_section(out)
    lines += image_section(out)
    lines += fuzzing_section()
    print("\n".join(lines))


def fuzzing_section():
    """The fuzzing figures, measured by hand with scripts/fuzz and kept in bench/fuzzing.md."""
    path = Path(__file__).with_name("fuzzing.md")
    if not path.exists():
        return []
    return path.read_text().rstrip("\n").split("\n") + [""]


def command_section(out):
    """The ellipse-outline section, from outline_command.json when it was measured."""
    path = out / "outline_command.json"
    if not path.exists():
        return []
    result = load(path)
    runs = {run["name"]: run for run in result["runs"]}
    data_kib = result["point_data_bytes"] / 1024
    lines = []
    w = lines.append
    w("## ellipse-outline")
    w("")
    w(f"The largest admitted outline, r = 1,048,576 ({result['points']:,} points), written by the real")
    w(f"command, each run a process of its own; median and worst wall time of {result['repetitions']} runs and the")
    w("largest peak resident memory (`ru_maxrss`). Point data is the stored points plus the one export array,")
    w(f"{data_kib / 1024:.1f} MiB. Goals: under 1 s for CSV, peak memory under 1.5 times the point data.")
    w("")
    w("| run | median s | worst s | peak MiB | peak / point data |")
    w("| --- | ---: | ---: | ---: | ---: |")
    labels = [
        ("csv_file", "CSV to a file (`-o`)"),
        ("csv_file_turned_30", "CSV to a file, turned by 30 degrees"),
        ("csv_stdout", "CSV to standard output (/dev/null)"),
        ("json_stdout", "JSON to standard output"),
        ("svg_stdout", "SVG to standard output"),
        ("version_only", "`--version` alone (the process itself)"),
    ]
    for name, label in labels:
        run = runs.get(name)
        if not run:
            continue
        w(f"| {label} | {run['median_s']:.3f} | {run['worst_s']:.3f} | {run['peak_kib'] / 1024:.1f} | "
          f"{run['peak_kib'] / data_kib:.2f} |")
    w("")
    return lines


def image_section(out):
    """The Save Image section, from render_image.json when it was measured."""
    path = out / "render_image.json"
    if not path.exists():
        return []
    result = load(path)
    lines = []
    w = lines.append
    w("## Save Image and Copy Image: the image at actual size")
    w("")
    w("`VectorImageView::RenderActualSize` with the largest admitted outline, r = 1,048,576 at step 1, red")
    w("and 4 pixels wide as the window draws it, on the 1024 x 768 canvas: the outline is clipped to the")
    w("canvas widened by the pen before it is stroked. Median and worst time of "
      f"{result['renders']} renders, and the rise of")
    w("the peak resident memory (VmHWM, reset before each render) above what the view with its outline")
    w("already held. Goals: under 300 ms, under 50 MB.")
    w("")
    w("| outline | vertices | median ms | worst ms | peak rise MiB |")
    w("| --- | ---: | ---: | ---: | ---: |")
    labels = {
        "crossing_the_canvas": "crossing the canvas (leftmost point at its centre)",
        "around_the_canvas": "around the canvas, never in it",
    }
    for run in result["runs"]:
        w(f"| {labels.get(run['name'], run['name'])} | {run['vertices']:,} | {run['median_ms']:.1f} | "
          f"{run['worst_ms']:.1f} | {run['peak_rise_mib']:.1f} |")
    w("")
    return lines


if __name__ == "__main__":
    main()
