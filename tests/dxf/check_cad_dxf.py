#!/usr/bin/python3
"""Reads drawings written by `vellcomm-cli export --layout dxf-cad` in ezdxf, GDAL's ogrinfo and
LibreCAD: the R12 header, the layers with their colours, the symbol blocks, one INSERT with its
point number, height and code per point, a POINT beside it, the line work as 3D polylines, the
stations on their own layer, the Chinese code read back through $DWGCODEPAGE, a left-out point.
Then the same survey with a code table of the user's (--codes).

Usage: check_cad_dxf.py VELLCOMM_CLI
"""

import os
import subprocess
import sys
import tempfile

import dxf_readers

# Grid file rows (GBK bytes): kind, point number, code, X (north), Y (east), Z.
GRID = [
    "C,ST1,,1000,2000,50,1.5",
    "B,BS1,,1050,2000,50",
    "B,F1,FENCE,1000,2010,50.1",
    "B,BAD,FENCE,abc,2000,50",
    "B,F2,FENCE,1010,2020,50.2",
    "B,F3,FENCE END,1020,2030,50.3",
    "B,F4,FENCE1,1060,2060,51",
    "B,F5,FENCE2,1060,2070,51",
    "B,F6,FENCE1,1070,2060,51",
    "B,F7,fence2,1070,2070,51",
    "B,H1,BLDG,1030,2040,52",
    "B,H2,BLDG,1030,2050,52",
    "B,H3,BLDG,1040,2050,52",
    "B,H4,BLDG CL,1040,2040,52",
    "E,T1,TREE,90,0,1.5,30",
    "B,P1,电杆,1090,2090,53",
    "A,A1,1080,2000,49",
    "B,W1,wall/x,1095,2010,50",
]

# (number, east, north, height text, layer, block) of every point drawn.
POINTS = [
    ("ST1", 2000, 1000, "50", "STATIONS", "PT_TRIANGLE"),
    ("BS1", 2000, 1050, "50", "0", "PT_CIRCLE"),
    ("F1", 2010, 1000, "50.1", "FENCE", "PT_CROSS"),
    ("F2", 2020, 1010, "50.2", "FENCE", "PT_CROSS"),
    ("F3", 2030, 1020, "50.3", "FENCE", "PT_CROSS"),
    ("F4", 2060, 1060, "51", "FENCE", "PT_CROSS"),
    ("F5", 2070, 1060, "51", "FENCE", "PT_CROSS"),
    ("F6", 2060, 1070, "51", "FENCE", "PT_CROSS"),
    ("F7", 2070, 1070, "51", "FENCE", "PT_CROSS"),
    ("H1", 2040, 1030, "52", "BUILDING", "PT_SQUARE"),
    ("H2", 2050, 1030, "52", "BUILDING", "PT_SQUARE"),
    ("H3", 2050, 1040, "52", "BUILDING", "PT_SQUARE"),
    ("H4", 2040, 1040, "52", "BUILDING", "PT_SQUARE"),
    ("T1", 2000, 1030, "50.000", "TREES", "PT_CIRCLE"),
    ("P1", 2090, 1090, "53", "U7535U6746", "PT_CIRCLE"),
    ("A1", 2000, 1080, "49", "0", "PT_CIRCLE"),
    ("W1", 2010, 1095, "50", "WALL_X", "PT_CIRCLE"),
]

# (layer, closed, [(east, north)]) of the line work.
LINES = [
    ("FENCE", False, [(2010, 1000), (2020, 1010), (2030, 1020)]),
    ("FENCE", False, [(2060, 1060), (2060, 1070)]),
    ("FENCE", False, [(2070, 1060), (2070, 1070)]),
    ("BUILDING", True, [(2040, 1030), (2050, 1030), (2050, 1040), (2040, 1040)]),
]

LAYER_COLOURS = {"0": 7, "STATIONS": 1, "FENCE": 3, "BUILDING": 5, "TREES": 3,
                 "U7535U6746": 7, "WALL_X": 7}

