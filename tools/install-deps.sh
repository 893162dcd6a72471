#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test; only what is missing.
# Uses sudo when not run as root. Extra package names may be given as arguments.
set -euo pipefail
packages=(
  cmake g++ make pkg-config git
  nlohmann-json3-dev libbullet-dev libsdl2-dev libepoxy-dev libopenal-dev libfreetype-dev libpng-dev
  libsqlite3-dev libcurl4-openssl-dev
  libzstd-dev
  libcpp-httplib-dev libpq-dev libssl-dev postgresql postgresql-common python3
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri xvfb xauth fonts-dejavu-core libxtst6
  clang-tidy-14 clang-format-14
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
