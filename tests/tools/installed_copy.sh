#!/usr/bin/env bash
# An installed game, moved away from where it was installed, still finds its own asset pack and
# nothing of the build tree: it plays a strict-asset run, and stops once its pack is taken away.
# Usage: installed_copy.sh BUILD_DIR WORK_DIR [OBJCOPY]
set -euo pipefail
build="$1"
work="$2"
objcopy="${3:-objcopy}"
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved"
game="$work/moved/bin/tollmere"
pack="$work/moved/share/tollmere/assets"
[ -x "$game" ] || { echo "no game installed at $game"; exit 1; }
[ -d "$pack" ] || { echo "no asset pack installed at $pack"; exit 1; }
# Debug information may name the build tree, and so may the names of sources generated there
# that the sanitizers keep for their reports; nothing else in the program may.
"$objcopy" --strip-debug "$game" "$work/stripped"
if strings "$work/stripped" | grep -F "$(cd "$build" && pwd)" | grep -qvE '\.(cpp|h)$'; then
  echo "the installed game has the build tree's path compiled in:"
  strings "$work/stripped" | grep -F "$(cd "$build" && pwd)" | grep -vE '\.(cpp|h)$' | head -5
  exit 1
fi

printf 'wait 1\nexpect-scene EscapeTitleScene\n' >"$work/title.txt"
# Nothing listens on the discard port, so no request leaves the machine.
printf 'server = http://127.0.0.1:9\n' >"$work/local.conf"
run() {
  (cd "$work" && "$game" --headless --strict-assets --script title.txt --config local.conf \
    --save "$work/save-$1.db")
}
if ! run first 2>"$work/first.log"; then
  echo "the moved copy did not run:"
  cat "$work/first.log"
  exit 1
fi
rm -rf "$pack"
if run second 2>"$work/second.log"; then
  echo "the moved copy ran without its pack: it found assets elsewhere"
  exit 1
fi
if ! grep -qF "$pack" "$work/second.log"; then
  echo "the missing pack was not named:"
  cat "$work/second.log"
  exit 1
fi
echo "installed copy: ok"
