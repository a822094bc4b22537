#!/usr/bin/env bash
# Builds the Windows installer build-windows/reporteria-bi-<version>-setup.exe
# with NSIS from the cross build of scripts/build-windows.sh (made first when
# missing): both executables, the DLLs, Qt's plugins and Spanish
# translations, the templates and the demo schema, a Start-menu entry and
# an uninstaller (packaging/windows/installer.nsi).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-windows}
bin=$BUILD_DIR/bin
if [ ! -f "$bin/reporteria-bi.exe" ] || [ ! -f "$bin/reporteria-bi-cli.exe" ]; then
  bash scripts/build-windows.sh --no-tests
fi
toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
toolchain=$(dirname "$toolchain")
version=$(sed -n 's/^project(ReporteriaBI VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
version4=$version
while [ "$(tr -cd . <<< "$version4" | wc -c)" -lt 3 ]; do version4=$version4.0; done

work=$PWD/$BUILD_DIR/installer
stage=$work/stage
rm -rf "$work"
mkdir -p "$stage"
cp "$bin/reporteria-bi.exe" "$bin/reporteria-bi-cli.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage"/*.exe
bash scripts/windows-deploy.sh "$toolchain" "$stage"
cp README.md "$stage/LEAME.md"

# What the installer puts in place, and the same files for the uninstaller
# to remove (never the whole folder: it may hold the user's own files).
(
  cd "$stage"
  find . -type d | sort | while read -r dir; do
    rel=${dir#.}
    echo "SetOutPath \"\$INSTDIR${rel//\//\\}\""
    find "$dir" -maxdepth 1 -type f | sort | while read -r f; do
      echo "File \"$stage/${f#./}\""
    done
  done
) > "$work/files.nsh"
(
  cd "$stage"
  find . -type f | sort | while read -r f; do
    rel=${f#./}
    echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
  done
  find . -mindepth 1 -type d | sort -r | while read -r dir; do
    rel=${dir#./}
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done
) > "$work/unfiles.nsh"

out=$PWD/$BUILD_DIR/reporteria-bi-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DVERSION4="$version4" -DSTAGE="$stage" \
  -DFILES="$work/files.nsh" -DUNFILES="$work/unfiles.nsh" -DOUTFILE="$out" \
  packaging/windows/installer.nsi
ls -la "$out"
