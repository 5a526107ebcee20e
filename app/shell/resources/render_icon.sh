#!/usr/bin/env bash
# Renders quillfen_icon.svg into the committed quillfen.ico (16, 32, 48 and 256 px).
# Needs librsvg2-bin and imagemagick (both in scripts/setup.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" quillfen_icon.svg -o "$tmp/$size.png"
done
convert "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" "$tmp/256.png" quillfen.ico
