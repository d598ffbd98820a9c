#!/bin/sh
# What the game window costs, under one Xvfb. Two tables:
#
# - from start: each run's CPU time over its whole life as a percentage of
#   one core, the peak resident memory, the frames shown (60 a second is the
#   most there can be) and how long after the process started the first
#   frame was presented;
# - steady: after a warm-up, ROUNDS rounds of SECONDS each, the CPU of the
#   game and of the X server apart and together (medians of the rounds).
#
#   bench/window_cost.sh [SECONDS] [BINARY...]
#
# SECONDS (default 4) is one steady round; BINARY defaults to
# build/src/platform/sdl/tomblewusk, and several binaries (a build from
# before a change, and one after) are measured side by side, their rows
# marked #1, #2... The assets are this tree's. Rows per binary: the title,
# play (normal mode) at every size, and the still screens: the mode list,
# the settings and the paused game.
#
#   WINDOW_COST_SIZES   window sizes of the play rows (default "540x960",
#                       the first window; others through TOMBLEWUSK_RESIZE)
#   WINDOW_COST_ROUNDS  steady rounds (default 5)
#   WINDOW_COST_WARMUP  seconds before the first round (default 3)
#
# A normal game left alone ends some 30 s after it starts: the defaults keep
# the play rows in play (3 + 5 x 4 s).
#   WINDOW_COST_PEER    another program measured the same way on the same
#                       display, e.g. /usr/games/tuxtype (Debian's
#                       tuxtype), run as `tuxtype -w` and driven into play
#                       with xdotool (three Return presses from its menu)
#   WINDOW_COST_PEER_SHOT a file for a capture of the screen (xwd) at the end
#                       of the peer's rounds, to check that it was in play
#
# The environment is passed on, so SDL_RENDER_DRIVER,
# SDL_FRAMEBUFFER_ACCELERATION or TOMBLEWUSK_RENDERER can be set to compare
# renderers. Without Xvfb it is installed with apt-get when run as root
# (Debian's xvfb package); the X server's screen holds the largest window.
# With WINDOW_COST_DUMMY=1 SDL's dummy video driver is used instead (no
# display: the drawing is done but never shown, and there is no X server).
set -eu

seconds=${1:-4}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$root/build/src/platform/sdl/tomblewusk"
for binary in "$@"; do
    [ -x "$binary" ] || { echo "no binary at $binary (build first, or pass it)" >&2; exit 1; }
done
sizes=${WINDOW_COST_SIZES:-540x960}
rounds=${WINDOW_COST_ROUNDS:-5}
warmup=${WINDOW_COST_WARMUP:-3}

display_sizes=$sizes
. "$root/bench/display.sh"

ticks=$(getconf CLK_TCK)
from_start="$work/from_start.txt"
steady="$work/steady.txt"
: >"$from_start"
: >"$steady"

# cpu_ticks PID: utime + stime, fields 14 and 15 of /proc/PID/stat (the name
# in field 2 has no spaces here).
cpu_ticks() { cut -d' ' -f14,15 "/proc/$1/stat" | awk '{print $1 + $2}'; }

