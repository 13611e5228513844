#!/usr/bin/env bash
# exported_conversions_test.sh LIBRARY
# The number conversions that pylengine/numeric.h defines inline stay exported from the shared library, so
# programs built against a header that only declared them still find them.
set -euo pipefail
symbols=$(nm -DC --defined-only "$1")
status=0
for name in RoundHalfEven SaturateToInt32 Round Int Fix; do
    if ! grep -qF " pyl::$name(double)" <<<"$symbols"; then
        echo "pyl::$name(double) is not exported from $1"
        status=1
    fi
done
exit $status
