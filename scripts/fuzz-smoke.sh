#!/usr/bin/env bash
# Short libFuzzer run: the seed corpus first, then fresh inputs for a few seconds.
# usage: fuzz-smoke.sh FUZZER SEED_CORPUS WORK_DIR   (QUILLFEN_FUZZ_SECONDS, default 15)
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3
mkdir -p "$work/corpus"
args=(-max_total_time="${QUILLFEN_FUZZ_SECONDS:-15}" -timeout=10 -rss_limit_mb=2048
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/")
if [ -d "$seeds" ]; then
  exec "$fuzzer" "${args[@]}" "$work/corpus" "$seeds"
fi
exec "$fuzzer" "${args[@]}" "$work/corpus"
