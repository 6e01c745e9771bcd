#!/usr/bin/env bash
# One case of the programs used as a pupil uses them: the real executable on the X display
# of DISPLAY (tools/with_display.sh gives one with openbox and the layouts us and ru), in a
# Russian locale, driven by real key and mouse events (xdotool's XTEST input, physical key
# codes where the layout matters), and checked by what a control copies to the clipboard.
# Usage: window_case.sh CASE HUFFMAN_EXECUTABLE RLE_EXECUTABLE
# Every wait is bounded; the program is ended whatever happens. The exit status is 0 when the
# clipboard holds the expected text.
set -euo pipefail

case_name=$1
huffman=$2
rle=$3

# X key codes of the physical keys (pc105), whatever layout is active.
readonly KEY_A=38 KEY_B=56 KEY_C=54 KEY_D=40 KEY_R=27

program_pid=
finish() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "FAILED ($case_name): $*" >&2
  if [ -n "${ZQ_E2E_SHOTS:-}" ] && command -v import >/dev/null 2>&1; then
    mkdir -p "$ZQ_E2E_SHOTS"
    import -window root "$ZQ_E2E_SHOTS/$case_name.png" 2>/dev/null &&
      echo "The screen at the failure: $ZQ_E2E_SHOTS/$case_name.png" >&2
  fi
  exit 1
}

# Runs xdotool with a bound on its time: a --sync wait that is never satisfied ends.
xdo() {
  timeout 20 xdotool "$@"
}

# The visible windows of the program, one id a line (none: empty).
program_windows() {
  xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true
}

