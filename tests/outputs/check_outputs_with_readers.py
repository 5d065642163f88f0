#!/usr/bin/python3
"""Reads the GeoJSON, LandXML and CSV files written by `vellcomm-cli export` with Python's own
readers (json, xml.etree, csv) and checks every point: a grid file in the instrument's code page
(GBK) with a code holding a comma and a quote, a Chinese code, and points whose coordinates are
no numbers, which the three outputs leave out.

A grid file cannot hold a comma inside a cell, so the code with a comma is checked in the
expected CSV file of the engine tests (byte for byte what the export writes for their survey).

Usage: check_outputs_with_readers.py VELLCOMM_CLI EXPECTED_CSV
"""

import csv
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# Grid file rows (kind letter, then the record's cells), and what the outputs hold for each
# point: name, code, X, Y, Z, kind; None for a point that is left out.
GRID = [
    ("C,ST1,STN,1000,2000,50,1.5", ("ST1", "STN", "1000.000", "2000.000", "50.000", "station")),
    ('B,BS1,"FENCE" A,1010.5,2020.25,51',
     ("BS1", '"FENCE" A', "1010.500", "2020.250", "51.000", "backsight")),
    ("A,A3,1030,2040,52.125", ("A3", "", "1030.000", "2040.000", "52.125", "coordinate")),
    ("E,E1,界桩,90,90,1.5,100", ("E1", "界桩", "1000.000", "2100.000", "50.000", "measured")),
    ("B,BAD1,,abc,2000,50", None),
    ("A,BAD2,1000,2000,", None),
    ("B,BAD3,,1,2,3m", None),
    ("D,D1,,90,90,,", None),
]

NS = "{http://www.landxml.org/schema/LandXML-1.2}"


def main():
    cli = sys.argv[1]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    expected = [point for _, point in GRID if point]
    with tempfile.TemporaryDirectory() as folder:
        grid_path = os.path.join(folder, "survey.txt")
        with open(grid_path, "wb") as grid:
            grid.write("".join(line + "\r\n" for line, _ in GRID).encode("gbk"))

        def export(layout, name):
            path = os.path.join(folder, name)
            run = subprocess.run([cli, "export", "--layout", layout, grid_path, "-o", path],
                                 capture_output=True, text=True)
            check(run.returncode == 0, "%s: exit %d %s" % (layout, run.returncode, run.stderr))
            check("%d points written, 3 left out: X, Y or Z is not a number." % len(expected)
                  in run.stdout, "%s summary: %r" % (layout, run.stdout))
            return path

        # CSV: the header, then one row per point; csv reads the quoting back.
        with open(export("csv", "survey.csv"), newline="", encoding="utf-8") as table:
            rows = list(csv.reader(table))
        check(rows[0] == ["name", "code", "x", "y", "z", "kind"], "csv header %r" % rows[0])
        check([tuple(row) for row in rows[1:]] == expected, "csv rows %r" % rows[1:])
        with open(os.path.join(folder, "survey.csv"), "rb") as table:
            raw = table.read()
        check(raw.count(b"\r\n") == len(expected) + 1 and b"\n" not in raw.replace(b"\r\n", b""),
              "csv lines end with CR LF")

        # GeoJSON: a FeatureCollection of points at [Y, X, Z].
        with open(export("geojson", "survey.geojson"), encoding="utf-8") as geojson:
            collection = json.load(geojson)
        check(collection.get("type") == "FeatureCollection" and "crs" not in collection,
              "geojson collection")
        features = collection.get("features", [])
        check(len(features) == len(expected), "%d features" % len(features))
        for feature, (name, code, x, y, z, kind) in zip(features, expected):
            check(feature["type"] == "Feature" and feature["geometry"]["type"] == "Point",
                  "feature %s" % name)
            check(feature["geometry"]["coordinates"] == [float(y), float(x), float(z)],
                  "feature %s at %r" % (name, feature["geometry"]["coordinates"]))
            check(feature["properties"] == {"name": name, "code": code, "kind": kind},
                  "feature %s properties %r" % (name, feature["properties"]))

        # LandXML: CgPoints, one CgPoint per point with "N E Z".
        root = ElementTree.parse(export("landxml", "survey.xml")).getroot()
        check(root.tag == NS + "LandXML" and root.get("version") == "1.2", "landxml root")
        check(root.find(NS + "Units/" + NS + "Metric") is not None, "landxml metric units")
        check(root.find(NS + "Application").get("name") == "VellComm", "landxml application")
        points = root.findall(NS + "CgPoints/" + NS + "CgPoint")
        check([(p.get("name"), p.get("code"), *p.text.split()) for p in points] ==
              [point[:5] for point in expected], "landxml points")

    # The engine tests' expected CSV: a code with a comma and quotes, a Chinese code.
    with open(sys.argv[2], newline="", encoding="utf-8") as table:
        rows = list(csv.reader(table))
    check(rows[2] == ["BS1", 'FENCE, "OLD"', "1010.500", "2020.250", "51.000", "backsight"],
          "expected csv row %r" % rows[2])
    check(rows[4][:2] == ["E1", "界桩"], "expected csv row %r" % rows[4])

    for failure in failures:
        print("FAIL:", failure)
    print("%d points checked in 3 formats, %d failures" % (len(expected), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
