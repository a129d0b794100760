#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
#   scripts/install-deps.sh            installs what is missing (through sudo when not root)
#   scripts/install-deps.sh --missing  only prints the missing packages, one a line
# apt-get's progress goes to stdout as its status lines ("pmstatus:PACKAGE:PERCENT:WHAT"), so
# that a caller that keeps the output in a log can show a figure (scripts/steps.sh).
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libdeflate-dev libcairo2-dev libmp3lame-dev fonts-dejavu-core
  openjdk-17-jdk-headless python3 xvfb xauth openbox util-linux gnuplot-nox libgl1-mesa-dri love
  clang libclang-rt-dev clang-format
  libegl-mesa0 libegl-dev libgles-dev libgl1-mesa-dri
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${1:-}" = --missing ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq -o APT::Status-Fd=1 "${missing[@]}"
