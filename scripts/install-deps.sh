#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need, when any is missing.
set -euo pipefail
PACKAGES=(g++ cmake ninja-build ccache pkg-config lld
          qt6-base-dev libqt6sql6-psql qt6-translations-l10n libxkbcommon-dev
          libxlsxwriter-dev liborcus-dev libfreexl-dev
          postgresql libpq-dev
          xvfb xauth fonts-wqy-microhei poppler-utils)
# one query for all of them: a second run.sh should not wait on seventeen
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null | awk '/install ok installed$/ { print $1 }' || true)
missing=()
for p in "${PACKAGES[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "== 安装缺少的软件包: ${missing[*]}"
run() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
run env DEBIAN_FRONTEND=noninteractive apt-get update -q
run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
