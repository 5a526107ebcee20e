#!/usr/bin/env bash
# Renders the icon sources to the PNGs the overlay embeds; run after editing an SVG
# and commit both. Sizes are the stored sizes; the overlay scales them down itself.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for svg in *.svg; do
  rsvg-convert --format=png --output="${svg%.svg}.png" "$svg"
done
