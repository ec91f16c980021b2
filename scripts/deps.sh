#!/usr/bin/env bash
# Installs what building and testing need, on a Debian machine, when it is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev tmux libsqlite3-dev sqlite3 clang libclang-rt-14-dev clang-format-14
  wbritish-small  # the English word list the spelling dictionary KL.D01 is built from
  python3-dbf shapelib)  # independent writers and readers of dBASE files: the import tests read theirs, export's are read back
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi
