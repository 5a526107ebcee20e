#!/usr/bin/env bash
# Screenshot tests of the overlay: runs overlay_preview under Wine on the Xvfb
# screen for several cases, captures the screen and checks window places, sizes,
# row counts, cell colours and the mirrored enemies table (check_screenshot.py).
# The battle is also shown at 96, 120, 144 and 192 DPI (battle_dpiN.png), in a copy
# of the prefix whose screen DPI is set, so the tests that share the build's prefix
# never see another DPI. The PNGs stay in OUT_DIR for a reviewer to look at.
# usage: screenshot_test.sh OVERLAY_PREVIEW_EXE OUT_DIR WINEPREFIX
set -euo pipefail
preview=$1 out=$2 prefix=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  source "$root/scripts/lib/xvfb.sh"
  xvfb_start
  trap xvfb_stop EXIT
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${QUILLFEN_XVFB_PID:-}" ] && xvfb_stop || true' EXIT
win() { echo "Z:${1//\//\\}"; }

# run_case NAME CONFIG_JSON PLAYERS_FILE [preview options...]; in $case_prefix.
case_prefix=$prefix
run_case() {
  local name=$1 config=$2 players=$3
  shift 3
  local dir="$work/$name"
  mkdir -p "$dir"
  printf '%s' "$config" > "$dir/config.json"
  cp "$players" "$dir/players.json"
  "$root/scripts/wine-run.sh" "$case_prefix" "$preview" --config "$(win "$dir/config.json")" \
      --report "$(win "$dir/report.txt")" --seconds 6 "$@" "$(win "$dir/players.json")" \
      >"$dir/preview.log" 2>&1 &
  local pid=$!
  # The preview writes its report once both windows have painted, a second after
  # the posted messages, and keeps the overlay up for four seconds more: the screen
  # is taken as soon as the report is there, however long Wine took.
  until [ -s "$dir/report.txt" ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  import -window root "$out/$name.png"
  wait "$pid"
  cp "$dir/report.txt" "$out/$name.report.txt"
  cp "$dir/config.json" "$out/$name.config.json"
}

battle="$here/testdata/battle.json"
printf '[]' > "$work/empty.json"
opaque='{"overlay_positions":{"opacity":1.0}}'

run_case battle "$opaque" "$battle"
run_case battle_scaled '{"overlay_positions":{"opacity":1.0,"scale":1.5}}' "$battle"
run_case battle_placed '{"overlay_positions":{"opacity":1.0,"left":{"x":100,"y":300},"right":{"x":900,"y":400}}}' "$battle"
run_case no_columns '{"overlay_positions":{"opacity":1.0},"display_fields":"0000000"}' "$battle"
run_case tank_for_nick '{"overlay_positions":{"opacity":1.0},"display_fields":"0111101"}' "$battle"
run_case status_text "$opaque" "$work/empty.json" --status fetch_failed
run_case not_in_battle "$opaque" "$work/empty.json" --watch "$(win "$work/no_such_folder")"
run_case fetch_failed "$opaque" "$work/empty.json"
run_case sort_by_win_rate "$opaque" "$battle" --post 0x8005:3
run_case sort_by_battles "$opaque" "$battle" --sort 5
run_case smart_mode '{"overlay_positions":{"opacity":1.0},"display_fields":"1111111"}' "$battle"
# Streamer mode: stored, in Russian; and switched on while the overlay shows, in Ukrainian.
streamer='{"overlay_positions":{"opacity":1.0},"streamer_mode":"on"}'
run_case streamer_mode "$streamer" "$battle"
run_case streamer_mode_ru "$streamer" "$battle" --lang 1
run_case streamer_mode_uk "$opaque" "$battle" --lang 2 --post 0x800B:1
# The "in this tank" column, on a file exported with the statistics in each tank.
run_case tank_stats '{"overlay_positions":{"opacity":1.0},"display_fields":"11111011"}' \
    "$here/testdata/battle_tank_stats.json"
run_case tank_stats_uk '{"overlay_positions":{"opacity":1.0},"display_fields":"11111011"}' \
    "$here/testdata/battle_tank_stats.json" --lang 2
# The roster at once: placeholders while the statistics are on the way, the
# failure's text in their place when they failed.
run_case roster_waiting "$opaque" "$battle" --statistics-pending
run_case roster_failed "$opaque" "$battle" --statistics-failed "API unreachable"
# The battle history's cells: players met before beside their names, the session
# under the allies' averages; in streamer mode without the day; both switched off.
run_case history_cells "$opaque" "$battle" --history
run_case history_cells_streamer "$streamer" "$battle" --history
run_case history_cells_off '{"overlay_positions":{"opacity":1.0},"display_fields":"1111101000"}' \
    "$battle" --history
# The colour-blind colours: stored, switched while the overlay shows, and a failure.
colour_blind='{"overlay_positions":{"opacity":1.0},"colour_scheme":"colour_blind"}'
run_case colour_blind "$colour_blind" "$battle"
run_case colour_blind_switched "$opaque" "$battle" --post 0x800C:1
run_case colour_blind_failed "$colour_blind" "$battle" --statistics-failed "API unreachable"
run_case colour_blind_status "$colour_blind" "$work/empty.json" --status fetch_failed

# The screen's DPI is the LogPixels value of the user's desktop settings, read by
# every Wine program when it starts.
dpi_prefix="$prefix-dpi"
[ -f "$dpi_prefix/system.reg" ] || cp -a "$prefix" "$dpi_prefix"
trap '"$root/scripts/wine-prefix.sh" stop "$dpi_prefix"; rm -rf "$work"
      [ -n "${QUILLFEN_XVFB_PID:-}" ] && xvfb_stop || true' EXIT
"$root/scripts/wine-prefix.sh" start "$dpi_prefix"
dpi_wine() { (source "$root/scripts/lib/wine-env.sh" && wine_env "$dpi_prefix" && "$@"); }
case_prefix=$dpi_prefix
for dpi in 96 120 144 192; do
  dpi_wine wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
      >/dev/null 2>&1
  run_case "battle_dpi$dpi" "$opaque" "$battle"
done

python3 "$here/check_screenshot.py" "$out"
