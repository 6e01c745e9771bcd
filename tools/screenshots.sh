#!/usr/bin/env bash
# Takes the README's screenshots of both programs: starts each on a virtual display, types a
# sample text, packs it with F4 and saves the window. In docs/screenshots:
#   rle.png                 rle after packing a text of runs and single letters
#   rle-link.png            rle with letters selected and their bytes lit in the hex view and
#                           the code line
#   huffman.png             huffman after packing a text by Huffman's method
#   huffman-link.png        huffman with the letters "bra" of abracadabra selected and their
#                           codes lit in the bit string
#   huffman-zoom-150.png    huffman's main window at 150 %, reached by Ctrl+plus twice
#   huffman-analysis.png    huffman's analysis of a file (this README)
#   huffman-tree.png        the code tree (F6), the path of a chosen symbol lit
#   huffman-compare.png     the comparison of the methods (F8)
#   huffman-steps.png       the merges step by step (F7), the third one chosen
#   huffman-workshop.png    the prefix-code workshop (F9) solving a task
#   huffman-bit-error.png   the one-bit error (F10): the first bit of р's code flipped in
#                           "карл у клары украл кораллы", the decoded text with its marks
# Every run has a configuration folder of its own, removed at the end: the zoom the programs
# remember neither changes the pictures nor is changed by them. The programs speak Russian
# whatever the desktop's language (--lang ru).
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

# The part that runs inside the virtual display, and the configuration folders of the runs.
inner=$(mktemp)
config_root=$(mktemp -d)
trap 'rm -f "$inner"; rm -rf "$config_root"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
program=$1
out=$2
shift 2
# The remaining arguments are the lines of the sample text; with out empty the main window's
# picture after packing is not taken.
# A Russian locale gives the ratio its decimal comma, as on a pupil's machine.
LC_NUMERIC=ru_RU.UTF-8 "$program" --lang ru &
pid=$!
# The program ends before the display does, which it would otherwise report as broken.
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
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
[ -z "$out" ] || import -window "$window" "$out"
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
# With LINK_OUT set: the keys LINK_KEYS pressed in the text just packed (a selection), and the
# window saved as LINK_OUT with the packed form of the selection lit.
if [ -n "${LINK_OUT:-}" ]; then
  # shellcheck disable=SC2086 # the keys are words of their own
  xdotool key --window "$window" $LINK_KEYS
  sleep 1
  import -window "$window" "$LINK_OUT"
fi
# With ZOOM_OUT set: Ctrl+plus twice (125 %, then 150 %), and the window saved as ZOOM_OUT once
# it has grown to one and a half times its width.
if [ -n "${ZOOM_OUT:-}" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  before=$WIDTH
  xdotool key --window "$window" ctrl+plus
  sleep 0.5
  xdotool key --window "$window" ctrl+plus
  for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ $((WIDTH * 2)) -lt $((before * 3 - 4)) ] || break
    sleep 0.1
  done
  if [ $((WIDTH * 2)) -lt $((before * 3 - 4)) ]; then
    echo "After Ctrl+plus twice the window is $WIDTH pixels wide, not 150 % of $before" >&2
    exit 1
  fi
  sleep 1
  import -window "$window" "$ZOOM_OUT"
