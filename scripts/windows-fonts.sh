#!/usr/bin/env bash
# Gives the Wine prefix $WINEPREFIX the fonts of a Windows machine as far
# as Debian has them: Liberation Sans, Serif and Mono (the metrics of Arial,
# Times New Roman and Courier New; the program takes Liberation Sans for
# Arial where Arial is missing) and DejaVu, in C:\windows\Fonts, where
# Windows keeps them and Qt's offscreen platform reads them. Debian's Wine
# brings no fonts of its own (fonts-wine is not installed). The program
# finds the folder by itself; Qt's tests are given it (QT_QPA_FONTDIR, set
# by scripts/build-windows.sh).
set -euo pipefail
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
found=0
for dir in /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/dejavu; do
  if [ -d "$dir" ]; then
    cp "$dir"/*.ttf "$fonts/"
    found=1
  fi
done
if [ "$found" = 0 ]; then
  echo "Faltan las fuentes Liberation (paquete fonts-liberation2)." >&2
  exit 1
fi
