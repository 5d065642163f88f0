#!/usr/bin/env bash
# Fails if a C++ file under src/, tests/, tools/ or bench/ is not as clang-format 14 writes it
# (the .clang-format at the top). Fix with clang-format -i on the files it names.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
if ! "$format" --version | grep -q 'version 14\.'; then
    echo "check-format.sh needs clang-format 14; $format is: $("$format" --version)" >&2
    exit 1
fi
find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 "$format" --dry-run --Werror
echo "clang-format: all files as formatted"
