#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: prints nothing and exits quickly when all are present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config make git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libegl1 libegl-mesa0 libgl1-mesa-dri libglm-dev
  nlohmann-json3-dev libbullet-dev librecast-dev libimgui-dev libstb-dev
  libsqlite3-dev libphysfs-dev libcurl4-openssl-dev ca-certificates
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  fonts-dejavu-core fonts-wqy-microhei
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
