#!/usr/bin/env bash
# install_test.sh BUILD CONSUMER_SOURCE CMAKE CXX
# Installs BUILD into a scratch prefix, checks the installed libraries (versioned sonames, no run path into
# the build folder, no standard-library symbols exported), then configures, builds and runs the consumer project against that prefix.
set -euo pipefail
build=$1 source=$2 cmake=$3 cxx=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
for library in pylplatform.so.2 pylengine.so.2 strellkit.so.1; do
    file=$(find "$scratch/prefix" -name "lib$library" | head -n 1)
    [ -n "$file" ] || { echo "lib$library is not installed"; exit 1; }
    dynamic=$(readelf -d "$file")
    grep -q "Library soname: \[lib$library\]" <<<"$dynamic" || { echo "lib$library: wrong soname"; exit 1; }
    if grep -E "R(UN)?PATH" <<<"$dynamic" | grep -q "$build"; then
        echo "lib$library: run path into the build folder"
        exit 1
    fi
done
# Each library exports its own namespace only: no standard-library template code of its own making.
for library in pylplatform.so.2 pylengine.so.2 strellkit.so.1; do
    file=$(find "$scratch/prefix" -name "lib$library" | head -n 1)
    if nm -DC --defined-only "$file" | grep -Eq '^[0-9a-f]+ [A-Za-z] ([a-z_]+ )?(typeinfo (name )?for |vtable for |VTT for |guard variable for )?std::'; then
        echo "lib$library exports standard-library symbols"
        exit 1
    fi
done
for header in pylengine/pylengine.h pylengine/engine_error.h strellkit/strell_crypt.h pylplatform/export.h; do
    [ -f "$scratch/prefix/include/$header" ] || { echo "$header is not installed"; exit 1; }
done
[ -z "$(find "$scratch/prefix/include" -name engine_context.h)" ] || { echo "a private header is installed"; exit 1; }

"$cmake" -S "$source" -B "$scratch/consumer" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
"$cmake" --build "$scratch/consumer" >/dev/null
"$scratch/consumer/consumer"
