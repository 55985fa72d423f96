#!/usr/bin/env bash
# Runs first_frame_bench on a display of its own (Xvfb, 1920 x 1080): without a window manager,
# then under each window manager named (e.g. openbox, fluxbox), each started fresh.
# Needs Debian's xvfb and x11-utils, and the window managers named.
# Usage: bench/first_frame.sh [BUILD_DIR] [WM...]   (extra options for the benchmark: BENCH_ARGS)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
bench="$build/bench/first_frame_bench"
[ -x "$bench" ] || { echo "no $bench: build the target first_frame_bench" >&2; exit 2; }
for tool in Xvfb xprop; do
  command -v "$tool" >/dev/null || { echo "first_frame.sh: needs $tool (xvfb, x11-utils)" >&2; exit 2; }
done

pids=()
# Some window managers (fluxbox) hold SIGTERM back: they get two seconds, then SIGKILL.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  for p in "${pids[@]}"; do stop "$p"; done
}
trap cleanup EXIT

# The server picks a free display number and writes it to the descriptor given.
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
pids+=($!)
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"

run() {
  echo "== $1"
  # shellcheck disable=SC2086
  "$bench" ${BENCH_ARGS:-}
}

run "no window manager"
for wm in "$@"; do
  command -v "$wm" >/dev/null || { echo "first_frame.sh: no $wm installed" >&2; exit 2; }
  "$wm" >/dev/null 2>&1 &
  wm_pid=$!
  pids+=("$wm_pid")
  # Ready once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  run "$wm"
  stop "$wm_pid"
  xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
done
