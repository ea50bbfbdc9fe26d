#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root and runs the
# program there: apt must resolve every dependency from the archive alone.
# Needs root and mmdebstrap; takes the archives apt has cached already and
# downloads the rest. Run it by hand after scripts/check-package.sh:
#
#     scripts/check-clean-install.sh [PACKAGE.deb]
set -euo pipefail
package=$(realpath "${1:-$(find build/package -maxdepth 1 -name 'vombrel-etirnel_*.deb' -print -quit)}")
[[ -f "${package}" ]] || { echo "no package; run scripts/check-package.sh first" >&2; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "${root}"' EXIT

mmdebstrap --variant=apt --mode=root --skip=download/empty \
    --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
    --setup-hook='find /var/cache/apt/archives -maxdepth 1 -name "*.deb" -exec cp -t "$1/var/cache/apt/archives" {} +' \
    --customize-hook="copy-in ${package} /tmp" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/${package##*/}" \
    bookworm "${root}"

chroot "${root}" vombrel-etirnel --version
chroot "${root}" vombrel-etirnel --check-language /usr/share/vombrel-etirnel/languages/ENGLISH.lng
chroot "${root}" dpkg-query -W vombrel-etirnel
# Removing the package leaves a user's data folder as it was.
mkdir -p "${root}/root/.local/share/Vombrel_E-Tirnel"
echo kept >"${root}/root/.local/share/Vombrel_E-Tirnel/settings.ini"
chroot "${root}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y vombrel-etirnel >/dev/null
grep -q kept "${root}/root/.local/share/Vombrel_E-Tirnel/settings.ini"
echo "check-clean-install: installed, ran and removed ${package##*/} in a fresh Debian 12 root"
