#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, set up like a pupil's desktop: Xvfb
# (1280 × 800, 24 bits) on a free display number, the openbox window manager, and the keyboard
# layouts us and ru (Alt+Shift switches between them, us active at start).
# Usage: tools/with_display.sh COMMAND [ARGS...]
# The command runs with DISPLAY and XAUTHORITY set, and XDG_CONFIG_HOME in a folder of its own;
# the exit status is the command's. The
# display, the window manager and the cookie file are gone when the script ends, also when the
# command fails or the script is interrupted. ZQ_DISPLAYS=FIRST-LAST chooses the display
# numbers tried (default 80-99): the first one no X server holds is taken.
# Needs xvfb, xauth, openbox and x11-xkb-utils (tools/deps.sh installs them).
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: tools/with_display.sh COMMAND [ARGS...]" >&2
  exit 2
fi
range=${ZQ_DISPLAYS:-80-99}
first=${range%-*}
last=${range#*-}
# How long the server and the window manager may take to come up (seconds).
start_limit=20

work=$(mktemp -d "${TMPDIR:-/tmp}/zq-display.XXXXXX")
xvfb_pid=
wm_pid=
command_pid=
finish() {
  local pid
  for pid in "$command_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  for pid in "$command_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Whether an X server that is still running holds display $1 (a lock left by a killed server
# does not count: Xvfb removes such a lock itself).
display_taken() {
  local lock=/tmp/.X$1-lock pid
  [ -e "$lock" ] || return 1
  pid=$(tr -dc '0-9' <"$lock" 2>/dev/null || true)
  [ -n "$pid" ] && [ -d "/proc/$pid" ]
}

# Waits until the file $1 is not empty, while process $2 lives; fails after $start_limit s.
wait_for_file() {
  local file=$1 pid=$2 tries=$((start_limit * 20))
  while [ ! -s "$file" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

export XAUTHORITY=$work/Xauthority
# The programs remember their zoom in the user's configuration: here in a folder of this run,
# gone with it, so that a run never reads or changes the user's own.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
: >"$XAUTHORITY"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
display=
for ((number = first; number <= last; number++)); do
  display_taken "$number" && continue
  xauth -q add ":$number" . "$cookie"
  # -displayfd: the server writes its display number there once it accepts clients.
  : >"$work/ready"
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp -auth "$XAUTHORITY" -displayfd 3 \
    3>"$work/ready" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if wait_for_file "$work/ready" "$xvfb_pid"; then
    display=:$number
    break
  fi
  # Another server took the number meanwhile, or this one failed: try the next number.
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
if [ -z "$display" ]; then
  echo "with_display.sh: no virtual display could be started on :$first to :$last." >&2
  [ -s "$work/xvfb.log" ] && sed 's/^/  Xvfb: /' "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=$display

# openbox runs its --startup command once it manages the screen.
openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
wm_pid=$!
tries=$((start_limit * 20))
until [ -e "$work/wm-ready" ]; do
  tries=$((tries - 1))
  if ! kill -0 "$wm_pid" 2>/dev/null || [ "$tries" -le 0 ]; then
    echo "with_display.sh: the window manager did not start on $display." >&2
    sed 's/^/  openbox: /' "$work/openbox.log" >&2
    exit 1
  fi
  sleep 0.05
done
setxkbmap -layout us,ru -option -option grp:alt_shift_toggle

# The command runs in the background so that a signal to this script ends it too.
"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=
exit "$status"
