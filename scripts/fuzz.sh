#!/usr/bin/env bash
# A long libFuzzer campaign on one target that builds on the corpus kept in the
# repository (fuzz/corpus/TARGET) and leaves it grown by what the campaign found,
# minimised: only inputs that reach code edges the corpus did not reach are added.
#
# usage: scripts/fuzz.sh TARGET SECONDS
#        QUILLFEN_FUZZ_RUNS=N also ends the campaign after N executions.
#
# Builds TARGET in the optimised fuzz preset (clang, ASan/UBSan, build/fuzz), runs it
# at the lowest priority (the machine is shared) for SECONDS, then merges the inputs
# it found into fuzz/corpus/TARGET with -merge=1. A crash, leak, time-out or memory
# blow-up leaves its input in build/fuzz/campaigns/TARGET/ and ends with status 1.
# The last line sums up: target, seconds, executions, executions per second, inputs
# added, findings. Run one campaign at a time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1 seconds=$2

cmake --preset fuzz >/dev/null
nice -n 19 cmake --build --preset fuzz --target "$target" -j 2 >/dev/null
fuzzer=build/fuzz/bin/$target
[ -x "$fuzzer" ] || fuzzer=$(find build/fuzz -type f -name "$target" -perm -u+x | head -n 1)

seeds=fuzz/corpus/$target
work=build/fuzz/campaigns/$target
mkdir -p "$seeds" "$work/found"
log=$work/campaign-$(date -u +%Y%m%dT%H%M%SZ).log
touch "$work/.started"

# New inputs go to $work/found; the repository's corpus is only read here.
set +e
ASAN_OPTIONS=detect_leaks=1 nice -n 19 "$fuzzer" -max_total_time="$seconds" \
  -runs="${QUILLFEN_FUZZ_RUNS:--1}" -timeout=10 \
  -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/" \
  "$work/found" "$seeds" >"$log" 2>&1
status=$?
set -e

# Only inputs that reach new edges join the corpus (hit counts and comparison
# values would keep hundreds more), so the repository's copy stays small.
before=$(find "$seeds" -type f | wc -l)
nice -n 19 "$fuzzer" -merge=1 -use_counters=0 -use_cmp=0 -use_value_profile=0 -max_len=65536 \
  "$seeds" "$work/found" >>"$log" 2>&1
after=$(find "$seeds" -type f | wc -l)
rm -rf "$work/found"

executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || echo 0)
took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -n 1 | grep -o '[0-9]* second' | grep -o '[0-9]*' || echo "$seconds")
findings=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) -newer "$work/.started" 2>/dev/null | wc -l)
rate=$(( executions / (took > 0 ? took : 1) ))
echo "$target: ${took}s, $executions executions, $rate/s, corpus $before -> $after inputs, findings $findings (log $log)"
[ "$status" -eq 0 ] && [ "$findings" -eq 0 ]