fi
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
  # xclip stays to serve the clipboard until the display ends, and complains of that end.
  printf 'Н\t00\nЫ\t01\nА\t100\nО\t101\n' | xclip -selection clipboard 2>/dev/null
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
# With BITS_OUT set: the one-bit error (F10), the bit at BITS_CHAR (counted from 0 along the
# first line of the bit string, dots included) clicked to flip it, and the window saved as
# BITS_OUT. The window has no keys for a bit: its place is computed from the layout of the
# window at its designed size (the bit string's pane below two lines of hint and one of
# figures, its text 16 px of a fixed-pitch font whose characters are 9.6 px apart). The flipped
# bit is drawn in a dark red box: the picture is checked to have it under the click.
if [ -n "${BITS_OUT:-}" ]; then
  xdotool key --window "$window" F10
  bits=$(other_window)
  sleep 1.5
  click_x=$(( (166 + BITS_CHAR * 96 + 48) / 10 ))
  click_y=80
  xdotool mousemove --window "$bits" "$click_x" "$click_y" click 1
  sleep 1
  import -window "$bits" "$BITS_OUT"
  box=$(convert "$BITS_OUT" -fill white +opaque 'rgb(150,0,0)' -trim -format '%X %Y %w %h' info: 2>/dev/null || true)
  read -r box_x box_y box_w box_h <<<"${box:-0 0 0 0}"
  box_x=${box_x#+}
  box_y=${box_y#+}
  if [ "$box_w" -gt 20 ] || [ "$click_x" -lt "$box_x" ] || [ "$click_x" -ge $((box_x + box_w)) ] ||
     [ "$click_y" -lt "$box_y" ] || [ "$click_y" -ge $((box_y + box_h)) ]; then
    echo "The click at $click_x,$click_y did not flip the bit there (red box: ${box:-none}); see $BITS_OUT" >&2
    exit 1
  fi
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

# Runs the inner part on a virtual display of the size $1 (WIDTHxHEIGHT), with a configuration
# folder of its own.
shoot() {
  local screen=$1 config
  shift
  config=$(mktemp -d -p "$config_root")
  XDG_CONFIG_HOME=$config xvfb-run -a -s "-screen 0 ${screen}x24" bash "$inner" "$@"
}

# rle: runs of equal letters pack well; the single letters show literal blocks.
shoot 1024x700 "$build/rle/rle" "$out_dir/rle.png" \
  'ААААААББББББББВГДЕЕЕЕЕЕЕЁЖЖЖЖЖЖЖЖЗ' 'AAAAAAAAAABCDAAAAAAAAAA'
echo "Wrote $out_dir/rle.png"
# rle's link: a short text of literal blocks and runs, its last five letters selected (a part of
# a run, a whole run and a literal letter).
LINK_OUT="$out_dir/rle-link.png" LINK_KEYS="ctrl+End shift+Left shift+Left shift+Left shift+Left shift+Left" \
  shoot 1024x700 "$build/rle/rle" '' 'ABCAAAADDE'
echo "Wrote $out_dir/rle-link.png"
# huffman: the worked example and a Russian line, by Huffman's method; then the analysis of
# this README.
ANALYSE="$root/README.md" ANALYSE_OUT="$out_dir/huffman-analysis.png" \
  shoot 1024x700 "$build/huffman/huffman" "$out_dir/huffman.png" \
  'abracadabra' 'шла Саша по шоссе'
echo "Wrote $out_dir/huffman.png and $out_dir/huffman-analysis.png"
# huffman's link: "bra", the last three letters of the worked example, selected.
LINK_OUT="$out_dir/huffman-link.png" LINK_KEYS="ctrl+Home End shift+Left shift+Left shift+Left" \
  shoot 1024x700 "$build/huffman/huffman" '' 'abracadabra'
echo "Wrote $out_dir/huffman-link.png"
# huffman at 150 %: the screen holds the window at that step.
ZOOM_OUT="$out_dir/huffman-zoom-150.png" shoot 1280x800 "$build/huffman/huffman" '' 'abracadabra'
echo "Wrote $out_dir/huffman-zoom-150.png"
# The views on their own run.
VIEWS_OUT="$out_dir" shoot 1280x800 "$build/huffman/huffman" '' 'abracadabra' 'шла Саша по шоссе'
echo "Wrote $out_dir/huffman-tree.png, huffman-compare.png and huffman-steps.png"
# The workshop on its own run, after packing the worked example.
FANO_OUT="$out_dir/huffman-workshop.png" shoot 1280x800 "$build/huffman/huffman" '' 'abracadabra'
echo "Wrote $out_dir/huffman-workshop.png"
# The one-bit error: к=000 and а=011 lead the bits of the tongue-twister ("000.011.10..."), so
# the ninth character of the line is the first bit of р's code.
BITS_OUT="$out_dir/huffman-bit-error.png" BITS_CHAR=8 \
  shoot 1280x800 "$build/huffman/huffman" '' 'карл у клары украл кораллы'
echo "Wrote $out_dir/huffman-bit-error.png"
