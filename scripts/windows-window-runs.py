#!/usr/bin/env python3
"""Runs every window of the Windows build under Wine in automation mode.

    python3 scripts/windows-window-runs.py PROGRAM.exe WORK_FOLDER

PROGRAM is reporteria-bi-cli.exe (WINEPREFIX and WINEDEBUG come from the
environment). In WORK_FOLDER, a base folder named with "ñ" and "á" gets a
small demo database and a copy of the templates in its "template" folder
(looked up before the program's own); then every menu item --list shows to
ADMIN is opened with its default parameters (a required date or month left
empty gets one: this year so far, this month) and a report's output button (from --describe)
pressed, writing into a documents folder named with "ñ", "á" and "Łódź"
(outside the ANSI code page). A run passes when it
ends with status 0 and every file it announces ("archivo: PATH") exists and
is a whole workbook (a zip archive that reads back) or a whole PDF, or when a
report refuses its default parameters with one notice and status 3 (nothing
written). Anything else, an error, a crash or a file announced but broken,
fails the whole run. Before that, a report is run again while holdopen.exe
(beside PROGRAM) holds its earlier file open as Excel does: the new one must
be kept under a free name ("x (2).xlsx") and the run must say so.
"""
import concurrent.futures
import datetime
import json
import os
import pathlib
import shutil
import subprocess
import sys
import zipfile

USER = ["--user", "ADMIN", "--password", "ADMIN"]


def windows_path(path):
    """The path as a Windows program sees it (Wine's drive Z: is /)."""
    return "Z:" + str(path).replace("/", "\\")


def unix_path(path):
    if path[:2].upper() == "Z:":
        return pathlib.Path(path[2:].replace("\\", "/"))
    raise ValueError("ruta fuera de la unidad Z: " + path)


def run(program, env, args, timeout=600):
    p = subprocess.run(["wine", program] + args, env=env, capture_output=True, timeout=timeout)
    # The console program writes UTF-8, with Windows line ends.
    out = p.stdout.decode("utf-8", errors="replace").replace("\r\n", "\n")
    err = p.stderr.decode("utf-8", errors="replace").replace("\r\n", "\n")
    return p.returncode, out, err


def check_file(path):
    """Why the written file is not whole, or None."""
    if not path.is_file():
        return "no existe"
    size = path.stat().st_size
    if size < 100:
        return "demasiado pequeño (%d bytes)" % size
    with open(path, "rb") as f:
        head = f.read(5)
    if path.suffix.lower() == ".pdf":
        with open(path, "rb") as f:
            f.seek(max(0, size - 1024))
            tail = f.read()
        if head != b"%PDF-" or b"%%EOF" not in tail:
            return "no es un PDF completo"
        # A report's PDF always has text: without a font its text is gone
        # (a platform that found no fonts draws nothing).
        if b"/FontFile" not in path.read_bytes():
            return "el PDF no tiene fuentes: su texto falta"
        return None
    if head[:4] != b"PK\x03\x04":
        return "no es un archivo zip"
    try:
        with zipfile.ZipFile(path) as z:
            broken = z.testzip()
            if broken:
                return "entrada dañada: " + broken
            if "[Content_Types].xml" not in z.namelist():
                return "no es un libro de Excel (sin [Content_Types].xml)"
    except zipfile.BadZipFile as e:
        return "zip ilegible: %s" % e
    return None


def required_dates(parameters):
    """--set for the required dates and month a window leaves empty (this
    year so far, this month), the values its defaults lack; every other
    parameter keeps its default."""
    today = datetime.date.today()
    first = today.replace(month=1, day=1)
    sets = []
    for p in parameters:
        if not p.get("requerido") or p.get("valor") not in ("", None):
            continue
        if p.get("habilitado") is False or p.get("visible") is False:
            continue
        if p["tipo"] == "rango de fechas":
            day = first if p.get("extremo") == "desde" else today
        elif p["tipo"] == "fecha":
            day = today
        elif p["tipo"] == "mes" and len(p.get("elementos", [])) == 12:
            sets += ["--set", "%s=%s" % (p["nombre"], p["elementos"][today.month - 1])]
            continue
        else:
            continue
        sets += ["--set", "%s=%s" % (p["nombre"], day.strftime("%d/%m/%Y"))]
    return sets


