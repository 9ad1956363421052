#!/usr/bin/env bash
# Quorrin's two entry points for a fresh Debian 12 machine:
#   ./quorrin.sh play [--dev] [quorrin play options...]   build and play
#   ./quorrin.sh test [--asan]                             build and run every test suite
# Each installs the Debian packages that are missing, configures with CMake + Ninja, builds and runs.
set -euo pipefail
cd "$(dirname "$0")"

# What building and playing need: the tool chain, the libraries the game links, and what it loads
# at run time (GL and EGL drivers, the DejaVu font).
PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl1 libegl-mesa0 libgl1-mesa-dri
  libbullet-dev librecast-dev nlohmann-json3-dev libfmt-dev libtweeny-dev libstb-dev
  libsqlite3-dev libfontconfig-dev fonts-dejavu-core fonts-material-design-icons-iconfont libcli11-dev
)
# What the test suites add: GoogleTest, Google Benchmark, clang for the sanitizer build, python3 for
# the layer check.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev python3
)

ensure_packages() {  # ensure_packages PACKAGE...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "quorrin.sh: installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "quorrin.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

build() {  # build PRESET [cmake --build options...]
  local preset=$1; shift
  # The layer check reads CMake's code model, which CMake writes only when asked before it configures.
  mkdir -p "build/$preset/.cmake/api/v1/query" && touch "build/$preset/.cmake/api/v1/query/codemodel-v2"
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" --parallel "$(jobs)" "$@"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    ensure_packages "${PLAY_PACKAGES[@]}"
    preset=release
    args=()
    for a in "$@"; do
      if [ "$a" = "--dev" ]; then preset=dev; else args+=("$a"); fi
    done
    build "$preset" --target quorrin
    exec "build/$preset/quorrin" play "${args[@]}"
    ;;
  test)
    ensure_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    preset=dev
    [ "${1:-}" = "--asan" ] && preset=asan
    build "$preset"
    cd "build/$preset"
    ctest --output-on-failure --no-tests=error --parallel "$(jobs)" --timeout 600
    ;;
  *)
    echo "usage: ./quorrin.sh play [--dev] [options]   |   ./quorrin.sh test [--asan]" >&2
    exit 2
    ;;
esac
