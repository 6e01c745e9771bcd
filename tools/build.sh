#!/usr/bin/env bash
# Installs the build's packages, configures BUILD_DIR and builds it incrementally.
# Usage: tools/build.sh [BUILD_DIR [extra cmake -D options...]]
# The folder is configured when it has no cache yet, and again whenever an option asked for
# here differs from the value in its cache (say -DZQ_SANITIZE=ON on a folder built without).
# -DZQ_WITH_QT=OFF builds the codec cores only and installs no Qt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
options=("$@")

# The value asked for an option (the last -DNAME=... or -DNAME:TYPE=... wins), else $2.
asked() {
  local name=$1 value=$2 option
  for option in "${options[@]}"; do
    case "$option" in
      -D"$name"=*) value=${option#*=} ;;
      -D"$name":*=*) value=${option#*=} ;;
    esac
  done
  printf '%s\n' "$value"
}
is_off() {
  case "${1^^}" in OFF|0|NO|FALSE|N|IGNORE|NOTFOUND|*-NOTFOUND) return 0 ;; *) return 1 ;; esac
}

[ -n "$(asked CMAKE_BUILD_TYPE '')" ] || options=(-DCMAKE_BUILD_TYPE=Release "${options[@]}")

packages=(cmake make g++ pkg-config)
is_off "$(asked ZQ_WITH_QT ON)" ||
  packages+=(qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools libgl-dev fonts-dejavu-core)
# The tests run under real locales, which the build makes from Debian's locale sources.
is_off "$(asked ZQ_BUILD_TESTS ON)" || packages+=(libgtest-dev libgmock-dev locales)
# The installation check validates the menu entries and AppStream files and renders the
# manual pages.
is_off "$(asked ZQ_WITH_QT ON)" || is_off "$(asked ZQ_BUILD_TESTS ON)" ||
  packages+=(desktop-file-utils appstream man-db)
# The window tests run a second time on a virtual X display with a window manager and the
# Russian keyboard layout (tools/with_display.sh), and the programs are driven there by real
# key events and read back through the clipboard.
is_off "$(asked ZQ_WITH_QT ON)" || is_off "$(asked ZQ_BUILD_TESTS ON)" ||
  packages+=(xvfb xauth openbox x11-xkb-utils xdotool xclip)
is_off "$(asked ZQ_BUILD_BENCH ON)" || packages+=(libbenchmark-dev)
"$root/tools/deps.sh" "${packages[@]}"

# Configure when there is no cache, or when an option asked for is not what the cache holds.
configure=0
cache=$build/CMakeCache.txt
if [ ! -f "$cache" ]; then
  configure=1
else
  for option in "${options[@]}"; do
    case "$option" in
      -D*=*)
        name=${option#-D}
        name=${name%%=*}
        name=${name%%:*}
        cached=$(sed -n "s/^${name}:[A-Z]*=//p" "$cache" | head -n 1)
        if [ "$cached" != "${option#*=}" ]; then
          configure=1
        fi
        ;;
      *) configure=1 ;;  # anything but -D: hand it to cmake every time
    esac
  done
fi
if [ "$configure" -eq 1 ]; then
  echo "Configuring $build" >&2
  cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
