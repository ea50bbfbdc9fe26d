#!/usr/bin/env bash
# The simulated day: the real program on a virtual display, its clock run
# sixty times as fast by faketime, through 25 hours of Europe/Budapest time
# across a change of daylight saving, with 10,002 events of every repeat kind.
# Checks that memory stays flat, that every reminder due is queued exactly
# once (against python-dateutil, as tests/store/date_oracle.py computes it)
# and that no tick takes longer than 50 ms of real time. Runs by hand, some
# 26 minutes:
#
#   bench/simulated-day.sh [--program build/vombrel-etirnel] [--hours 25]
#                          [--start '2026-10-24 21:00:00'] [--work DIR]
#
# The figures and how they were taken are in docs/reliability.md.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/common.sh

install_packages "${VOMBREL_DISPLAY_PACKAGES[@]}" faketime python3-dateutil
start_virtual_display
trap stop_virtual_display EXIT
/usr/bin/python3 bench/simulated_day.py "$@"
