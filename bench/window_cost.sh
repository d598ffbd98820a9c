#!/bin/sh
# What the game window costs: runs the real binary for N seconds on the title
# (rm_main) and in the play room (rm_play, normal mode) under Xvfb and prints,
# per run, the CPU time used as a percentage of one core, the peak resident
# memory and the frames shown (60 a second is the most there can be).
#
#   bench/window_cost.sh [SECONDS] [BINARY]
#
# SECONDS defaults to 20, BINARY to build/src/platform/sdl/tomblewusk; the
# assets are this tree's. The
# environment is passed on, so SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION
# or TOMBLEWUSK_RENDERER can be set to compare renderers. Without Xvfb it is
# installed with apt-get when run as root (Debian's xvfb package); with
# WINDOW_COST_DUMMY=1 SDL's dummy video driver is used instead (no display,
# no GPU: the drawing is done but never shown).
set -eu

seconds=${1:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${2:-$root/build/src/platform/sdl/tomblewusk}
[ -x "$binary" ] || { echo "no binary at $binary (build first, or pass it)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

if [ "${WINDOW_COST_DUMMY:-0}" = 1 ]; then
    export SDL_VIDEODRIVER=dummy
    display_note="SDL dummy video driver"
else
    if ! command -v Xvfb >/dev/null 2>&1; then
        if [ "$(id -u)" = 0 ]; then
            apt-get install -y xvfb >/dev/null
        else
            echo "Xvfb is missing: apt-get install xvfb (or WINDOW_COST_DUMMY=1)" >&2
            exit 1
        fi
    fi
    # A free display number.
    n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    i=0
    while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER 2>/dev/null || true
    display_note="Xvfb :$n"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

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
    echo "$stat" | awk -v up="$uptime" -v hz="$ticks" -v hwm="$hwm" -v name="$name" -v shown="$shown" \
        -v renderer="$renderer" '{
        cpu = ($14 + $15) / hz
        alive = up - $22 / hz
        split(shown, s, " ")
        printf "| %-8s | %7.1f %% | %7.1f MB | %6d (%5.1f/s) | %6d | %s |\n",
               name, 100 * cpu / alive, hwm / 1024, s[1], s[1] / alive, s[2], renderer
    }'
}

echo "$seconds s per run, $display_note, default 540x960 window"
echo "| run      | CPU, one core | peak RSS | frames shown     | run    | renderer |"
echo "|---|---|---|---|---|---|"
run title --room rm_main
run play --room rm_play --mode 0