USER_TABLE = """[control]
start = BEGIN
[codes]
TREE, VEGETATION, 94, dot, none
FENCE, BOUNDARY, 2, square, closed
"""


def export(cli, grid, output, *options):
    return subprocess.run([cli, "export", "--layout", "dxf-cad", *options, grid, "-o", output],
                          capture_output=True, text=True)


def check_default_table(cli, folder, check):
    grid = os.path.join(folder, "survey.txt")
    dxf = os.path.join(folder, "survey.dxf")
    run = export(cli, grid, dxf)
    check(run.returncode == 0, "export failed: %s" % run.stderr)
    check("%s: %d points" % (dxf, len(POINTS)) in run.stdout, "summary: %r" % run.stdout)
    check("1 left out" in run.stdout and "point BAD" in run.stdout, "left out: %r" % run.stdout)

    doc = dxf_readers.read_strict(dxf, check)
    if doc is None:
        return
    check(doc.dxfversion == "AC1009", "version %s" % doc.dxfversion)
    check(doc.header.get("$DWGCODEPAGE") == "ANSI_936", "code page")
    extmin, extmax = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    check(extmin[0] < 2000 and extmin[1] < 1000 and extmax[0] > 2090 and extmax[1] > 1095,
          "extents %s %s" % (extmin, extmax))
    check(extmax[0] - extmin[0] < 110, "extents hold the points, not the origin")
    # ezdxf adds its own Defpoints layer on loading.
    layers = {layer.dxf.name: layer.dxf.color for layer in doc.layers
              if layer.dxf.name != "Defpoints"}
    check(layers == LAYER_COLOURS, "layers %s" % layers)
    check({"PT_CIRCLE", "PT_CROSS", "PT_SQUARE", "PT_TRIANGLE", "PT_DOT"} <=
          {block.name for block in doc.blocks}, "symbol blocks")
    for block in ("PT_CIRCLE", "PT_DOT"):
        tags = [e.dxf.tag for e in doc.blocks[block] if e.dxftype() == "ATTDEF"]
        check(tags == ["POINT", "HEIGHT", "CODE"], "%s attribute definitions %s" % (block, tags))

    msp = doc.modelspace()
    inserts = msp.query("INSERT")
    check(len(inserts) == len(POINTS), "%d inserts" % len(inserts))
    codes = {}
    for insert, (number, east, north, height, layer, block) in zip(inserts, POINTS):
        where = "point %s: " % number
        check(insert.dxf.name == block and insert.dxf.layer == layer,
              where + "%s on %s" % (insert.dxf.name, insert.dxf.layer))
        check(tuple(insert.dxf.insert)[:2] == (east, north), where + "at %s" % (insert.dxf.insert,))
        check(insert.get_attrib_text("POINT") == number, where + "number attribute")
        check(insert.get_attrib_text("HEIGHT") == height, where + "height attribute")
        codes[number] = insert.get_attrib_text("CODE")
        check(all(a.dxf.layer == layer for a in insert.attribs), where + "attribute layers")
    check(codes.get("P1") == "电杆", "Chinese code read back: %r" % codes.get("P1"))
    check(codes.get("F3") == "FENCE END", "code cell kept whole: %r" % codes.get("F3"))
    points = msp.query("POINT")
    check([(p.dxf.location[0], p.dxf.location[1], p.dxf.layer) for p in points] ==
          [(e, n, layer) for _, e, n, _, layer, _ in POINTS], "snap points")

    polylines = msp.query("POLYLINE")
    check(len(polylines) == len(LINES), "%d polylines" % len(polylines))
    for polyline, (layer, closed, vertices) in zip(polylines, LINES):
        check(polyline.is_3d_polyline, "3D polyline")
        check(polyline.dxf.layer == layer and polyline.is_closed == closed,
              "polyline on %s closed %s" % (polyline.dxf.layer, polyline.is_closed))
        check([tuple(v.dxf.location)[:2] for v in polyline.vertices] == vertices,
              "polyline vertices %s" % [tuple(v.dxf.location) for v in polyline.vertices])

    # GDAL: every point's symbol and the line work, on the same layers.
    features = dxf_readers.ogr_features(dxf, check)
    by_layer = {}
    for layer, geometry in features:
        by_layer.setdefault(layer, []).append(geometry)
    check(set(by_layer) == set(LAYER_COLOURS), "ogr layers %s" % sorted(by_layer))
    ogr_points = sum(1 for _, g in features if g == "POINT")
    check(ogr_points >= len(POINTS), "ogr reads %d points" % ogr_points)
    fence_lines = by_layer.get("FENCE", []).count("LINESTRING")
    check(fence_lines >= 3, "ogr reads %d lines on FENCE" % fence_lines)
    check("LINESTRING" in by_layer.get("BUILDING", []) or "POLYGON" in by_layer.get("BUILDING", []),
          "ogr reads the building %s" % by_layer.get("BUILDING"))

    # GDAL with the blocks kept: every INSERT with its block and attributes, a POINT beside
    # each, the polylines, and nothing else; the Chinese code decoded through $DWGCODEPAGE.
    entities = dxf_readers.ogr_inserts_and_entities(dxf, check)
    inserts = [f for f in entities if "BlockName" in f]
    check(len(entities) == 2 * len(POINTS) + len(LINES), "ogr reads %d entities" % len(entities))
    check([(f["Layer"], f["BlockName"]) for f in inserts] ==
          [(layer, block) for _, _, _, _, layer, block in POINTS], "ogr inserts")
    check(all(f.get("BlockAttributes", "").startswith("(3:POINT %s,HEIGHT %s,CODE " % (n, h))
              for f, (n, _, _, h, _, _) in zip(inserts, POINTS)),
          "ogr attributes %s" % [f.get("BlockAttributes") for f in inserts])
    check(any("CODE 电杆" in f.get("BlockAttributes", "") for f in inserts),
          "ogr reads the Chinese code")
    check(sorted(f["Layer"] for f in entities if f.get("geometry") == "LINESTRING") ==
          sorted(layer for layer, _, _ in LINES), "ogr polylines")

    page = dxf_readers.librecad_page(dxf, check)
    dxf_readers.check_marks(page, [(e, n) for _, e, n, _, _, _ in POINTS], check, "dxf-cad")


