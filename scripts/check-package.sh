#!/usr/bin/env bash
# Builds the Debian package from a finished build folder and checks it: the
# control data and file list (dpkg-deb), lintian without errors, the launcher
# and AppStream data with their validators, and the packaged program run
# from the unpacked files.
#
#     scripts/check-package.sh [BUILD_FOLDER]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "check-package: $*" >&2
    exit 1
}

# cpack installs from the build folder as it is; it does not compile again.
rm -rf "${build}/package"
(cd "${build}" && cpack -G DEB >"${work}/cpack.log" 2>&1) || {
    cat "${work}/cpack.log" >&2
    fail "cpack failed"
}
package=$(find "${build}/package" -maxdepth 1 -name 'vombrel-etirnel_*.deb' -print -quit)
[[ -n "${package}" ]] || fail "cpack made no package"
echo "Package: ${package}"

dpkg-deb --info "${package}" | tee "${work}/info"
grep -Eq '^ Depends:.*libqt6widgets6' "${work}/info" || fail "the dependencies lack Qt"
grep -Eq '^ Depends:.*librlottie' "${work}/info" || fail "the dependencies lack rlottie"

dpkg-deb --contents "${package}" | tee "${work}/contents"
for expected in \
    ./usr/bin/vombrel-etirnel \
    ./usr/share/applications/hu.vombrel.etirnel.desktop \
    ./usr/share/metainfo/hu.vombrel.etirnel.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/vombrel-etirnel.svg \
    ./usr/share/icons/hicolor/48x48/apps/vombrel-etirnel.png \
    ./usr/share/man/man1/vombrel-etirnel.1.gz \
    ./usr/share/doc/vombrel-etirnel/copyright \
    ./usr/share/vombrel-etirnel/languages/HUNGARIAN.lng \
    ./usr/share/vombrel-etirnel/names.lst; do
    grep -q " ${expected}\$" "${work}/contents" || fail "the package lacks ${expected}"
done

lintian --fail-on error --tag-display-limit 0 "${package}"

dpkg-deb --extract "${package}" "${work}/root"
desktop-file-validate "${work}/root/usr/share/applications/hu.vombrel.etirnel.desktop"
appstreamcli validate --no-net "${work}/root/usr/share/metainfo/hu.vombrel.etirnel.metainfo.xml"

# The unpacked program finds its resources in ../share/vombrel-etirnel.
program="${work}/root/usr/bin/vombrel-etirnel"
"${program}" --version | grep -q '^Vombrel e-Tirnel ' || fail "--version says nothing"
"${program}" --check-language "${work}/root/usr/share/vombrel-etirnel/languages/ENGLISH.lng" ||
    fail "the packaged English language file is incomplete"
printf '[MAIN]\nNoSuchKey=x\n' >"${work}/partial.lng"
if "${program}" --check-language "${work}/partial.lng" >"${work}/check.txt"; then
    fail "--check-language passed a file that lacks most keys"
fi
grep -q '^unknown key \[MAIN\] NoSuchKey$' "${work}/check.txt" ||
    fail "--check-language did not name the unknown key"
echo "check-package: ${package##*/} is fine"
