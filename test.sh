#!/usr/bin/env bash
# Builds Vombrel e-Tirnel with warnings as errors and runs every test: the
# unit and window tests with the include-order and format checks, the Debian
# package made from the same build and checked, the end-to-end runs of the
# real program on a virtual display (screenshots in build/e2e-artifacts),
# then the unit and window tests and the fuzz regression inputs once more,
# built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
# Missing Debian packages are installed first, through sudo when not root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
source scripts/common.sh

install_packages "${VOMBREL_BUILD_PACKAGES[@]}" "${VOMBREL_CHECK_PACKAGES[@]}" \
    "${VOMBREL_E2E_PACKAGES[@]}"
build_program -DVOMBREL_WERROR=ON
ctest --test-dir "${VOMBREL_BUILD_DIR}" --output-on-failure -j "$(nproc)" -LE e2e
scripts/check-package.sh "${VOMBREL_BUILD_DIR}"
ctest --test-dir "${VOMBREL_BUILD_DIR}" --output-on-failure -L e2e
# The same tests, sanitized: any report fails its test.
VOMBREL_BUILD_DIR=build-asan build_program -DVOMBREL_WERROR=ON -DVOMBREL_SANITIZE=ON \
    -DVOMBREL_BUILD_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE e2e
