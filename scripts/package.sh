#!/usr/bin/env bash
# Builds the Debian package into build-deb/ (or $BUILD_DIR): a release build with Debian's
# hardening flags and warnings as errors, installed under /usr, packed by CPack with dependencies
# from dpkg-shlibdeps, then checked with lintian (any error fails). Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-deb}
# Debian's compiler and linker flags (fortify, stack protector, relro, now).
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELLCOMM_BUILD_TESTS=OFF -DVELLCOMM_BUILD_BENCH=OFF -DVELLCOMM_WERROR=ON
cmake --build "$build" -j2
rm -f "$build"/vellcomm_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
deb=$(ls "$build"/vellcomm_*.deb)
lintian --fail-on error "$deb"
echo "$deb"
