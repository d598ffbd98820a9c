#!/bin/sh
# What the game window costs: runs the real binary for N seconds on the title
# (rm_main) and in the play room (rm_play, normal mode) under Xvfb and prints,
# per run, the CPU time used as a percentage of one core, the peak resident
# memory, the frames shown (60 a second is the most there can be) and how
# long after the process started the first frame was presented.
#
#   bench/window_cost.sh [SECONDS] [BINARY]
#
# SECONDS defaults to 20, BINARY to build/src/platform/sdl/tomblewusk; the
# assets are this tree's. The
# environment is passed on, so SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION
# or TOMBLEWUSK_RENDERER can be set to compare renderers. Without Xvfb it is
# installed with apt-get when run as root (Debian's xvfb package); with
# WINDOW_COST_DUMMY=1 SDL's dummy video driver is used instead (no display,
# no GPU: the drawing is done but never shown). WINDOW_COST_PEER names
# another program to measure the same way on the same display, e.g.
# WINDOW_COST_PEER=/usr/games/tuxtype.
set -eu

seconds=${1:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${2:-$root/build/src/platform/sdl/tomblewusk}
[ -x "$binary" ] || { echo "no binary at $binary (build first, or pass it)" >&2; exit 1; }

. "$root/bench/display.sh"

ticks=$(getconf CLK_TCK)

# run NAME ARGS...: one measured run.
run() {
    name=$1
    shift
    mkdir -p "$work/save_$name"
    TOMBLEWUSK_FRAME_REPORT=1 "$binary" "$@" --assets "$root/assets" --save-dir "$work/save_$name" --seed 5 \
        >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    sleep "$seconds"
    if [ ! -r "/proc/$pid/stat" ]; then
        echo "$name: the binary ended early:" >&2
        cat "$work/$name.err" >&2
        return 1
    fi
    # utime and stime are fields 14 and 15, the start time field 22, in ticks
    # (the name in field 2 has no spaces here).
    stat=$(cat "/proc/$pid/stat")
    uptime=$(cut -d' ' -f1 /proc/uptime)
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill -TERM "$pid"
    wait "$pid" || true
    shown=$(sed -n 's/^frames: \([0-9]*\) run, \([0-9]*\) shown; .*$/\2 \1/p' "$work/$name.err")
    renderer=$(sed -n 's/^frames: .*; renderer: \(.*\)$/\1/p' "$work/$name.err")
    first=$(sed -n 's/^first frame presented \([0-9.]*\) ms after start.*$/\1/p' "$work/$name.err")
    echo "$stat" | awk -v up="$uptime" -v hz="$ticks" -v hwm="$hwm" -v name="$name" -v shown="$shown" \
        -v renderer="$renderer" -v first="${first:-?}" '{
        cpu = ($14 + $15) / hz
        alive = up - $22 / hz
        split(shown, s, " ")
        printf "| %-8s | %7.1f %% | %7.1f MB | %6d (%5.1f/s) | %6d | %6s ms | %s |\n",
               name, 100 * cpu / alive, hwm / 1024, s[1], s[1] / alive, s[2], first, renderer
    }'
}

# peer: the same measure of another program (Debian's tuxtype idle in its
# menu by default), for a side-by-side figure on the same display.
peer() {
    program=$1
    mkdir -p "$work/peer_home"
    HOME="$work/peer_home" "$program" >"$work/peer.out" 2>&1 &
    pid=$!
    sleep "$seconds"
    [ -r "/proc/$pid/stat" ] || { echo "peer: $program ended early" >&2; return 1; }
    stat=$(cat "/proc/$pid/stat")
    uptime=$(cut -d' ' -f1 /proc/uptime)
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill -TERM "$pid"
    wait "$pid" || true
    echo "$stat" | awk -v up="$uptime" -v hz="$ticks" -v hwm="$hwm" -v name="$(basename "$program")" '{
        printf "| %-8s | %7.1f %% | %7.1f MB | - | - | - | - |\n", name, 100 * ($14 + $15) / hz / (up - $22 / hz), hwm / 1024
    }'
}

echo "$seconds s per run, $display_note, default 540x960 window"
echo "| run      | CPU, one core | peak RSS | frames shown     | run    | first frame | renderer |"
echo "|---|---|---|---|---|---|---|"
run title --room rm_main
run play --room rm_play --mode 0
# WINDOW_COST_PEER=/usr/games/tuxtype (Debian's tuxtype package) adds its row.
if [ -n "${WINDOW_COST_PEER:-}" ]; then peer "$WINDOW_COST_PEER"; fi
