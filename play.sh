#!/usr/bin/env bash
# Builds the game in Release and starts it.
set -eu
cd "$(dirname "$0")"
source scripts/setup.sh
veyra_install_packages

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.ccache}"
# Paths relative to the checkout, so every clone of the project (CI's fresh
# clones included) shares the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEYRA_BUILD_TESTS=OFF
cmake --build build-release -j "$(veyra_jobs)" --target veyra_quellum
exec ./build-release/veyra_quellum "$@"
