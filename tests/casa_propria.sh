#!/usr/bin/env bash
# Runs COMMAND with a fresh home folder of its own, removed afterwards:
#
#   casa_propria.sh COMMAND [ARGUMENT...]
#
# For the tests that are no test suite of ours (the benchmarks' runs): the
# suites make their own in their main, the end-to-end scripts in theirs.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e/comune.sh" || { echo "no e2e/comune.sh beside $0" >&2; exit 1; }
[ "$#" -gt 0 ] || { echo "usage: casa_propria.sh COMMAND [ARGUMENT...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
casa_propria || { echo "could not make a home folder in $work" >&2; exit 1; }
"$@"
