#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and run.sh need; does nothing when all are present.
#   install-deps.sh [PACKAGE...]   also the packages named (tools/bench asks for postgresql-contrib)
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libpugixml-dev liblua5.2-dev libcrypto++-dev
    libboost-dev libboost-date-time-dev libboost-thread-dev
    libiniparser-dev unixodbc-dev odbc-postgresql postgresql
    libgtest-dev libgmock-dev
    python3 python3-pytest python3-cryptography
    clang libclang-rt-dev
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
