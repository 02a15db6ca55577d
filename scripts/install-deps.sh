#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Only what is missing is installed; sudo is used only when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-serialport-dev qt6-connectivity-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libzip-dev zipcmp zipmerge ziptool zip 7zip
  libftdi1-dev libusb-1.0-0-dev libudev-dev libcurl4-openssl-dev
  socat python3-aiosmtpd python3-dbusmock dbus
  xvfb xauth x11-apps xdotool imagemagick fonts-dejavu-core
  clang-14 libclang-rt-14-dev lld openssl
)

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
