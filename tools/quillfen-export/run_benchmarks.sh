#!/usr/bin/env bash
# Runs the export benchmarks of the linux build: the export's own work, and a
# whole export against the stand-in publisher API, which this script starts and
# stops. usage: tools/quillfen-export/run_benchmarks.sh [benchmark options...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bin=$root/build/linux/bin
state=$(mktemp -d)
trap 'bash "$root/tools/standin_api/fixture.sh" stop "$state"; rm -rf "$state"' EXIT
bash "$root/tools/standin_api/fixture.sh" start "$state" >/dev/null
export QUILLFEN_STANDIN_PORT_FILE=$state/port
"$bin/export_bench" "$@"
"$bin/export_network_bench" "$@"