def check_user_table(cli, folder, check):
    grid = os.path.join(folder, "survey.txt")
    table = os.path.join(folder, "codes.txt")
    with open(table, "w", encoding="utf-8") as out:
        out.write(USER_TABLE)
    dxf = os.path.join(folder, "user.dxf")
    run = export(cli, grid, dxf, "--codes", table)
    check(run.returncode == 0, "export with --codes failed: %s" % run.stderr)
    doc = dxf_readers.read_strict(dxf, check)
    if doc is None:
        return
    layers = {layer.dxf.name: layer.dxf.color for layer in doc.layers}
    check(layers.get("VEGETATION") == 94 and layers.get("BOUNDARY") == 2, "layers %s" % layers)
    closed = [p.is_closed for p in doc.modelspace().query("POLYLINE")]
    check(closed == [True, False, False], "the user's closed fences: %s" % closed)

    with open(table, "a", encoding="utf-8") as out:
        out.write("KERB, KERB, 300, dot, open\n")
    run = export(cli, grid, os.path.join(folder, "bad.dxf"), "--codes", table)
    check(run.returncode == 1 and "Code table, line 6: colour must be" in run.stderr,
          "damaged table: %d %r" % (run.returncode, run.stderr))
    check(not os.path.exists(os.path.join(folder, "bad.dxf")), "nothing written")


def main():
    cli = sys.argv[1]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "survey.txt"), "wb") as grid:
            grid.write("".join(line + "\r\n" for line in GRID).encode("gbk"))
        check_default_table(cli, folder, check)
        check_user_table(cli, folder, check)

    for failure in failures:
        print("FAIL:", failure)
    print("%d points, %d lines checked, %d failures" % (len(POINTS), len(LINES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