# measure NAME PID: warm-up, steady rounds, then the from-start figures of
# the live process (ended by the caller).
measure() {
    name=$1 pid=$2
    sleep "$warmup"
    rows=
    i=0
    while [ "$i" -lt "$rounds" ]; do
        [ -r "/proc/$pid/stat" ] || { echo "$name: ended early" >&2; return 1; }
        g0=$(cpu_ticks "$pid") x0=${xvfb_pid:+$(cpu_ticks "$xvfb_pid")}
        t0=$(cut -d' ' -f1 /proc/uptime)
        sleep "$seconds"
        g1=$(cpu_ticks "$pid") x1=${xvfb_pid:+$(cpu_ticks "$xvfb_pid")}
        t1=$(cut -d' ' -f1 /proc/uptime)
        rows="$rows$g0 $g1 ${x0:-0} ${x1:-0} $t0 $t1
"
        i=$((i + 1))
    done
    printf '%s' "$rows" | awk -v hz="$ticks" -v name="$name" '
        function median(a, n,   i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        { d = $6 - $5; n++; game[n] = 100 * ($2 - $1) / hz / d; x[n] = 100 * ($4 - $3) / hz / d; both[n] = game[n] + x[n] }
        END { printf "| %-22s | %6.2f %% | %6.2f %% | %6.2f %% |\n", name, median(game, n), median(x, n), median(both, n) }' \
        >>"$steady"
    stat=$(cat "/proc/$pid/stat")
    uptime=$(cut -d' ' -f1 /proc/uptime)
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
}

# run NAME BINARY RESIZE ARGS...: one measured run of the game.
run() {
    name=$1 binary=$2 resize=$3
    shift 3
    mkdir -p "$work/save_$name"
    TOMBLEWUSK_FRAME_REPORT=1 TOMBLEWUSK_RESIZE="$resize" "$binary" "$@" --assets "$root/assets" \
        --save-dir "$work/save_$name" --seed 5 >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    if ! measure "$name" "$pid"; then
        cat "$work/$name.err" >&2
        return 1
    fi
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
        printf "| %-22s | %7.1f %% | %7.1f MB | %6d (%5.1f/s) | %6d | %6s ms | %s |\n",
               name, 100 * cpu / alive, hwm / 1024, s[1], s[1] / alive, s[2], first, renderer
    }' >>"$from_start"
}

# peer PROGRAM: the same measure of another program: Debian's tuxtype in
# play (its window, then three Return presses from its menu).
peer() {
    program=$1
    name="$(basename "$program") in play"
    mkdir -p "$work/peer_home"
    HOME="$work/peer_home" "$program" -w >"$work/peer.out" 2>&1 &
    pid=$!
    if command -v xdotool >/dev/null 2>&1 && [ -n "$xvfb_pid" ]; then
        window=
        i=0
        while [ -z "$window" ] && [ $i -lt 100 ]; do
            sleep 0.1
            window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1 || true)
            i=$((i + 1))
        done
        # Each of its menus slides in for a while and drops a key pressed
        # before it is up: with a second between presses, a run often
        # stayed in a menu (one with Tux animated costs more than play).
        sleep 2
        [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
        for _ in 1 2 3; do
            xdotool key Return
            sleep 2
        done
    else
        name="$(basename "$program") (menu: no xdotool)"
    fi
    measure "$name" "$pid" || return 1
    if [ -n "${WINDOW_COST_PEER_SHOT:-}" ]; then xwd -root -silent >"$WINDOW_COST_PEER_SHOT"; fi
    kill -TERM "$pid"
    wait "$pid" || true
    echo "$stat" | awk -v up="$uptime" -v hz="$ticks" -v hwm="$hwm" -v name="$name" '{
        printf "| %-22s | %7.1f %% | %7.1f MB | - | - | - | - |\n", name, 100 * ($14 + $15) / hz / (up - $22 / hz), hwm / 1024
    }' >>"$from_start"
}

printf '20 down 100 1880\n21 up 100 1880\n' >"$work/pause.txt"
n=0
for binary in "$@"; do
    n=$((n + 1))
    tag=
    [ $# -gt 1 ] && tag=" #$n"
    run "title$tag" "$binary" "" --room rm_main
    for size in $sizes; do
        resize=
        [ "$size" = 540x960 ] || resize="1:$size"
        run "play $size$tag" "$binary" "$resize" --room rm_play --mode 0
    done
    run "mode list$tag" "$binary" "" --room rm_mode
    run "settings$tag" "$binary" "" --room rm_settings
    run "paused$tag" "$binary" "" --room rm_play --mode 0 --input "$work/pause.txt"
done
if [ -n "${WINDOW_COST_PEER:-}" ]; then peer "$WINDOW_COST_PEER"; fi

[ $# -gt 1 ] && for i in $(seq 1 $#); do eval "echo \"#$i: \${$i}\""; done
echo "from start: whole runs, $display_note ($xvfb_screen), first window 540x960"
echo "| run                    | CPU, one core | peak RSS | frames shown     | run    | first frame | renderer |"
echo "|---|---|---|---|---|---|---|"
cat "$from_start"
echo
echo "steady: after $warmup s, medians of $rounds rounds of $seconds s"
echo "| run                    | game     | X server | together |"
echo "|---|---|---|---|"
cat "$steady"