def held_open(program, env, documents):
    """A report whose earlier file another program holds open (as Excel
    does: no sharing for deletion) is kept under a free name, and the run
    says so. Returns the number of failures (0 or 1)."""
    holder = pathlib.Path(program).with_name("holdopen.exe")
    message = "abierto en otro programa"
    if message.encode("utf-16-le") not in pathlib.Path(program).read_bytes():
        print("omitido  archivo abierto: este programa aún no guarda el reporte con otro nombre")
        return 0
    folder = documents / "abierto"
    args = ["--batch"] + USER + ["--documents", windows_path(folder), "--open", "mniAntiguedaddeSaldos1",
                                 "--set", "rgTipo=Resumido", "--click", "btnImprimir"]
    status, out, err = run(program, env, args)
    first = [line[len("archivo: "):] for line in out.splitlines() if line.startswith("archivo: ")]
    if status != 0 or len(first) != 1:
        print("FALLO archivo abierto: la primera ejecución terminó con %d\n%s%s" % (status, out, err))
        return 1
    hold = subprocess.Popen(["wine", str(holder), first[0], "120"], env=env, stdout=subprocess.PIPE)
    try:
        if hold.stdout.readline().strip() != b"abierto":
            print("FALLO archivo abierto: holdopen.exe no abrió " + first[0])
            return 1
        status, out, err = run(program, env, args)
    finally:
        hold.kill()
        hold.wait()
    second = [line[len("archivo: "):] for line in out.splitlines() if line.startswith("archivo: ")]
    expected = first[0][:-len(".xlsx")] + " (2).xlsx"
    problems = []
    if status != 0:
        problems.append("estado %d" % status)
    if second != [expected]:
        problems.append("anunció %s en vez de %s" % (second, expected))
    elif check_file(unix_path(expected)):
        problems.append(expected + ": " + check_file(unix_path(expected)))
    if message not in out + err:
        problems.append("no dijo que el archivo está abierto en otro programa")
    if problems:
        print("FALLO archivo abierto: " + "; ".join(problems) + "\n" + out + err)
        return 1
    print("ok    archivo abierto: guardado como " + pathlib.PureWindowsPath(expected).name)
    return 0


def main(program, work):
    work = pathlib.Path(work).resolve()
    base = work / "Reportería Begoña"
    documents = work / "documentos año Łódź"
    for folder in (base, documents):
        folder.mkdir(parents=True, exist_ok=True)
    # The templates are read from the base folder's "template" folder (the
    # place for restyled ones, looked up first): from a path with "ñ".
    own = base / "template"
    own.mkdir(exist_ok=True)
    for template in (pathlib.Path(__file__).resolve().parent.parent / "templates").glob("*.xlsx"):
        shutil.copy(template, own / template.name)
    env = dict(os.environ, DUVUVOD_HOME=windows_path(base))

    status, out, err = run(program, env, ["--make-demo", "--invoice-lines", "600"])
    if status != 0:
        sys.exit("--make-demo terminó con %d:\n%s%s" % (status, out, err))
    status, out, err = run(program, env, ["--list", "--json"] + USER)
    if status != 0:
        sys.exit("--list terminó con %d:\n%s%s" % (status, out, err))
    options = json.loads(out)["opciones"]
    if not options:
        sys.exit("--list no devolvió ninguna opción")

    def one(option):
        name = option["opcion"]
        folder = documents / name
        status, out, err = run(program, env, ["--describe", name, "--json"] + USER)
        if status != 0:
            return name, False, "--describe terminó con %d\n%s%s" % (status, out, err)
        described = json.loads(out)
        args = ["--batch"] + USER + ["--documents", windows_path(folder), "--open", name]
        args += required_dates(described["parametros"])
        if option["tipo"] == "reporte":
            output = [b["nombre"] for b in described["botones"] if b.get("salida")]
            if len(output) != 1:
                return name, False, "botón de salida: %s" % output
            args += ["--click", output[0]]
        status, out, err = run(program, env, args)
        files = [line[len("archivo: "):] for line in out.splitlines() if line.startswith("archivo: ")]
        notices = [line for line in out.splitlines() if line.startswith("mensaje: ")]
        problems = []
        if status == 0:
            if option["tipo"] == "reporte" and not files:
                problems.append("terminó bien sin escribir ningún archivo")
            for f in files:
                why = check_file(unix_path(f))
                if why:
                    problems.append("%s: %s" % (f, why))
        elif status == 3 and len(notices) == 1 and not files:
            pass  # the default parameters refused with a notice
        else:
            problems.append("estado %d" % status)
        if problems:
            return name, False, "; ".join(problems) + "\n" + out + err
        summary = ", ".join("%s (%d bytes)" % (pathlib.PureWindowsPath(f).name, unix_path(f).stat().st_size)
                            for f in files) or (notices[0] if notices else "abierta")
        return name, True, summary

    failed = held_open(program, env, documents)
    jobs = int(os.environ.get("RBI_WINE_JOBS", "2"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, ok, text in pool.map(one, options):
            print("%s %s: %s" % ("ok  " if ok else "FALLO", name, text.rstrip()), flush=True)
            failed += 0 if ok else 1
    print("%d ventanas, %d fallaron" % (len(options), failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
