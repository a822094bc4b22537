#!/usr/bin/python3
"""Runs every report window of the program on two base folders (two
databases: for example the embedded demo and the same demo loaded into SQL
Server) with the same parameters and compares what they write: workbooks
cell by cell, PDF files page by page (their text, by pdftotext), and the
messages and exit status of each run. Prints every difference; exits 1 when
there is one, 0 when both homes gave the same results.

    scripts/compare-engines.sh HOME_A HOME_B [--user U --password P]
        [--company C] [--only MENU_ITEM]... [--set MENU_ITEM:NAME=VALUE]...
        [--program PATH] [--out DIR]

Each home is a base folder with its connection files (DUVUVOD_HOME). The
windows are those `--list` gives for the user in HOME_A; each runs with the
defaults it shows (`--describe`); a required field left empty gets the
session's company (company codes), a range from 1 January three years back
to today (dates) or the current month; --set adds values for one window. Needs python3
with openpyxl (python3-openpyxl) and pdftotext (poppler-utils).
"""
import argparse
import datetime
import json
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def program_env(home):
    env = dict(os.environ)
    env["DUVUVOD_HOME"] = home
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    return env


def run(program, home, args, timeout=900):
    p = subprocess.run([program] + args, env=program_env(home), capture_output=True, text=True,
                       timeout=timeout)
    return p.returncode, p.stdout, p.stderr


def session_args(a):
    args = ["--user", a.user, "--password", a.password]
    if a.company:
        args += ["--company", a.company]
    return args


def windows(a):
    code, out, err = run(a.program, a.home_a, ["--list", "--json"] + session_args(a))
    if code != 0:
        sys.exit(f"--list falló en {a.home_a} (estado {code}): {err.strip()}")
    items = [o for o in json.loads(out)["opciones"] if o.get("tipo") == "reporte"]
    if a.only:
        items = [o for o in items if o["opcion"] in a.only]
    return [o["opcion"] for o in items]


def run_arguments(a, item, extra):
    """The --set and --click steps of one window: its defaults, the company, extra values."""
    code, out, err = run(a.program, a.home_a, ["--describe", item, "--json"] + session_args(a))
    if code != 0:
        return None, f"--describe {item} falló (estado {code}): {err.strip()}"
    d = json.loads(out)
    steps = []
    fields = d.get("parametros") or d.get("campos") or []
    today = datetime.date.today()
    ends = {f.get("hasta") for f in fields if f.get("hasta")}
    for f in fields:
        if not f.get("requerido") or f.get("valor"):
            continue
        kind, name = f.get("tipo"), f["nombre"]
        if f.get("columna") == "cia_codigo" and a.company:
            steps += ["--set", f"{name}={a.company}"]
        elif kind in ("rango de fechas", "fecha"):
            # A range over the whole demo history; a single date is today.
            start = datetime.date(today.year - 3, 1, 1)
            day = start if f.get("hasta") and name not in ends else today
            steps += ["--set", f"{name}={day:%d/%m/%Y}"]
        elif kind == "mes" and len(f.get("elementos", [])) >= today.month:
            steps += ["--set", f"{name}={f['elementos'][today.month - 1]}"]
    for name_value in extra:
        steps += ["--set", name_value]
    buttons = [b["nombre"] for b in d.get("botones", []) if b.get("salida")]
    if not buttons:
        return None, None
    return steps + ["--click", buttons[0]], None


# The time of day a run prints ("Emitido el 12/12/2026 08:30", a page
# header's hour) differs between two runs of the same report.
TIME = re.compile(r"\b\d{1,2}:\d{2}(:\d{2})?(\s*[ap]\.?\s?m\.?)?", re.I)


def without_times(value):
    return TIME.sub("hh:mm", value) if isinstance(value, str) else value


def cells(path):
    import openpyxl
    wb = openpyxl.load_workbook(path, data_only=False)
    out = {}
    for ws in wb.worksheets:
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    out[(ws.title, c.coordinate)] = without_times(c.value)
    return out


def same_value(x, y):
    if isinstance(x, float) or isinstance(y, float):
        try:
            return math.isclose(float(x), float(y), rel_tol=1e-9, abs_tol=1e-6)
        except (TypeError, ValueError):
            return False
    return x == y