# Waits until the program shows exactly $1 visible windows (a popup list counts).
wait_window_count() {
  local want=$1 tries=200
  until [ "$(program_windows | grep -c .)" -eq "$want" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the program did not come to $want visible window(s)"
    sleep 0.05
  done
}

# Starts the program as a Russian pupil would and activates its main window ($window).
start() {
  # A missing locale would fall back to C without a word.
  [ "$(LC_ALL=ru_RU.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ] ||
    fail "the locale ru_RU.UTF-8 is missing (LOCPATH=${LOCPATH:-not set})"
  QT_QPA_PLATFORM=xcb LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE= "$1" &
  program_pid=$!
  window=$(xdo search --sync --onlyvisible --pid "$program_pid" | head -n 1) ||
    fail "no window of $1 appeared"
  xdo windowactivate --sync "$window" || fail "the window could not be activated"
  # The first key after start can be lost while xdotool changes the key map: a harmless
  # Shift goes first.
  xdo key shift
}

# The inner size of the main window, as WIDTHxHEIGHT.
window_size() {
  xdo getwindowgeometry "$window" | sed -n 's/^ *Geometry: *//p'
}

# Closes the main window as the user does (Alt+F4, which the window manager turns into a close
# request) and waits until the program has ended.
quit_program() {
  xdo windowactivate --sync "$window" || fail "the window could not be activated"
  xdo key alt+F4
  local tries=200
  while kill -0 "$program_pid" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the program did not end on Alt+F4"
    sleep 0.05
  done
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

# Clicks at x,y of the main window's inner area (the place of a control at its designed size).
click_at() {
  xdo mousemove --sync --window "$window" "$1" "$2" click 1
}

# Makes the Russian layout the active one: $1 "ru,us" keeps the US layout second, as on most
# Russian desktops (Qt then still finds the Latin letter of a key with Ctrl); "ru" leaves no
# Latin letter at all. (Switching by Alt+Shift is not possible here: key events that xdotool
# fakes through XTEST change the group of their own device only, not the one that Qt reads.)
russian_layout() {
  setxkbmap -layout "$1" -option
}

# Selects all of the focused control and copies it, by the physical A and C keys with Ctrl.
copy_all() {
  xdo key ctrl+$KEY_A ctrl+$KEY_C
}

# Waits until the clipboard holds $1 (trailing line breaks aside) and fails with what it holds.
expect_clipboard() {
  local want=$1 got= tries=100
  while :; do
    got=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
    [ "$got" = "$want" ] && break
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the clipboard holds '$got' instead of '$want'"
    sleep 0.05
  done
  echo "ok ($case_name): $want"
}

# Where controls sit in the windows at their designed inner sizes (huffman 615 × 473, rle
# 743 × 492): the middle of huffman's bit string and method box, and of rle's code line.
readonly HUFFMAN_BITS_X=230 HUFFMAN_BITS_Y=313
readonly HUFFMAN_METHOD_X=172 HUFFMAN_METHOD_Y=15
readonly HUFFMAN_TEXT_X=230 HUFFMAN_TEXT_Y=150
readonly RLE_CODES_X=563 RLE_CODES_Y=380

case "$case_name" in
  huffman_by_huffman)
    # The text has the focus at start.
    start "$huffman"
    xdo type --delay 20 abracadabra
    xdo key F4
    click_at $HUFFMAN_BITS_X $HUFFMAN_BITS_Y
    copy_all
    expect_clipboard 1.01.000.1.0010.1.0011.1.01.000.1
    ;;
  huffman_by_lzw)
    start "$huffman"
    xdo type --delay 20 ABRACADABRA
    # The method box opens its list on a click; End and Return choose its last item, LZW,
    # which packs the text again. The text gets the focus back before F4.
    click_at $HUFFMAN_METHOD_X $HUFFMAN_METHOD_Y
    wait_window_count 2
    xdo key End Return
    wait_window_count 1
    click_at $HUFFMAN_TEXT_X $HUFFMAN_TEXT_Y
    xdo key F4
    click_at $HUFFMAN_BITS_X $HUFFMAN_BITS_Y
    copy_all
    expect_clipboard 0000.0001.0010.0000.0011.0000.0100.0101.0111
    ;;
  huffman_russian_layout)
    # The keys of abracadabra under the Russian layout type фикфсфвфикф: the same counts
    # in another byte order, so в (0xE2) takes the code of c and с (0xF1) that of d.
    start "$huffman"
    russian_layout ru,us
    xdo key $KEY_A $KEY_B $KEY_R $KEY_A $KEY_C $KEY_A $KEY_D $KEY_A $KEY_B $KEY_R $KEY_A
    xdo key F4
    click_at $HUFFMAN_BITS_X $HUFFMAN_BITS_Y
    copy_all
    expect_clipboard 1.01.000.1.0011.1.0010.1.01.000.1
    ;;
  rle_pack)
    start "$rle"
    xdo type --delay 20 AAAAB
    xdo key F4
    click_at $RLE_CODES_X $RLE_CODES_Y
    copy_all
    expect_clipboard "84 41 01 42"
    ;;
  rle_russian_layout)
    # The keys A A A A B under the Russian layout alone type ффффи: ф is 0xF4, и 0xE8.
    start "$rle"
    russian_layout ru
    xdo key $KEY_A $KEY_A $KEY_A $KEY_A $KEY_B
    xdo key F4
    click_at $RLE_CODES_X $RLE_CODES_Y
    copy_all
    expect_clipboard "84 F4 01 E8"
    ;;
  huffman_zoom_remembered)
    # Ctrl+plus twice under the Russian layout (the = key with Shift): 150 %, remembered in the
    # configuration folder of this run (tools/with_display.sh), and there again after a restart.
    # The window tells the step by its inner size: 615 x 473 as designed, 923 x 710 at 150 %
    # (1.5 times that, rounded), the same whether reached by the keys or started with.
    settings=${XDG_CONFIG_HOME:?}/huffman/huffman.conf
    [ ! -e "$settings" ] || fail "$settings exists before the first start"
    at_150() {
      size=$(window_size)
      [ "$size" = 923x710 ]
    }
    start "$huffman"
    [ "$(window_size)" = 615x473 ] || fail "the window starts at $(window_size), not at its designed 615x473"
    russian_layout ru,us
    # The first key after a change of the key map can be lost: a harmless Shift goes first.
    xdo key shift
    xdo key ctrl+shift+21 ctrl+shift+21
    tries=100
    until at_150; do
      tries=$((tries - 1))
      [ "$tries" -gt 0 ] || fail "after Ctrl+plus twice the window is $size, not at 150 % of 615x473"
      sleep 0.05
    done
    quit_program
    grep -qx 'percent=150' "$settings" || fail "$settings does not hold the step 150: $(cat "$settings")"
    start "$huffman"
    at_150 || fail "after a restart the window is $size, not at 150 % of 615x473"
    echo "ok ($case_name): 150 % remembered, the window $size"
    ;;
  *)
    echo "unknown case: $case_name" >&2
    exit 2
    ;;
esac
