#!/usr/bin/env bash
# Takes the README's screenshot of rle: starts the program on a virtual display, types a
# sample text, packs it with F4 and saves the window as docs/screenshots/rle.png.
# Usage: tools/screenshots.sh [BUILD_DIR]   (builds first when the program is missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

"$root/tools/deps.sh" xvfb xauth xdotool imagemagick fonts-dejavu-core
if [ ! -x "$build/rle/rle" ]; then
  "$root/tools/build.sh" "$build"
fi

out_dir="$root/docs/screenshots"
mkdir -p "$out_dir"

# The part that runs inside the virtual display.
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
program=$1
out=$2
# A Russian locale gives the ratio its decimal comma, as on a pupil's machine.
LC_NUMERIC=ru_RU.UTF-8 "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
sleep 1
xdotool windowfocus --sync "$window"
# The first key after start can be lost while xdotool remaps a key for Cyrillic letters: a
# harmless Shift goes first.
xdotool key --window "$window" shift
# Runs of equal letters pack well; the single letters show literal blocks.
xdotool type --delay 40 --window "$window" 'ААААААББББББББВГДЕЕЕЕЕЕЕЁЖЖЖЖЖЖЖЖЗ'
xdotool key --window "$window" Return
xdotool type --delay 40 --window "$window" 'AAAAAAAAAABCDAAAAAAAAAA'
sleep 0.5
xdotool key --window "$window" F4
sleep 1
import -window "$window" "$out"
INNER

xvfb-run -a -s "-screen 0 1024x700x24" bash "$inner" "$build/rle/rle" "$out_dir/rle.png"
echo "Wrote $out_dir/rle.png"
