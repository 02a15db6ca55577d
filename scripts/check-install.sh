#!/usr/bin/env bash
# Installs a build into a staging root as the README's "Installing" does
# (prefix /usr/local) and checks what lands there: the layout the README
# names, a desktop entry the desktop accepts, a manifest that lists every
# installed file, and that removing what it lists (the README's uninstall
# line) leaves nothing behind.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/usr/local
root="$stage$prefix"
fail() {
  echo "install: $*" >&2
  exit 1
}

DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null

program=lib/pelm-vusk/pelm-vusk
[ -f "$root/$program" ] && [ -x "$root/$program" ] || fail "no program $program"
for f in lib/pelm-vusk/README.md lib/pelm-vusk/Docs/README.md share/applications/pelm-vusk.desktop; do
  [ -f "$root/$f" ] || fail "no $f"
done
for size in 16 24 32 48 64 128 256; do
  [ -f "$root/share/icons/hicolor/${size}x${size}/apps/pelm-vusk.png" ] || fail "no icon of ${size}x${size}"
done
[ -L "$root/bin/pelm-vusk" ] || fail "bin/pelm-vusk is no link"
[ "$(realpath "$root/bin/pelm-vusk")" = "$(realpath "$root/$program")" ] ||
  fail "bin/pelm-vusk leads to $(readlink "$root/bin/pelm-vusk")"

desktop-file-validate "$root/share/applications/pelm-vusk.desktop" || fail "the desktop entry is refused"

manifest="$build/install_manifest.txt"
installed=$(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort)
listed=$(sort "$manifest")
[ "$installed" = "$listed" ] || fail "the manifest differs from what was installed:
$(diff <(echo "$listed") <(echo "$installed") || true)"

# The README's uninstall line, in the staging root.
sed "s|^|$stage|" "$manifest" | xargs -d '\n' rm -f --
left=$(cd "$stage" && find . \( -type f -o -type l \))
[ -z "$left" ] || fail "left after removing what the manifest lists: $left"
echo "install: layout, desktop entry and manifest checked"
