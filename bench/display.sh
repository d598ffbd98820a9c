# Sourced by the window benchmarks: a scratch folder ($work, removed at exit)
# and a display for the binary: a fresh Xvfb on a free number (installed with
# apt-get when missing and run as root), or SDL's dummy video driver with
# WINDOW_COST_DUMMY=1. Sets $display_note and $xvfb_pid (empty without an X
# server); the X server's screen is at least 1280x1024 and holds every
# window size of $display_sizes (WxH ...), and is set in $xvfb_screen. Sound
# goes to SDL's dummy driver.
screen_w=1280 screen_h=1024
for size in ${display_sizes:-}; do
    w=${size%x*} h=${size#*x}
    [ "$w" -gt "$screen_w" ] && screen_w=$w
    [ "$h" -gt "$screen_h" ] && screen_h=$h
done
xvfb_screen="${screen_w}x${screen_h}x24"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# Stopped: the script ends too (through the cleanup), not just its command.
trap 'exit 1' INT TERM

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
    n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "$xvfb_screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    i=0
    while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER 2>/dev/null || true
    display_note="Xvfb :$n"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
