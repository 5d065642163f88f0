#!/usr/bin/python3
"""Reads a drawing written by `vellcomm-cli export --layout 6` in three real DXF readers and
checks every point: in ezdxf, a circle on NOKTA at (Y, X, Z), the point number on NOKTA_NO at
(Y + 1, X - 1) and the height on NOKTA_KOT at (Y + 1, X + 1), turned 45 degrees; in GDAL's
ogrinfo, a circle and two texts per point on those layers; in LibreCAD, a mark at every point.

Then a survey with coordinates that are no numbers (text, empty, a unit, inf, nan) and numbers a
reader cannot take as they stand (hexadecimal, a stray carriage return): the drawing must open in
ezdxf's strict reader, with those points left out and the summary saying so.

Usage: check_dxf_with_ezdxf.py VELLCOMM_CLI
"""

import math
import os
import subprocess
import sys
import tempfile

import ezdxf

import dxf_readers

# Grid file rows: kind letter, then the record's cells.
GRID = [
    "C,ST1,STN,1000,2000,50,1.5",
    "B,B7,TREE, 1010.5,2020.25,51",
    "A,A3,1030,2040,52.125",
    "E,E1,WALL,90,90,1.5,100",
    "E,E2,,75.5,212.25,1.8,48.37",
    "D,D1,,90,90,,",
    "c,ST2,,500,-300.5,12,1.62",
    "e,,,95,10,1.3,15.004",
    "B,POINT-NUMBER-12,,-5,-6,-0.5",
]


def fixed3(value):
    return "%.3f" % value


def deg_to_rad(degrees):
    return (math.pow(180.0, -1) * degrees) * math.pi


def expected_points():
    """(point number, X, Y, Z) texts as the export writes them."""
    points = []
    station = (0.0, 0.0, 0.0, 0.0)
    for line in GRID:
        cells = (line.split(",") + [""] * 7)[:7]
        kind, number = cells[0], cells[1].rstrip() or str(len(points))
        if kind in ("C", "c", "B", "b"):
            x, y, z = (c.lstrip() for c in cells[3:6])
            if kind in ("C", "c"):
                station = (float(x), float(y), float(z), float(cells[6]))
        elif kind in ("A", "a"):
            x, y, z = (c.lstrip() for c in cells[2:5])
        elif kind in ("E", "e"):
            zenith, direction, target, slope = (float(c) for c in cells[3:7])
            horizontal = abs(math.sin(deg_to_rad(zenith)) * slope)
            x = fixed3((math.cos(deg_to_rad(direction)) * horizontal) + station[0])
            y = fixed3((math.sin(deg_to_rad(direction)) * horizontal) + station[1])
            z = fixed3(((station[2] + station[3]) - target) + math.cos(deg_to_rad(zenith)) * slope)
        else:
            continue
        points.append((number, x, y, z))
    return points


def number(text):
    return float(text) if text.strip() else 0.0


# Grid file lines with bytes as they come from a download: point number, then whether the
# drawing holds it.
BAD_GRID = [
    (b"C,ST1,STN,1000,2000,50,1.5", "ST1"),
    (b"B,BAD1,,abc,2000,50", None),
    (b"A,BAD2,1000,2000,", None),
    (b"B,BAD3,,12.5m,1,1", None),
    (b"B,BAD4,,1,inf,1", None),
    (b"B,BAD5,,1,1,nan", None),
    (b"B,HEX,,0x10,2000,50", "HEX"),
    (b"B,CR,,1000,2000,50\r", "CR"),
    (b"E,E1,,90,90,1.5,100", "E1"),
]


def check_bad_coordinates(cli, folder, check):
    grid_path = os.path.join(folder, "bad.txt")
    with open(grid_path, "wb") as grid:
        grid.write(b"".join(line + b"\r\n" for line, _ in BAD_GRID))
    dxf_path = os.path.join(folder, "bad.dxf")
    run = subprocess.run([cli, "export", "--layout", "6", grid_path, "-o", dxf_path],
                         capture_output=True, text=True)
    check(run.returncode == 0, "export of bad coordinates failed: %s" % run.stderr)
    kept = [number for _, number in BAD_GRID if number]
    check("%d points written, 5 left out: X, Y or Z is not a number." % len(kept) in run.stdout,
          "summary: %r" % run.stdout)
    try:
        doc = ezdxf.readfile(dxf_path)  # strict: raises on a value it cannot read
    except Exception as error:  # noqa: BLE001 - any refusal is the failure
        check(False, "strict reader refused the drawing: %r" % error)
        return
    labels = [e.dxf.text.strip() for e in doc.modelspace()
              if e.dxftype() == "TEXT" and e.dxf.layer == "NOKTA_NO"]
    check(labels == kept, "labels %r, expected %r" % (labels, kept))
    heights = [e for e in doc.modelspace() if e.dxftype() == "TEXT" and e.dxf.layer == "NOKTA_KOT"]
    check(len(heights) == len(kept), "%d height labels" % len(heights))
    hexadecimal = heights[kept.index("HEX")]
    check(tuple(hexadecimal.dxf.insert) == (2001.0, 17.0, 50.0),
          "hexadecimal point at %s" % (tuple(hexadecimal.dxf.insert),))


