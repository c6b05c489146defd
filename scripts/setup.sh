#!/usr/bin/env bash
# Installs everything the project needs on Debian 12 (run as root).
# Idempotent; does nothing (no apt-get at all) when everything is present.
#
#   scripts/setup.sh           build + test tools (native and aarch64)
#   scripts/setup.sh --bench   additionally the benchmark peers (OpenCV, libyuv)
#                              beyond the OpenCV modules the tests use, and the
#                              arm64 runtimes the aarch64 benchmark program
#                              links (scripts/bench.sh --aarch64)
#   scripts/setup.sh --fuzz    additionally clang's sanitizer and fuzzer
#                              runtimes (scripts/fuzz.sh)
#   scripts/setup.sh --docs    additionally Doxygen (scripts/docs.sh)
set -euo pipefail

BENCH=0
FUZZ=0
DOCS=0
for arg in "$@"; do
  case "$arg" in
    --bench) BENCH=1 ;;
    --fuzz) FUZZ=1 ;;
    --docs) DOCS=1 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) echo "setup.sh: unknown argument: $arg" >&2; exit 2 ;;
  esac
done

# Native toolchain and libraries.
PKGS=(
  build-essential cmake ninja-build g++ pkg-config
  libglib2.0-dev libgtest-dev libgmock-dev libbenchmark-dev libsimde-dev
  python3
)
# OpenCV, the peer the native tests cross-check against (modules only; the
# umbrella libopencv-dev would pull in every module and GUI toolkit).
PKGS+=(
  libopencv-core-dev libopencv-imgproc-dev libopencv-calib3d-dev
  libopencv-features2d-dev libopencv-video-dev libopencv-flann-dev
)
# Cross toolchain, emulator and the arm64 multiarch libraries used to link
# and run the aarch64 build (libgtest-dev:arm64 ships arm64 libgtest.a /
# libgmock.a; libc6/libstdc++6:arm64 are the runtime qemu loads).
PKGS+=(
  g++-aarch64-linux-gnu qemu-user
  libglib2.0-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libc6:arm64 libstdc++6:arm64
)
# The aarch64 build's Debian packages (the debian_packages test): CPack reads
# the library's type with file, dpkg-shlibdeps (dpkg-dev, with
# build-essential) its dependencies from the arm64 libraries above, and
# lintian checks the packages.
PKGS+=(file lintian)
# clang 14: the test command also compiles the library with it for aarch64
# (cmake/aarch64-linux-gnu-clang.cmake, through the cross toolchain above).
PKGS+=(clang-14)
if [ "$BENCH" = 1 ]; then
  # libyuv-dev: the native peer; python3-matplotlib draws the chart of
  # scripts/bench.sh --aarch64 --report.
  PKGS+=(libyuv-dev python3-matplotlib)
  # The aarch64 benchmark program: arm64 Google Benchmark (Multi-Arch "same",
  # co-installs with the amd64 one) and the peers' arm64 runtime libraries,
  # the same OpenCV modules as the native build links. Their headers are the
  # native -dev packages' (same versions, architecture-independent); the
  # libraries are linked by path, so no arm64 -dev package is needed.
  PKGS+=(
    libbenchmark-dev:arm64 libyuv0:arm64
    libopencv-core406:arm64 libopencv-imgproc406:arm64
    libopencv-calib3d406:arm64 libopencv-features2d406:arm64
    libopencv-video406:arm64 libopencv-flann406:arm64
  )
fi
if [ "$FUZZ" = 1 ]; then
  PKGS+=(libclang-rt-14-dev)
fi
if [ "$DOCS" = 1 ]; then
  PKGS+=(doxygen)
fi

SUDO=()
if [ "$(id -u)" != 0 ]; then SUDO=(sudo); fi

need_arch=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  need_arch=1
fi

missing=()
if [ "$need_arch" = 1 ]; then
  missing=("${PKGS[@]}")
else
  for p in "${PKGS[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
    case "$status" in
      ii*) ;;
      *) missing+=("$p") ;;
    esac
  done
fi

if [ "${#missing[@]}" = 0 ]; then
  echo "setup: all ${#PKGS[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$need_arch" = 1 ]; then
  "${SUDO[@]}" dpkg --add-architecture arm64
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
# One transaction for both architectures: Multi-Arch "same" packages
# (libc6, libglib2.0-0, libgtest-dev, ...) must have identical versions for
# amd64 and arm64, so apt may have to upgrade the installed amd64 ones too.
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "setup: done"
