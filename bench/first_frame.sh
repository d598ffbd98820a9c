#!/bin/sh
# How soon the game shows its first frame: starts the real binary RUNS times
# under Xvfb, each run stopping after a few frames, and prints each run's
# "first frame presented N ms after start" (measured by the binary from its
# process's start time in /proc/self/stat, which counts in 10 ms ticks, and
# from the top of main) and the medians.
#
#   bench/first_frame.sh [RUNS] [BINARY] [GAME ARGS...]
#
# RUNS defaults to 11, BINARY to build/src/platform/sdl/tomblewusk; the
# assets are this tree's, the save folder a fresh one per run, the first room
# the game's own (the splash) unless GAME ARGS say otherwise. As in
# window_cost.sh, WINDOW_COST_DUMMY=1 uses SDL's dummy video driver instead of
# Xvfb and the environment is passed on.
set -eu

runs=${1:-11}
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${2:-$root/build/src/platform/sdl/tomblewusk}
[ $# -gt 2 ] && shift 2 || set --
[ -x "$binary" ] || { echo "no binary at $binary (build first, or pass it)" >&2; exit 1; }

. "$root/bench/display.sh"

echo "$runs runs, $display_note, $binary $*"
: >"$work/times"
r=0
while [ $r -lt "$runs" ]; do
    r=$((r + 1))
    rm -rf "$work/save" && mkdir -p "$work/save"
    TOMBLEWUSK_FRAME_REPORT=1 "$binary" --frames 3 --assets "$root/assets" --save-dir "$work/save" "$@" \
        >/dev/null 2>"$work/err" || { echo "run $r failed:" >&2; cat "$work/err" >&2; exit 1; }
    line=$(grep '^first frame presented' "$work/err" || true)
    [ -n "$line" ] || { echo "run $r: no first-frame line:" >&2; cat "$work/err" >&2; exit 1; }
    echo "run $r: $line"
    echo "$line" | sed -n 's/^first frame presented \([0-9.]*\) ms after start (process start time; \([0-9.]*\) ms after main); every image and sound decoded \([0-9.]*\) ms after start$/\1 \2 \3/p' >>"$work/times"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
from_start=$(cut -d' ' -f1 "$work/times" | median)
from_main=$(cut -d' ' -f2 "$work/times" | median)
decoded=$(cut -d' ' -f3 "$work/times" | median)
echo "median: first frame presented $from_start ms after process start ($from_main ms after main); every image and sound decoded $decoded ms after start"
