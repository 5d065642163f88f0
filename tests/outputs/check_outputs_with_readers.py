#!/usr/bin/python3
"""Reads the GeoJSON, LandXML and CSV files written by `vellcomm-cli export` with Python's own
readers (json, xml.etree, csv), and the GeoPackage, Shapefile and KML with GDAL's (osgeo.ogr, as
QGIS reads them), and checks every point: a grid file in the instrument's code page (GBK) with a
code holding a comma and a quote, a Chinese code, and points whose coordinates are no numbers,
which these outputs leave out. GeoJSON and KML positions are compared with GDAL's own
transformation to WGS 84.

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

from osgeo import ogr, osr

ogr.UseExceptions()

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

# The project's coordinate system for the outputs that need one: UTM zone 33N.
EPSG = 32633


def to_wgs84(east, north):
    """Longitude and latitude of a point of EPSG, by GDAL's transformation."""
    source = osr.SpatialReference()
    source.ImportFromEPSG(EPSG)
    target = osr.SpatialReference()
    target.ImportFromEPSG(4326)
    for srs in (source, target):
        srs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    lon, lat, _ = osr.CoordinateTransformation(source, target).TransformPoint(east, north)
    return lon, lat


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

        # The tests' settings file: none, so only --crs names a system.
        env = dict(os.environ, VELLCOMM_CONFIG=os.path.join(folder, "none.conf"))

        def export(layout, name, *options):
            path = os.path.join(folder, name)
            run = subprocess.run([cli, "export", "--layout", layout, *options, grid_path, "-o",
                                  path], capture_output=True, text=True, env=env)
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

        # GeoJSON: a FeatureCollection of points at [longitude, latitude, Z] in WGS 84.
        with open(export("geojson", "survey.geojson", "--crs", "EPSG:%d" % EPSG),
                  encoding="utf-8") as geojson:
            collection = json.load(geojson)
        check(collection.get("type") == "FeatureCollection" and "crs" not in collection,
              "geojson collection")
        features = collection.get("features", [])
        check(len(features) == len(expected), "%d features" % len(features))
        for feature, (name, code, x, y, z, kind) in zip(features, expected):
            check(feature["type"] == "Feature" and feature["geometry"]["type"] == "Point",
                  "feature %s" % name)
            lon, lat = to_wgs84(float(y), float(x))
            at = feature["geometry"]["coordinates"]
            check(abs(at[0] - lon) < 1e-8 and abs(at[1] - lat) < 1e-8 and at[2] == float(z),
                  "feature %s at %r, not %r" % (name, at, (lon, lat, float(z))))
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

        # GeoPackage, Shapefile and KML, read by GDAL: one points layer, the fields, the
        # system, the positions.
        gis_outputs = [("gpkg", "survey.gpkg", "points"), ("shp", "survey.shp", "survey"),
                       ("kml", "survey.kml", "points")]
        for layout, name, layer_name in gis_outputs:
            source = ogr.Open(export(layout, name, "--crs", "EPSG:%d" % EPSG))
            check(source.GetLayerCount() == 1, "%s: %d layers" % (layout, source.GetLayerCount()))
            layer = source.GetLayer(0)
            check(layer.GetName() == layer_name, "%s layer %r" % (layout, layer.GetName()))
            srs = layer.GetSpatialRef()
            epsg = 4326 if layout == "kml" else EPSG
            check(srs is not None and srs.GetAuthorityCode(None) == str(epsg),
                  "%s system %r" % (layout, srs and srs.GetAuthorityCode(None)))
            check(layer.GetFeatureCount() == len(expected), "%s: %d features" %
                  (layout, layer.GetFeatureCount()))
            for feature, (point_name, code, x, y, z, kind) in zip(layer, expected):
                fields = feature.items()
                got_name = fields.get("Name" if layout == "kml" else "name")
                check(got_name == point_name, "%s name %r" % (layout, got_name))
                check((fields["code"] or "") == code and fields["kind"] == kind,
                      "%s %s fields %r" % (layout, point_name, fields))
                check((fields["x"], fields["y"], fields["z"]) == (float(x), float(y), float(z)),
                      "%s %s x y z %r" % (layout, point_name, fields))
                point = feature.GetGeometryRef()
                want = to_wgs84(float(y), float(x)) if layout == "kml" else (float(y), float(x))
                check(abs(point.GetX() - want[0]) < 1e-8 and abs(point.GetY() - want[1]) < 1e-8
                      and point.GetZ() == float(z),
                      "%s %s at %r" % (layout, point_name, point.GetPoint()))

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
