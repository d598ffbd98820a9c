# Sourced by scripts/play and scripts/test: makes sure the Debian packages the
# build needs are installed. As root it installs what is missing; otherwise it
# prints the exact apt-get line and stops.
# The game (scripts/play); its front end decodes the sprites with libpng.
GAME_PACKAGES=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev)
# The tests, benchmarks and fuzzers besides (scripts/test).
GAME_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)

game_ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null || {
            echo "error: apt-get install ${missing[*]} failed" >&2
            exit 1
        }
    else
        echo "error: missing packages; run: sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}
