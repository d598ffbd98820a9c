#!/bin/sh
# Whether the window shows what the canvas draws, under one Xvfb: the game
# plays FRAMES frames in a window of each size (only the areas that changed
# are drawn and shown, frame after frame), then holds its last frame
# (TOMBLEWUSK_HOLD_LAST_FRAME=1). The X server's screen is captured, the
# window is unmapped and mapped again, which has the game draw and show that
# same frame whole, and the screen is captured again. The two captures must
# be the same, pixel for pixel.
#
#   bench/window_capture.sh [FRAMES] [BINARY]
#
# FRAMES defaults to 600 (10 s of play), BINARY to
# build/src/platform/sdl/tomblewusk; the assets are this tree's.
#
#   WINDOW_CAPTURE_SIZES  window sizes (default "540x960 1080x1920")
#   WINDOW_CAPTURE_ROOMS  rooms, each played at every size (default
#                         "rm_play rm_main"); rm_play in normal mode
#
# Needs Xvfb, xdotool, xwd and python3 (Debian's xvfb, xdotool, x11-apps
# and python3).
# Exits 1 when a pair of captures differs.
set -eu

frames=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${2:-$root/build/src/platform/sdl/tomblewusk}
[ -x "$binary" ] || { echo "no binary at $binary (build first, or pass it)" >&2; exit 1; }
sizes=${WINDOW_CAPTURE_SIZES:-540x960 1080x1920}
rooms=${WINDOW_CAPTURE_ROOMS:-rm_play rm_main}
for tool in xdotool xwd; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (Debian's xdotool, x11-apps)" >&2; exit 1; }
done

display_sizes=$sizes
. "$root/bench/display.sh"
[ -n "$xvfb_pid" ] || { echo "needs an X server (not WINDOW_COST_DUMMY=1)" >&2; exit 1; }

# wait_for FILE TEXT: until FILE holds TEXT (30 s more than the frames take).
wait_for() {
    i=0
    until grep -q "$2" "$1" 2>/dev/null; do
        i=$((i + 1))
        [ $i -lt $(((frames / 60 + 30) * 20)) ] || return 1
        sleep 0.05
    done
}

# same_pixels A B: whether two xwd captures of the screen hold the same
# pixels (their headers may differ: the colour map's flags do); otherwise
# prints how many differ, and where.
same_pixels() {
    python3 - "$1" "$2" <<'PY'
import struct, sys

def pixels(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, width, height, line = header[0], header[4], header[5], header[12]
    if line < 4 * width:
        sys.exit(f"{path}: not 4 bytes a pixel")
    start = size + header[19] * 12  # after the header and the colour map
    return width, height, line, data[start:start + height * line]

w, h, line, a = pixels(sys.argv[1])
_, _, _, b = pixels(sys.argv[2])
count, box = 0, [w, h, -1, -1]
for y in range(h):
    ra, rb = a[y * line:y * line + 4 * w], b[y * line:y * line + 4 * w]
    if ra == rb:
        continue
    for x in range(w):
        # The colour's three bytes; the fourth is padding at depth 24.
        if ra[4 * x:4 * x + 3] != rb[4 * x:4 * x + 3]:
            count += 1
            box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
if count:
    print(f"{count} pixels differ, within ({box[0]}, {box[1]}) to ({box[2]}, {box[3]})")
    sys.exit(1)
PY
}

failed=0
echo "| room | window | frames | drawn in changes, then drawn whole |"
echo "|---|---|---|---|"
for room in $rooms; do
    for size in $sizes; do
        name="${room}_$size"
        resize=
        [ "$size" = 540x960 ] || resize="1:$size"
        mode=
        [ "$room" = rm_play ] && mode="--mode 0"
        mkdir -p "$work/save_$name"
        # shellcheck disable=SC2086 # $mode is two words or none
        TOMBLEWUSK_HOLD_LAST_FRAME=1 TOMBLEWUSK_RESIZE="$resize" "$binary" --room "$room" $mode \
            --frames "$frames" --seed 5 --assets "$root/assets" --save-dir "$work/save_$name" \
            >"$work/$name.out" 2>"$work/$name.err" &
        pid=$!
        if ! wait_for "$work/$name.err" "^holding frame"; then
            echo "$name: the game did not hold its last frame" >&2
            cat "$work/$name.err" >&2
            kill -TERM "$pid" 2>/dev/null || true
            exit 1
        fi
        window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
        sleep 0.3
        xwd -root -silent >"$work/changes.xwd"
        xdotool windowunmap --sync "$window"
        xdotool windowmap --sync "$window"
        sleep 0.5
        xwd -root -silent >"$work/whole.xwd"
        kill -TERM "$pid"
        wait "$pid" || true
        held=$(sed -n 's/^holding frame \([0-9]*\)$/\1/p' "$work/$name.err")
        if differing=$(same_pixels "$work/changes.xwd" "$work/whole.xwd"); then
            verdict="the same"
        else
            verdict="**$differing**"
            failed=1
            cp "$work/changes.xwd" "/tmp/window_capture_${name}_changes.xwd"
            cp "$work/whole.xwd" "/tmp/window_capture_${name}_whole.xwd"
        fi
        echo "| $room | $size | $held | $verdict |"
    done
done
[ "$failed" = 0 ] || echo "the differing captures are in /tmp/window_capture_*.xwd" >&2
exit "$failed"
