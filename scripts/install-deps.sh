#!/usr/bin/env bash
# Installs the Debian packages one command needs, only those missing; sudo is
# used only when not root.
#   scripts/install-deps.sh run     building and running the program
#   scripts/install-deps.sh test    the above, the test libraries, the fuzz and format tools
#   scripts/install-deps.sh bench   the above for building, and the benchmark library
set -euo pipefail

# xdg-utils: the help menu opens the documentation folder and the README
# through xdg-open.
run=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libzip-dev libftdi1-dev libusb-1.0-0-dev libudev-dev libcurl4-openssl-dev
  fonts-dejavu-core qt6-translations-l10n xdg-utils
)
# 7zip: archives are checked against 7-Zip; dbus and python3-dbusmock: a
# mocked BlueZ; xvfb, xauth, xdotool, x11-xkb-utils and xclip: the program on a
# real X server, with a keyboard layout of the test's choice, and its clipboard;
# clang: the fuzz targets; ccache: rebuilds of a clone; python3-aiosmtpd and
# openssl: a mail server with STARTTLS on loopback for the support report;
# desktop-file-utils: the installed desktop entry is checked.
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  7zip dbus python3-dbusmock xvfb xauth xdotool x11-xkb-utils xclip python3-aiosmtpd openssl
  clang-14 libclang-rt-14-dev clang-format-14 ccache desktop-file-utils
)
bench=(libbenchmark-dev 7zip)

case "${1:-}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  bench) packages=("${run[@]}" "${bench[@]}") ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