def main():
    cli = sys.argv[1]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    with tempfile.TemporaryDirectory() as folder:
        grid_path = os.path.join(folder, "survey.txt")
        with open(grid_path, "wb") as grid:
            grid.write("".join(line + "\r\n" for line in GRID).encode("ascii"))
        dxf_path = os.path.join(folder, "survey.dxf")
        run = subprocess.run([cli, "export", "--layout", "6", grid_path, "-o", dxf_path],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("export failed:", run.returncode, run.stderr)
            return 1
        with open(dxf_path, "rb") as drawing:
            raw = drawing.read()
        check(raw.startswith(b"0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nCIRCLE\r\n"), "header")
        check(raw.endswith(b"0\r\nENDSEC\r\n0\r\nEOF"), "trailer without a line feed after EOF")
        check(b"\n" not in raw.replace(b"\r\n", b""), "every line feed is CR LF")

        # Only an ENTITIES section, entity types in upper case: the strict reader takes it.
        doc = dxf_readers.read_strict(dxf_path, check)
        if doc is None:
            print("FAIL: ezdxf refused the drawing")
            return 1

        points = expected_points()
        features = dxf_readers.ogr_features(dxf_path, check)
        for layer, geometry in (("NOKTA", "LINESTRING"), ("NOKTA_NO", "POINT"),
                                ("NOKTA_KOT", "POINT")):
            count = features.count((layer, geometry))
            check(count == len(points), "ogrinfo: %d %s on %s" % (count, geometry, layer))
        check(len(features) == 3 * len(points), "ogrinfo: %d features" % len(features))

        page = dxf_readers.librecad_page(dxf_path, check)
        dxf_readers.check_marks(page, [(number(y), number(x)) for _, x, y, _ in points], check,
                                "layout 6")

        check_bad_coordinates(cli, folder, check)

    entities = list(doc.modelspace())
    check(len(entities) == 3 * len(points),
          "%d entities for %d points" % (len(entities), len(points)))
    for index, (pt, x, y, z) in enumerate(points):
        circle, label, height = entities[3 * index:3 * index + 3]
        where = "point %s: " % pt
        check(circle.dxftype() == "CIRCLE" and circle.dxf.layer == "NOKTA", where + "circle")
        check(tuple(circle.dxf.center) == (number(y), number(x), number(z)),
              where + "circle at %s" % (tuple(circle.dxf.center),))
        check(circle.dxf.radius == 1, where + "radius")

        check(label.dxftype() == "TEXT" and label.dxf.layer == "NOKTA_NO", where + "number label")
        check(tuple(label.dxf.insert) ==
              (float(fixed3(number(y) + 1)), float(fixed3(number(x) - 1)), number(z)),
              where + "number label at %s" % (tuple(label.dxf.insert),))
        check(label.dxf.text == pt.rjust(10), where + "number label text %r" % label.dxf.text)
        check(label.dxf.height == 1 and label.dxf.rotation == 0, where + "number label form")

        check(height.dxftype() == "TEXT" and height.dxf.layer == "NOKTA_KOT",
              where + "height label")
        check(tuple(height.dxf.insert) ==
              (float(fixed3(number(y) + 1)), float(fixed3(number(x) + 1)), number(z)),
              where + "height label at %s" % (tuple(height.dxf.insert),))
        check(height.dxf.text == z.rjust(10), where + "height label text %r" % height.dxf.text)
        check(height.dxf.height == 1 and height.dxf.rotation == 45, where + "height label form")

    for failure in failures:
        print("FAIL:", failure)
    print("%d points checked, %d failures" % (len(points), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
