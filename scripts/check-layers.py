#!/usr/bin/env python3
"""Checks that the includes under src/ run one way between the layers.

Usage: check-layers.py SRC_DIR LAYER [LAYER...]   (the engines, lowest first)

Each engine folder src/<layer>/ is a layer, and so is each of its ui/ and render/ folders:
- an engine includes only itself and the engines before it, never a ui/ or render/ folder;
- a render/ folder (QtGui, no widgets) includes the engines up to its own and the render/
  folders up to its own;
- a ui/ folder includes any engine and any render/ folder, and the ui/ folders up to its own
  (plus the few hosted dialogs in UI_HOSTS);
- src/cli includes engines and render/ folders, never widgets; src/app includes anything.
Both include forms count, with any spacing, indented or inside #if. Prints every include that
breaks a rule and exits 1 if there is one.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]\s*([^>"\s]+)\s*[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")

# The settings dialog hosts the link diagnosis and the project's coordinate system line, both
# from layers above settings: the one place a ui/ folder reaches up to another's.
UI_HOSTS = {("settings", "diag"), ("settings", "geo")}


def folder_layer(path_parts, layers):
    """(engine, kind) of a path under src/, kind '' / 'ui' / 'render'; None if not a layer."""
    if not path_parts:
        return None
    top = path_parts[0]
    if top in ("cli", "app"):
        return (top, "")
    if top not in layers:
        return None
    if len(path_parts) > 1 and path_parts[1] in ("ui", "render"):
        return (top, path_parts[1])
    return (top, "")


def allowed(source, target, layers):
    """Whether a file in layer source may include one in layer target."""
    src_engine, src_kind = source
    dst_engine, dst_kind = target
    if src_engine == "app":
        return True
    if dst_engine in ("cli", "app"):
        return src_engine == dst_engine
    if src_engine == "cli":
        return dst_kind != "ui"
    rank = layers.index
    up_to_own = rank(dst_engine) <= rank(src_engine)
    if src_kind == "":
        return dst_kind == "" and up_to_own
    if src_kind == "render":
        return dst_kind in ("", "render") and up_to_own
    # A ui/ folder.
    if dst_kind in ("", "render"):
        return True
    return up_to_own or (src_engine, dst_engine) in UI_HOSTS


def check(src_dir, layers):
    problems = []
    for folder, _, files in sorted(os.walk(src_dir)):
        rel = os.path.relpath(folder, src_dir)
        parts = [] if rel == "." else rel.split(os.sep)
        source = folder_layer(parts, layers)
        if source is None:
            continue
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = folder_layer(match.group(1).split("/")[:-1], layers)
                    if target is None or allowed(source, target, layers):
                        continue
                    problems.append(
                        "%s:%d: %s/ includes %s, against the layer order"
                        % (os.path.relpath(path, src_dir), number, "/".join(p for p in source if p),
                           match.group(1)))
    return problems


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    layers = argv[2:]
    problems = check(argv[1], layers)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
