#!/usr/bin/env bash
# What `cmake --install` puts in place, checked in a prefix of its own:
#
#   installazione.sh BUILD_DIR
#
# the executable, the desktop entry (valid for desktop-file-validate, with
# the name, the comment and the game categories) and the icon at 16x16 and
# 32x32 in the hicolor theme.
set -uo pipefail
build=${1:?usage: installazione.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "install FAILED: $*" >&2
  echo "--- the installed tree:" >&2
  (cd "$prefix" && find . -type f | sort) >&2
  exit 1
}
for tool in desktop-file-validate identify; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh --tests installs it)"
done
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

[ -x "$prefix/bin/scorrino" ] || fail "no executable bin/scorrino"
entry="$prefix/share/applications/scorrino.desktop"
[ -f "$entry" ] || fail "no desktop entry share/applications/scorrino.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry: $out"
[ -z "$out" ] || fail "desktop-file-validate warns: $out"
for line in 'Type=Application' 'Name=Scorrino' 'Comment=Gioco del Scorrino' 'Exec=scorrino' 'Icon=scorrino' \
            'Categories=Game;LogicGame;'; do
  grep -qx "$line" "$entry" || fail "the desktop entry lacks the line $line; it reads: $(tr '\n' ' ' <"$entry")"
done
for size in 16 32; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/scorrino.png"
  [ -f "$icon" ] || fail "no icon at ${size}x${size}"
  got=$(identify -format '%wx%h %m' "$icon" 2>&1) || fail "the ${size}x${size} icon is no picture: $got"
  [ "$got" = "${size}x${size} PNG" ] || fail "the ${size}x${size} icon is $got"
done
echo "install passed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
