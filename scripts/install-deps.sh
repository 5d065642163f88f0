#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, run and test (only what is missing).
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev
    libarchive-dev libproj-dev libgdal-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-ezdxf python3-gdal proj-bin gdal-bin librecad poppler-utils
    xvfb xauth fonts-noto-cjk
    desktop-file-utils appstream man-db bash-completion file dpkg-dev lintian librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi
