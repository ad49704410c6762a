#!/usr/bin/env bash
# Installs the system packages the build needs (Debian bookworm). Sourced by
# play.sh and test.sh; skips apt entirely when everything is present.
VEYRA_APT_PACKAGES=(build-essential cmake ninja-build ccache libgtest-dev libgmock-dev
  libbenchmark-dev qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-svg-dev
  qcoro-qt6-dev nlohmann-json3-dev libtsl-ordered-map-dev libsqlitecpp-dev
  libsqlite3-dev libgl-dev libxkbcommon-dev fonts-dejavu-core fonts-noto-color-emoji)

veyra_install_packages() {
  local missing=()
  local p
  for p in "${VEYRA_APT_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}"
    echo "Run as root, or install them first:"
    echo "  sudo apt-get install -y ${VEYRA_APT_PACKAGES[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || exit 1
  apt-get install -y -qq "${missing[@]}" || exit 1
}

# Parallel jobs for builds and tests; VEYRA_JOBS overrides (shared machines).
veyra_jobs() {
  if [ -n "${VEYRA_JOBS:-}" ]; then echo "$VEYRA_JOBS"; return; fi
  nproc 2>/dev/null || echo 2
}
