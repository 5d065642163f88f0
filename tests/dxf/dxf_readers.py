"""The three independent readers every drawing the tests write must open in:

- ezdxf: the strict reader (readfile) and its audit, with no errors;
- GDAL's ogrinfo (the reader QGIS uses): the features and the layers they are on;
- LibreCAD: `librecad dxf2pdf` renders the drawing to a PDF page; pdftoppm makes it a grey
  image, which must be marked where the points are and blank elsewhere.
"""

import os
import re
import subprocess
import tempfile

import ezdxf


def read_strict(path, check):
    """The drawing in ezdxf's strict reader, audited; None when it refuses the file."""
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # noqa: BLE001 - any refusal is the failure
        check(False, "%s: ezdxf refused the drawing: %r" % (os.path.basename(path), error))
        return None
    auditor = doc.audit()
    check(not auditor.has_errors, "%s: ezdxf audit errors: %s"
          % (os.path.basename(path), [str(e.message) for e in auditor.errors]))
    return doc


def ogr_features(path, check):
    """(layer, geometry type) of every feature `ogrinfo` reads from the drawing."""
    run = subprocess.run(["ogrinfo", "-ro", "-al", "-q", path], capture_output=True, text=True,
                         env=dict(os.environ, DXF_ENCODING=""))
    check(run.returncode == 0, "ogrinfo failed: %s" % run.stderr)
    check("ERROR" not in run.stderr, "ogrinfo errors: %s" % run.stderr)
    features = []
    layer = None
    for line in run.stdout.splitlines():
        match = re.match(r"\s+Layer \(String\) = (.*)$", line)
        if match:
            layer = match.group(1)
            continue
        match = re.match(r"\s+(POINT|LINESTRING|POLYGON|MULTILINESTRING|GEOMETRYCOLLECTION|"
                         r"MULTIPOLYGON|MULTIPOINT)( Z)? ", line)
        if match and layer is not None:
            features.append((layer, match.group(1)))
            layer = None
    return features


def ogr_inserts_and_entities(path, check):
    """The drawing as ogrinfo reads it with blocks kept as blocks (DXF_INLINE_BLOCKS=FALSE):
    each feature of its "entities" layer as a dict of its fields (Layer, BlockName,
    BlockAttributes) and its geometry type."""
    run = subprocess.run(["ogrinfo", "-ro", "-q", path, "entities"], capture_output=True,
                         text=True, env=dict(os.environ, DXF_INLINE_BLOCKS="FALSE"))
    check(run.returncode == 0, "ogrinfo (blocks kept) failed: %s" % run.stderr)
    features = []
    for chunk in run.stdout.split("OGRFeature(entities):")[1:]:
        feature = {}
        for line in chunk.splitlines():
            match = re.match(r"\s+(\w+) \([A-Za-z]+\) = (.*)$", line)
            if match:
                feature[match.group(1)] = match.group(2)
                continue
            match = re.match(r"\s+([A-Z]+)( Z)? \(", line)
            if match:
                feature["geometry"] = match.group(1)
        features.append(feature)
    return features


def ogr_layers(path, check):
    """The layer count ogrinfo's summary gives."""
    run = subprocess.run(["ogrinfo", "-ro", "-so", "-al", path], capture_output=True, text=True)
    check(run.returncode == 0, "ogrinfo -so failed: %s" % run.stderr)
    match = re.search(r"Feature Count: (\d+)", run.stdout)
    return int(match.group(1)) if match else -1


def _read_pgm(path):
    with open(path, "rb") as image:
        data = image.read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P5", "not a binary PGM"
    width, height, _ = int(fields[1]), int(fields[2]), int(fields[3])
    pixels = fields[4][-width * height:]
    return width, height, pixels


def librecad_page(path, check):
    """The drawing as LibreCAD prints it, fitted to the page: (width, height, pixels) of a grey
    image, or None. (LibreCAD 2.2 names the PDF after the drawing, in the folder -t gives.)"""
    with tempfile.TemporaryDirectory() as folder:
        pdf = os.path.join(folder, os.path.splitext(os.path.basename(path))[0] + ".pdf")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
                   XDG_RUNTIME_DIR=folder, HOME=folder)
        run = subprocess.run(["librecad", "dxf2pdf", "-a", "-m", "-t", folder, path],
                             capture_output=True, text=True, env=env, timeout=180)
        check(run.returncode == 0 and os.path.exists(pdf),
              "librecad dxf2pdf failed: %s" % run.stderr[-500:])
        if not os.path.exists(pdf):
            return None
        subprocess.run(["pdftoppm", "-gray", "-r", "72", "-singlefile", pdf,
                        os.path.join(folder, "page")], check=True)
        return _read_pgm(os.path.join(folder, "page.pgm"))


def check_marks(page, points, check, label, slack=0.04):
    """Every point (east, north) has dark pixels near where it lands on the page, and the page is
    not dark all over. The drawing is fitted to the page, so the points' place is their place in
    the extent of everything drawn; `slack` (a share of the page) allows for the texts and
    symbols that widen that extent."""
    if page is None:
        return
    width, height, pixels = page
    dark = [i for i, value in enumerate(pixels) if value < 128]
    check(dark, "%s: LibreCAD drew a blank page" % label)
    if not dark:
        return
    check(len(dark) < width * height / 4, "%s: the page is dark all over" % label)
    xs = [i % width for i in dark]
    ys = [i // width for i in dark]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    east = [p[0] for p in points]
    north = [p[1] for p in points]
    scale = min((right - left) / max(max(east) - min(east), 1e-9),
                (bottom - top) / max(max(north) - min(north), 1e-9))
    reach = int(slack * max(width, height)) + 3
    dark_set = set(dark)
    for e, n in points:
        x = left + (e - min(east)) * scale
        y = bottom - (n - min(north)) * scale
        near = any((py * width + px) in dark_set
                   for py in range(max(int(y) - reach, 0), min(int(y) + reach + 1, height))
                   for px in range(max(int(x) - reach, 0), min(int(x) + reach + 1, width)))
        check(near, "%s: no mark near the point at %s, %s (page %d, %d)" % (label, e, n, x, y))
