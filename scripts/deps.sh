#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (only when one is missing).
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
      libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libzip-dev libssl-dev libstb-dev
      libfreetype-dev fonts-dejavu-core fonts-dejavu-extra fonts-comfortaa fonts-noto-color-emoji libsdl2-dev libimgui-dev sox python3
      clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
