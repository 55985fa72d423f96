#!/usr/bin/env bash
# Runs every command of the README's sh blocks, from the source folder, against this build:
# `build` stands for the build folder and `/tmp/` for a scratch folder. Commands that would
# install packages, rebuild or open a window are checked as far as a test can: the scripts
# exist, the targets and labels they name exist, and the game takes the options given to play.
# Usage: readme_commands.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
src="$1"
build="$(cd "$2" && pwd)"
work="$3"
rm -rf "$work"
mkdir -p "$work"
cd "$src"

# The commands: lines of ```sh blocks, a trailing backslash joining the next line.
mapfile -t commands < <(awk '
  /^```sh$/ { on = 1; next }
  /^```/ { on = 0; next }
  on && NF {
    if (sub(/\\$/, "")) { part = part $0; next }
    print part $0; part = ""
  }' README.md)
[ ${#commands[@]} -gt 0 ] || { echo "README.md: no sh commands found"; exit 1; }

failures=0
fail() {
  echo "FAILED: $1"
  [ -n "${2:-}" ] && sed 's/^/    /' "$2" | tail -20
  failures=$((failures + 1))
}
here() {
  local s="$1"
  s="${s//\/tmp\//$work/}"
  s="$(sed -E "s#(^| )build(/| |\$)#\\1$build\\2#g" <<<"$s")"
  echo "$s"
}

for i in "${!commands[@]}"; do
  cmd="${commands[$i]}"
  out="$work/out-$i.log"
  read -r -a words <<<"$(here "$cmd")"
  echo "README: $cmd"
  case "${words[0]}" in
    ./scripts/*)
      [ -x "${words[0]}" ] || { fail "$cmd: ${words[0]} is not an executable script"; continue; }
      ;;
  esac
  case "${words[0]}" in
    ./scripts/play)
      # No window here: the game must get as far as looking for a display.
      if env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$work/data" \
        "$build/host/tollmere" \
        "${words[@]:1}" >"$out" 2>&1 || ! grep -q "no display" "$out"; then
        fail "$cmd: the game did not take these options" "$out"
      fi
      ;;
    ./scripts/build)
      for t in "${words[@]:1}"; do
        cmake --build "$build" --target "$t" >"$out" 2>&1 || fail "$cmd: no target $t" "$out"
      done
      ;;
    ./scripts/test)
      for l in "${words[@]:1}"; do
        n="$(ctest --test-dir "$build" -N -L "^$l\$" 2>&1 | sed -n 's/^Total Tests: //p' || true)"
        [ "${n:-0}" -gt 0 ] || fail "$cmd: no tests labelled $l"
      done
      ;;
    # These install packages (and the cross build runs for minutes): only that they are there.
    ./scripts/setup | ./scripts/format | ./scripts/cross-test | ./scripts/apk) ;;
    ctest)
      n="$("${words[@]}" -N 2>&1 | sed -n 's/^Total Tests: //p' || true)"
      [ "${n:-0}" -gt 0 ] || fail "$cmd: selects no test"
      ;;
    cmake | "$build"/* | "$work"/*)
      "${words[@]}" >"$out" 2>&1 || fail "$cmd: exited $?" "$out"
      ;;
    *)
      fail "$cmd: this test does not know how to check it"
      ;;
  esac
done
if [ "$failures" -gt 0 ]; then
  echo "$failures README commands failed"
  exit 1
fi
echo "README: ${#commands[@]} commands ok"
