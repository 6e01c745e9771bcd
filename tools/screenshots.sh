#!/usr/bin/env bash
# Takes the README's screenshots of both programs: starts each on a virtual display, types a
# sample text, packs it with F4 and saves the window as docs/screenshots/rle.png and
# docs/screenshots/huffman.png, huffman's analysis of a file as
# docs/screenshots/huffman-analysis.png, and its code tree, comparison of the methods and steps
# as docs/screenshots/huffman-tree.png, huffman-compare.png and huffman-steps.png, and its
# prefix-code workshop solving a task as docs/screenshots/huffman-workshop.png.
# Usage: tools/screenshots.sh [BUILD_DIR]   (builds first when the program is missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

"$root/tools/deps.sh" xvfb xauth xdotool xclip imagemagick fonts-dejavu-core
if [ ! -x "$build/rle/rle" ] || [ ! -x "$build/huffman/huffman" ]; then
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
shift 2
# The remaining arguments are the lines of the sample text.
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
first=1
for line in "$@"; do
  [ "$first" -eq 1 ] || xdotool key --window "$window" Return
  first=0
  xdotool type --delay 40 --window "$window" "$line"
done
sleep 0.5
xdotool key --window "$window" F4
sleep 1
import -window "$window" "$out"
# With VIEWS_OUT set: a symbol chosen in the code list, the code tree (F6) with its path lit,
# the comparison of the methods (F8) and the steps (F7), saved in that folder.
# The window of the program that is not the main one, once it shows.
other_window() {
  local found
  for _ in $(seq 50); do
    found=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | grep -vxF -f <(printf '%s\n' "$@") | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
  return 1
}
if [ -n "${VIEWS_OUT:-}" ]; then
  # The third item of the code list (the list starts below its caption at the right).
  xdotool mousemove --window "$window" 540 135 click 1
  sleep 0.5
  xdotool key --window "$window" F6
  tree=$(other_window)
  sleep 1.5
  import -window "$tree" "$VIEWS_OUT/huffman-tree.png"
  xdotool windowfocus --sync "$window" || true
  xdotool key --window "$window" F8
  compare=$(other_window "$tree")
  sleep 1.5
  import -window "$compare" "$VIEWS_OUT/huffman-compare.png"
  # The merges step by step (F7), the third one chosen: the table takes the arrow keys.
  xdotool windowfocus --sync "$window" || true
  xdotool key --window "$window" F7
  steps=$(other_window "$tree" "$compare")
  sleep 1
  xdotool windowfocus --sync "$steps" || true
  xdotool key --window "$steps" Down Down Down
  sleep 1
  import -window "$steps" "$VIEWS_OUT/huffman-steps.png"
fi
# With FANO_OUT set: the prefix-code workshop (F9) with an exam task solved, saved as
# FANO_OUT. The table is pasted (Ctrl+V takes "letter<TAB>code" lines); the task chosen in its
# list, the message typed, the found codes written into the table, and Enter in the message
# field solves it. The workshop covers the main window, from the top left corner.
if [ -n "${FANO_OUT:-}" ]; then
  xdotool key --window "$window" F9
  fano=$(other_window)
  sleep 1
  xdotool windowfocus --sync "$fano" || true
  printf 'Н\t00\nЫ\t01\nА\t100\nО\t101\n' | xclip -selection clipboard
  # The table's first row, then the task list below the check (its place with four rows).
  xdotool mousemove --window "$fano" 100 60 click 1
  sleep 0.3
  xdotool key --window "$fano" ctrl+v
  sleep 0.5
  xdotool mousemove --window "$fano" 250 354 click 1
  sleep 0.5
  xdotool key Down Down Return
  sleep 0.3
  # From the task list: "Ещё буквы", then the message.
  xdotool key Tab Tab shift
  xdotool type --delay 40 'НОВЫЙГОД'
  xdotool key Tab space shift+Tab Return
  sleep 1
  import -window "$fano" "$FANO_OUT"
fi
# With ANALYSE set: the analysis of that file (F5, its name typed into the file dialog), the
# report over the window, saved as ANALYSE_OUT.
if [ -n "${ANALYSE:-}" ]; then
  xdotool key --window "$window" F5
  sleep 1.5
  xdotool type --delay 20 "$ANALYSE"
  xdotool key Return
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$ANALYSE_OUT"
fi
INNER

# rle: runs of equal letters pack well; the single letters show literal blocks.
xvfb-run -a -s "-screen 0 1024x700x24" bash "$inner" "$build/rle/rle" "$out_dir/rle.png" \
  'ААААААББББББББВГДЕЕЕЕЕЕЕЁЖЖЖЖЖЖЖЖЗ' 'AAAAAAAAAABCDAAAAAAAAAA'
echo "Wrote $out_dir/rle.png"
# huffman: the worked example and a Russian line, by Huffman's method.
# huffman: the worked example and a Russian line, by Huffman's method; then the analysis of
# this README.
ANALYSE="$root/README.md" ANALYSE_OUT="$out_dir/huffman-analysis.png" \
  xvfb-run -a -s "-screen 0 1024x700x24" bash "$inner" "$build/huffman/huffman" "$out_dir/huffman.png" \
  'abracadabra' 'шла Саша по шоссе'
echo "Wrote $out_dir/huffman.png and $out_dir/huffman-analysis.png"
# The views on their own run: the main window's picture of it is not kept.
views_main=$(mktemp --suffix=.png)
VIEWS_OUT="$out_dir" xvfb-run -a -s "-screen 0 1280x800x24" bash "$inner" "$build/huffman/huffman" "$views_main" \
  'abracadabra' 'шла Саша по шоссе'
rm -f "$views_main"
echo "Wrote $out_dir/huffman-tree.png, huffman-compare.png and huffman-steps.png"
# The workshop on its own run, after packing the worked example.
fano_main=$(mktemp --suffix=.png)
FANO_OUT="$out_dir/huffman-workshop.png" xvfb-run -a -s "-screen 0 1280x800x24" bash "$inner" "$build/huffman/huffman" "$fano_main" \
  'abracadabra'
rm -f "$fano_main"
echo "Wrote $out_dir/huffman-workshop.png"
