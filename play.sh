#!/usr/bin/env bash
# Builds the game in Release and starts it.
#   ./play.sh [--app-mode MODE] [--launch SETTING] [arguments for the game...]
# MODE and SETTING are the build's APP_MODE and LAUNCH_SETTING (README, "Build
# variants"); without them the demo opens on the title screen. The build
# directory is configured with both every time, so switching variants works and
# recompiles only the two files that read them.
set -eu
cd "$(dirname "$0")"

app_mode=demo
launch=default
while [ $# -gt 0 ]; do
  case "$1" in
    --app-mode) app_mode="${2:?--app-mode needs a value: debug, demo or release}"; shift 2 ;;
    --app-mode=*) app_mode="${1#*=}"; shift ;;
    --launch) launch="${2:?--launch needs a value, for example gameplay}"; shift 2 ;;
    --launch=*) launch="${1#*=}"; shift ;;
    *) break ;;
  esac
done

source scripts/setup.sh
veyra_install_packages

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.ccache}"
# Paths relative to the checkout, so every clone of the project (CI's fresh
# clones included) shares the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEYRA_BUILD_TESTS=OFF \
  -DAPP_MODE="$app_mode" -DLAUNCH_SETTING="$launch"
cmake --build build-release -j "$(veyra_jobs)" --target veyra_quellum
exec ./build-release/veyra_quellum "$@"
