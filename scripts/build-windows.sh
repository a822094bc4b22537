#!/usr/bin/env bash
# Cross-builds the program for Windows x86_64 with MinGW-w64 into
# build-windows/ (or $BUILD_DIR) and runs its tests under Wine, headless.
#
#   bash scripts/build-windows.sh            build, then test under Wine
#   bash scripts/build-windows.sh --no-tests build only
#
# Qt, SQLite, zlib, libzip and libdeflate built for Windows come from the
# toolchain archive (../shared/toolchains/windows-x86_64/, or
# $RBI_WINDOWS_TOOLCHAIN), unpacked once into a cache folder outside the
# tree named after the archive's checksum: the compiler cache keys on the
# headers' paths, so every checkout shares one place.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-windows}
run_tests=1
[ "${1:-}" = "--no-tests" ] && run_tests=0

packages=(
  cmake ninja-build ccache pkg-config
  g++-mingw-w64-x86-64-posix
  # moc, rcc and uic of the same Qt version, run on this machine.
  qt6-base-dev qt6-base-dev-tools
  # Qt's Spanish translations for the installer.
  qt6-translations-l10n
  wine wine64 nsis
  # The fonts the Wine prefix gets (scripts/windows-fonts.sh).
  fonts-liberation2 fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando paquetes: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

archive=${RBI_WINDOWS_TOOLCHAIN:-}
if [ -z "$archive" ]; then
  for candidate in ../shared ../../shared /work/shared; do
    if [ -f "$candidate/toolchains/windows-x86_64/windows-x86_64.tar.xz" ]; then
      archive=$candidate/toolchains/windows-x86_64/windows-x86_64.tar.xz
      break
    fi
  done
fi
if [ ! -f "$archive" ]; then
  echo "No se encontró el archivo de la cadena de herramientas de Windows (RBI_WINDOWS_TOOLCHAIN)." >&2
  exit 1
fi
sum=$(sha256sum "$archive" | cut -c1-12)
toolchain=${RBI_WINDOWS_TOOLCHAIN_CACHE:-/var/tmp/reporteria-bi-windows}/$sum
if [ ! -f "$toolchain/toolchain.cmake" ]; then
  echo "Desempaquetando $archive en $toolchain"
  rm -rf "$toolchain.tmp"
  mkdir -p "$toolchain.tmp"
  tar -C "$toolchain.tmp" -xJf "$archive"
  rm -rf "$toolchain"
  mv "$toolchain.tmp" "$toolchain"
fi

read -r -a extra_args <<< "${CMAKE_ARGS:-}"
# Every executable in bin/, beside the DLLs and plugins it needs, as in the
# installed program; ctest starts the tests through Wine.
bin=$PWD/$BUILD_DIR/bin
# -O2 as the Linux build: GCC 12's -O3 warns falsely (-Wrestrict) inside
# std::string's operator+.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain/toolchain.cmake" \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$bin" -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
  "${extra_args[@]}" >/dev/null
targets=(reporteria-bi reporteria-bi-cli)
[ "$run_tests" = 1 ] && targets+=(wine-tests)
cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${targets[@]}"
bash scripts/windows-deploy.sh "$toolchain" "$bin"

# One SQLite: the program drives the connection Qt's SQLite driver opened,
# so both must use the one DLL (two copies of SQLite on one connection
# crash). Both import it; neither carries a copy of its own.
for module in "$bin/reporteria-bi.exe" "$bin/reporteria-bi-cli.exe" "$bin/sqldrivers/qsqlite.dll"; do
  if ! x86_64-w64-mingw32-objdump -p "$module" | grep "DLL Name: libsqlite3-0.dll" >/dev/null; then
    echo "$(basename "$module") no usa libsqlite3-0.dll: habría dos copias de SQLite." >&2
    exit 1
  fi
done

[ "$run_tests" = 1 ] || exit 0

# A Wine of its own, made fresh: nothing of an earlier run or of the user's
# ~/.wine. Mono and Gecko are not wanted (no .NET or HTML here). Headless:
# Wine does not pass QT_QPA_PLATFORM on from this side, so it is set in the
# prefix's own environment (the registry), which every program there gets
# (the program chooses offscreen itself in automation anyway). The fonts
# folder gets the fonts a Windows machine has (scripts/windows-fonts.sh).
# UTF-8 for
# the Unix side, so that names with "ñ" reach the programs as they are.
export WINEPREFIX=$PWD/$BUILD_DIR/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d 'C:\windows\Fonts' /f >/dev/null
wineserver -w
bash scripts/windows-fonts.sh
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

ctest --test-dir "$BUILD_DIR" -L wine --output-on-failure -j"$(nproc)" --timeout 900
rm -rf "$BUILD_DIR/window-runs"
python3 scripts/windows-window-runs.py "$bin/reporteria-bi-cli.exe" "$BUILD_DIR/window-runs"
