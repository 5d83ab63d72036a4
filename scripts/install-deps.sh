#!/bin/sh
# Installs the Debian packages the build and tests need, when missing.
set -e
PKGS="cmake ninja-build g++ gfortran pkg-config libgtest-dev libgmock-dev libbenchmark-dev libf2c2-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
