#!/usr/bin/env python3
"""Feeds scripts/check-layers.py made-up trees: a clean one passes, each back arrow fails."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers.py")
LAYERS = ["text", "settings", "grid", "convert", "plan", "transfer"]

# A tree whose includes all run the right way, each form the checker has to read.
CLEAN = {
    "text/Codec.h": '#include <QString>\n#include <sys/stat.h>\n',
    "grid/Grid.cpp": '#include "grid/Grid.h"\n#include <text/Codec.h>\n',
    "plan/render/Painter.cpp": '#include "plan/Model.h"\n#include "grid/Grid.h"\n',
    "plan/ui/Page.cpp": '#include "plan/render/Painter.h"\n#include "settings/ui/Line.h"\n'
                        '#include "transfer/Job.h"\n',
    "convert/ui/Dlg.cpp": '#include "plan/render/Picture.h"\n',
    "settings/ui/Tab.cpp": '#include "settings/ui/Line.h"\n',
    "transfer/ui/Page.cpp": '#include "convert/ui/Dlg.h"\n#include "settings/ui/Tab.h"\n',
    "cli/Main.cpp": '#include "plan/render/Picture.h"\n#include "transfer/Job.h"\n',
    "app/Window.cpp": '#include "transfer/ui/Page.h"\n#include "cli/Main.h"\n',
}

BACK_ARROWS = [
    ("angle brackets", "grid/Grid.h", "#include <transfer/Job.h>\n"),
    ("indented inside #if", "text/Codec.cpp", '#if 1\n  #  include   "convert/Reader.h"\n#endif\n'),
    ("engine includes its render", "plan/Model.cpp", '#include "plan/render/Painter.h"\n'),
    ("engine includes its ui", "settings/Store.cpp", '#include "settings/ui/Tab.h"\n'),
    ("lower ui includes higher ui", "convert/ui/Dlg.h", '#include "transfer/ui/Page.h"\n'),
    ("render includes ui", "plan/render/Painter.h", '#include "plan/ui/Page.h"\n'),
    ("render includes a higher engine", "plan/render/Painter.h", '#include "transfer/Job.h"\n'),
    ("cli includes widgets", "cli/Main.h", '#include "plan/ui/Page.h"\n'),
    ("engine includes the cli", "transfer/Job.cpp", '#include "cli/Main.h"\n'),
]


def run_checker(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "a", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECKER, root] + LAYERS, capture_output=True,
                              text=True)


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        result = run_checker(CLEAN)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_back_arrow_fails_at_its_line(self):
        for name, path, text in BACK_ARROWS:
            with self.subTest(name):
                tree = dict(CLEAN)
                tree[path] = tree.get(path, "") + text
                result = run_checker(tree)
                self.assertEqual(result.returncode, 1, name)
                self.assertIn(path, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)


if __name__ == "__main__":
    unittest.main()
