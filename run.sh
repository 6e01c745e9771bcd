#!/usr/bin/env bash
# Installs what is missing, builds, and starts one of the programs:  ./run.sh rle  (or huffman)
# With more arguments they go to the program (its batch mode):       ./run.sh rle pack FILE
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
program=${1:-rle}
shift || true
case "$program" in
  rle|huffman) ;;
  *) echo "usage: ./run.sh rle|huffman [arguments]" >&2; exit 2 ;;
esac

"$root/tools/build.sh" "$root/build" >/dev/null
exe="$root/build/$program/$program"

if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No screen: start the window on a virtual one, so the program still comes up (for screenshots).
  "$root/tools/deps.sh" xvfb xauth
  echo "No display found: starting $program under xvfb-run (a virtual screen)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$exe"
fi
exec "$exe" "$@"
