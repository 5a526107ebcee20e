#!/usr/bin/env bash
# The main job, for now: installs what the build needs, builds the native preset and
# shows what the recording decoder reads from a sample battle, once as a bare stream
# and once inside a replay archive.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target recording_dump -j "$(nproc)"

sample=build/linux/demo
python3 tools/recording_dump/make_sample.py "$sample"
for file in "$sample/data.wotreplay" "$sample/sample.wotreplay"; do
  echo
  echo "== $file"
  build/linux/bin/recording_dump "$file"
done
