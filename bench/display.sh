# Sourced by the window benchmarks: a scratch folder ($work, removed at exit)
# and a display for the binary: a fresh Xvfb on a free number (installed with
# apt-get when missing and run as root), or SDL's dummy video driver with
# WINDOW_COST_DUMMY=1. Sets $display_note and $xvfb_pid (empty without an X
# server); $xvfb_screen, when set, is the X server's screen (WxHxDEPTH).
# Sound goes to SDL's dummy driver.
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
    n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    i=0
    while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER 2>/dev/null || true
    display_note="Xvfb :$n"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
