#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need, when any is missing.
set -euo pipefail
PACKAGES=(g++ cmake ninja-build ccache pkg-config lld
          qt6-base-dev libqt6sql6-psql qt6-translations-l10n libxkbcommon-dev
          libxlsxwriter-dev liborcus-dev libfreexl-dev
          postgresql libpq-dev
          xvfb xauth fonts-wqy-microhei poppler-utils)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "== 安装缺少的软件包: ${missing[*]}"
run() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
run env DEBIAN_FRONTEND=noninteractive apt-get update -q
run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
