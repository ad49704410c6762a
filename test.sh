#!/usr/bin/env bash
# Builds everything and runs every test: the full suite in build/, then the
# engine tests and the widget lifetime stories again under AddressSanitizer +
# UndefinedBehaviorSanitizer.
set -u
cd "$(dirname "$0")"
source scripts/setup.sh
veyra_install_packages

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.ccache}"
# Paths relative to the checkout, so every clone of the project (CI's fresh
# clones included) shares the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
JOBS=$(veyra_jobs)
status=0

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug || exit 1
cmake --build build -j "$JOBS" || exit 1
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 300) || status=1

if [ "${VEYRA_SKIP_ASAN:-0}" != "1" ]; then
  # The engine tests, and of the widget tests only the lifetime stories; no
  # app layer and no game executable.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEYRA_SANITIZE=ON -DVEYRA_BUILD_GUI=ON \
    -DVEYRA_BUILD_APP=OFF || exit 1
  cmake --build build-asan -j "$JOBS" || exit 1
  (cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
     UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS" --timeout 600) || status=1
fi

exit $status
