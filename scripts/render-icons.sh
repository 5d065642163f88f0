#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG (needs rsvg-convert from librsvg2-bin).
# The PNGs are committed, so a build needs no SVG renderer; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 48 256; do
    rsvg-convert -w "$size" -h "$size" org.vellsoft.VellComm.svg -o "org.vellsoft.VellComm-$size.png"
done
