#!/usr/bin/env bash
# Whether two builds print a band report alike: the same window run by both
# programs at the same frozen clock (faketime), then the PDFs' texts
# (pdftotext) compared whole and a sample of pages (first, middle, last)
# compared pixel by pixel at 100 dpi (pdftoppm; ImageMagick's compare
# counts the differing pixels). Exit status 0 when both are the same.
#
#   bench/pdf-same/run.sh BEFORE_PROGRAM AFTER_PROGRAM HOME [--open ... --click ...]
#
# HOME holds a demo.db; without steps the detailed collections PDF is run.
set -euo pipefail

before=$1 after=$2 home=$3
shift 3
steps=("$@")
if [ ${#steps[@]} -eq 0 ]; then
    steps=(--open mniAntiguedaddelosCobros1 --set editcxc_fechad=01/01/2000 --set editcxc_fechah=31/12/2099
           --set rgtipo=Detallado --set cbExcel=false --click btnImprimir)
fi
command -v faketime >/dev/null || { echo "falta faketime (apt-get install faketime)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    local out
    # Without "@" the clock stands still: with it, it starts there and runs,
    # and the page stamp of the slower program may fall on the next second.
    out=$(DUVUVOD_HOME=$home QT_QPA_PLATFORM=offscreen faketime -f '2026-03-02 10:20:30' \
        "$1" --batch --user ADMIN --password ADMIN "${steps[@]}" | sed -n 's/^archivo: //p' | tail -1)
    [ -f "$out" ] || { echo "$1 no escribió el PDF" >&2; exit 2; }
    mv "$out" "$2"
}
run "$before" "$work/before.pdf"
run "$after" "$work/after.pdf"

same=0
pdftotext -layout "$work/before.pdf" "$work/before.txt"
pdftotext -layout "$work/after.pdf" "$work/after.txt"
if cmp -s "$work/before.txt" "$work/after.txt"; then
    echo "texto: igual ($(wc -l <"$work/after.txt") líneas)"
else
    echo "texto: DISTINTO"; diff "$work/before.txt" "$work/after.txt" | head -20; same=1
fi
pages=$(pdfinfo "$work/after.pdf" | sed -n 's/^Pages: *//p')
before_pages=$(pdfinfo "$work/before.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = "$before_pages" ] || { echo "páginas: $before_pages antes, $pages después"; same=1; }
for page in 1 $(( (pages + 1) / 2 )) "$pages"; do
    pdftoppm -r 100 -f "$page" -l "$page" "$work/before.pdf" "$work/b$page"
    pdftoppm -r 100 -f "$page" -l "$page" "$work/after.pdf" "$work/a$page"
    b=$(ls "$work"/b"$page"-*.ppm) a=$(ls "$work"/a"$page"-*.ppm)
    if cmp -s "$b" "$a"; then
        echo "página $page de $pages: píxeles iguales"
    else
        echo "página $page de $pages: $(compare -metric AE "$b" "$a" null: 2>&1 || true) píxeles distintos"; same=1
    fi
done
exit $same