def compare_workbooks(a_path, b_path, label):
    a, b = cells(a_path), cells(b_path)
    diffs = []
    for key in sorted(set(a) | set(b)):
        va, vb = a.get(key), b.get(key)
        if not same_value(va, vb):
            diffs.append(f"{label} {key[0]}!{key[1]}: {va!r} / {vb!r}")
    return diffs


def pages(path):
    p = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True)
    if p.returncode != 0:
        return None
    return without_times(p.stdout).split("\f")


def compare_pdfs(a_path, b_path, label):
    a, b = pages(a_path), pages(b_path)
    if a is None or b is None:
        return [f"{label}: pdftotext no pudo leer el archivo"]
    diffs = []
    if len(a) != len(b):
        diffs.append(f"{label}: {len(a) - 1} / {len(b) - 1} páginas")
    for i, (pa, pb) in enumerate(zip(a, b), start=1):
        if pa != pb:
            la, lb = pa.splitlines(), pb.splitlines()
            first = next((j for j in range(max(len(la), len(lb)))
                          if (la[j] if j < len(la) else None) != (lb[j] if j < len(lb) else None)), 0)
            diffs.append(f"{label} página {i}, línea {first + 1}: "
                         f"{(la[first] if first < len(la) else '').strip()!r} / "
                         f"{(lb[first] if first < len(lb) else '').strip()!r}")
    return diffs


def written(stdout):
    return [line[len("archivo: "):] for line in stdout.splitlines() if line.startswith("archivo: ")]


def said(stdout):
    return [line for line in stdout.splitlines() if line.startswith(("mensaje: ", "error: "))]


def main():
    parser = argparse.ArgumentParser(description="Compara los informes de dos bases de datos.")
    parser.add_argument("home_a")
    parser.add_argument("home_b")
    parser.add_argument("--user", default="GERENTE")
    parser.add_argument("--password", default="GERENTE")
    parser.add_argument("--company", default="01")
    parser.add_argument("--only", action="append", default=[])
    parser.add_argument("--set", action="append", default=[], dest="values", metavar="MENU:NOMBRE=VALOR")
    parser.add_argument("--program", default=os.environ.get("REPORTERIA_PROGRAM", "reporteria-bi"))
    parser.add_argument("--out", default=None)
    a = parser.parse_args()
    a.home_a, a.home_b = os.path.abspath(a.home_a), os.path.abspath(a.home_b)
    out = a.out or tempfile.mkdtemp(prefix="rbi-compare-")

    differences, compared = [], 0
    for item in windows(a):
        extra = [v.split(":", 1)[1] for v in a.values if v.split(":", 1)[0] == item]
        steps, problem = run_arguments(a, item, extra)
        if problem:
            differences.append(problem)
            continue
        if steps is None:
            continue
        results = []
        for side, home in (("A", a.home_a), ("B", a.home_b)):
            docs = os.path.join(out, side, item)
            code, stdout, stderr = run(a.program, home, ["--batch"] + session_args(a)
                                       + ["--documents", docs, "--open", item] + steps)
            results.append((code, stdout, stderr))
        (ca, oa, ea), (cb, ob, eb) = results
        compared += 1
        if ca != cb:
            differences.append(f"{item}: estado {ca} / {cb} ({(ea or ob).strip()[:200]!r} / {(eb or ob).strip()[:200]!r})")
        if said(oa) != said(ob):
            differences.append(f"{item}: mensajes {said(oa)} / {said(ob)}")
        files_a = {os.path.basename(p): p for p in written(oa)}
        files_b = {os.path.basename(p): p for p in written(ob)}
        for name in sorted(set(files_a) ^ set(files_b)):
            differences.append(f"{item}: {name} escrito solo en {'A' if name in files_a else 'B'}")
        for name in sorted(set(files_a) & set(files_b)):
            label = f"{item} {name}"
            if name.lower().endswith(".xlsx"):
                differences += compare_workbooks(files_a[name], files_b[name], label)
            elif name.lower().endswith(".pdf"):
                differences += compare_pdfs(files_a[name], files_b[name], label)
        print(f"{item}: estado {ca}, {len(files_a)} archivo(s)", flush=True)

    for d in differences:
        print("DIFERENCIA " + d)
    print(f"{compared} ventanas comparadas, {len(differences)} diferencia(s). Archivos en {out}")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
