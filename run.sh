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

exe="$root/build/$program/$program"
# The build's progress is not shown, its errors are; the first run takes minutes, so say so.
if [ -x "$exe" ]; then
  echo "Bringing $program up to date (build/)..." >&2
else
  echo "First run: installing what is missing and building both programs in build/ (several minutes)..." >&2
fi
if ! "$root/tools/build.sh" "$root/build" >/dev/null; then
  echo "The build failed; the messages above say why." >&2
  exit 1
fi

# The window starts without arguments, or with nothing but a choice of language.
window=1
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --lang) i=$((i + 1)) ;;
    --lang=*) ;;
    *) window=0 ;;
  esac
done
if [ "$window" -eq 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No screen: start the window on a virtual one, so the program still comes up (for screenshots).
  "$root/tools/deps.sh" xvfb xauth
  echo "No display found: starting $program under xvfb-run (a virtual screen)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$exe" "$@"
fi
exec "$exe" "$@"
