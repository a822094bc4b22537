"""Every report window on the demo database, against the sqlite3 shell.

    run.py PROGRAM BIG_HOME SMALL_HOME [WINDOW ...]

BIG_HOME and SMALL_HOME are base folders holding a demo.db of LINES and of
LINES/10 invoice lines. For each file a report window declares (salidas.tsv;
WINDOW names a menu item or part of a run's name):
  1. the window's statements: a run stopped before "Imprimir" and a full
     run, both traced; the statements the full run sent after the other's
     are the report's (shell_statements.py turns them into a shell script);
  2. BENCH_REPEAT pairs (default 3), alternated: the program in automation
     mode writing its file, then the sqlite3 shell running the report's
     statements and writing CSV. CPU time (user + system, from the
     process's own accounting) and peak resident memory of each;
  3. one run of the program on SMALL_HOME: its peak beside the big one's.
Prints per window the result rows (the shell's), the median CPU seconds of
each side, the median of the pairs' CPU ratios and, beside it, of their
wall-time ratios (the program writes on a second thread while the first
reads, so its wall time may be below its CPU time), the program's peak at LINES and
at LINES/10 and whether memory is flat (less than 20 MB apart). A band
report (PDF) also gives its pages and the CPU time per page; a window whose
statements the shell cannot run gives no ratio. The last line gives the
worst ratio (of the windows whose statements take the shell at least
SHORT_S seconds), band reports (PDF) apart on the line before it, and the
largest peak.

The worst ratio is of CPU time: on a shared machine wall time measures the
other work as much as this one; the wall-time ratio is printed beside it
and is worth reading on an idle machine."""
import datetime
import json
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FLAT_MB = 20
# Below this much shell CPU the program's start (toolkit, log-in, window)
# outweighs the report: the ratio is shown but not counted as the worst.
SHORT_S = 0.5

today = datetime.date.today()
FROM = "01/01/2000"
TO = "31/12/2099"
YEAR = str(today.year)
LAST_YEAR = str(today.year - 1)

# The windows and the files each may write come from the program's
# declarations (salidas.tsv, generated and checked by the catalogue test):
# one run per declared output, with the --set steps that choose it. The
# parameters get the bench's values by kind, from --describe: every date
# range wide open, last year, January; the few below are the bench's own
# (a band report of a month, not of a century; a required code).
OWN_VALUES = {
    "mniResumenOperacionalVentas1": ["editfechainicio=01/01/" + YEAR, "editfechafin=31/01/" + YEAR],
    "mniDetalleContableAuxiliares1": ["editbat_fechad=01/01/" + LAST_YEAR, "editbat_fechah=31/12/" + YEAR],
    "DCAuxiliarGrupoLocalidad1": ["editglo_codigo=01", "editbat_fechad=01/01/" + LAST_YEAR,
                                  "editbat_fechah=31/12/" + YEAR],
    "mniIngresosVsForcast1": ["editdia=31"],
    "mniPedidoSugerido1": ["editdesdefecha=01/01/" + LAST_YEAR],
}


def bench_values(program, home, menu):
    """The --set steps the bench gives a window's parameters."""
    env = dict(os.environ, DUVUVOD_HOME=home, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([program, "--describe", menu, "--json", "--user", "ADMIN", "--password", "ADMIN"],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    values = {}
    for p in json.loads(out)["parametros"]:
        kind = p["tipo"]
        if kind == "rango de fechas":
            values[p["nombre"]] = FROM if p.get("extremo") == "desde" else TO
        elif kind == "año":
            values[p["nombre"]] = LAST_YEAR
        elif kind == "mes":
            values[p["nombre"]] = "Enero"
        elif kind == "fecha" and p.get("requerido"):
            values[p["nombre"]] = today.strftime("%d/%m/%Y")
    for step in OWN_VALUES.get(menu, []):
        name, value = step.split("=", 1)
        values[name] = value
    steps = []
    for name, value in values.items():
        steps += ["--set", "%s=%s" % (name, value)]
    return steps


def windows(program, home):
    """(name, menu item, steps without the final click, button) per declared output."""
    out, described = [], {}
    with open(os.path.join(HERE, "salidas.tsv"), encoding="utf-8") as f:
        for line in f:
            menu, button, file, settings = line.rstrip("\n").split("\t")
            if menu not in described:
                described[menu] = bench_values(program, home, menu)
            steps = list(described[menu])
            for s in filter(None, settings.split(";")):
                steps += ["--set", s]
            name = "%s %s" % (menu, file if file != "PDF" else "PDF " + settings.replace(";", " "))
            out.append((name, menu, steps, button))
    return out


def measured(command, env=None, stdout=None, stdin=None):
    """Runs command; returns (exit status, CPU seconds, peak MB, error
    output, wall seconds) of that process alone (its own rusage through
    wait4)."""
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=stdout or subprocess.DEVNULL, stderr=subprocess.PIPE,
                            stdin=stdin)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    proc.stderr.close()
    return proc.returncode, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, err, time.perf_counter() - start


def program_env(home):
    env = dict(os.environ, DUVUVOD_HOME=home, QT_QPA_PLATFORM="offscreen")
    env.pop("REPORTERIA_SQL_LOG", None)
    return env


def run_program(program, home, menu, steps, button, work, log=None, click=True):
    command = [program, "--batch", "--user", "ADMIN", "--password", "ADMIN"]
    if log:
        command += ["--sql-log", log]
    command += ["--open", menu] + steps + (["--click", button] if click else [])
    out = os.path.join(work, "app.out")
    with open(out, "w") as f:
        status, cpu, peak, err, wall = measured(command, env=program_env(home), stdout=f)
    with open(out, encoding="utf-8", errors="replace") as f:
        text = f.read()
    files = re.findall(r"(?m)^archivo: (.*)$", text)
    return status, cpu, peak, files, text + err.decode("utf-8", "replace"), wall


def pdf_pages(path):
    """The pages of a PDF, read a piece at a time: a child started later
    reports in its peak (ru_maxrss) the memory of the process that started
    it, so this runner must stay small."""
    page = re.compile(rb"/Type\s*/Page(?!s)")
    count, tail = 0, b""
    with open(path, "rb") as f:
        while True:
            piece = f.read(1 << 20)
            if not piece:
                break
            data = tail + piece
            # A match is counted where it starts before the kept tail.
            keep = min(len(data), 32)
            count += sum(1 for m in page.finditer(data) if m.start() < len(data) - keep)
            tail = data[len(data) - keep:]
    return count + sum(1 for _ in page.finditer(tail))


def main():
    program, big, small = sys.argv[1:4]
    wanted = sys.argv[4:]
    repeat = int(os.environ.get("BENCH_REPEAT", "3"))
    worst_ratio, worst_name, largest_peak, largest_name = 0.0, "", 0.0, ""
    worst_wall, worst_wall_name = 0.0, ""
    worst_pdf_ratio, worst_pdf_name = 0.0, ""
    not_flat = []
    print("%-60s %9s %8s %8s %6s %6s %8s %8s %5s %s" % ("ventana", "filas", "prog s", "shell s", "ratio",
                                                        "pared", "pico MB", "pico/10", "plano", "notas"))
    for name, menu, steps, button in windows(program, big):
        if wanted and not any(w.lower() in name.lower() or w == menu for w in wanted):
            continue
        with tempfile.TemporaryDirectory() as work:
            short_log, full_log = os.path.join(work, "short.log"), os.path.join(work, "full.log")
            run_program(program, big, menu, steps, button, work, log=short_log, click=False)
            status, _, _, files, text, _ = run_program(program, big, menu, steps, button, work, log=full_log)
            if status != 0 or not files:
                line = " ".join(l for l in text.splitlines() if l.startswith(("mensaje:", "error:", "uso:")))
                print("%-60s sin archivo (estado %d): %s" % (name, status, line[:100]), flush=True)
                continue
            script = os.path.join(work, "query.sql")
            with open(script, "w") as f:
                done = subprocess.run([sys.executable, os.path.join(HERE, "shell_statements.py"), short_log, full_log],
                                      stdout=f, stderr=subprocess.PIPE)
            translated = done.returncode == 0
            if not translated:
                print("    " + done.stderr.decode("utf-8", "replace").strip().splitlines()[-1][:200])
            for path in files:
                if os.path.isfile(path):
                    os.remove(path)
            db = os.path.join(big, "demo.db")
            p_cpu, s_cpu, peaks, ratios, wall_ratios, rows, pages = [], [], [], [], [], None, None
            for _ in range(repeat):
                status, cpu, peak, files, text, p_wall = run_program(program, big, menu, steps, button, work)
                p_cpu.append(cpu)
                peaks.append(peak)
                for path in files:
                    if path.lower().endswith(".pdf") and os.path.isfile(path):
                        pages = pdf_pages(path)
                    if os.path.isfile(path):
                        os.remove(path)
                if translated:
                    csv = os.path.join(work, "rows.csv")
                    with open(script) as sql, open(csv, "w") as out:
                        s_status, cpu, _, err, s_wall = measured(["sqlite3", "-bail", "-csv", "-noheader", db], stdin=sql,
                                                         stdout=out)
                    if s_status != 0:
                        translated = False
                        print("    shell: " + err.decode("utf-8", "replace").strip()[:200])
                        continue
                    s_cpu.append(cpu)
                    ratios.append(p_cpu[-1] / max(cpu, 0.01))
                    wall_ratios.append(p_wall / max(s_wall, 0.01))
                    with open(csv, "rb") as f:
                        rows = sum(1 for _ in f)
                    os.remove(csv)
            _, _, small_peak, files, _, _ = run_program(program, small, menu, steps, button, work)
            for path in files:
                if os.path.isfile(path):
                    os.remove(path)
        peak = statistics.median(peaks)
        flat = peak - small_peak < FLAT_MB
        if not flat:
            not_flat.append(name)
        notes = []
        ratio = None
        if translated and ratios:
            ratio = statistics.median(ratios)
            if statistics.median(s_cpu) < SHORT_S:
                notes.append("corto: domina el arranque")
            elif pages:
                # A band report draws every page: its own line, not the
                # spreadsheets' worst.
                if ratio > worst_pdf_ratio:
                    worst_pdf_ratio, worst_pdf_name = ratio, name
            else:
                if ratio > worst_ratio:
                    worst_ratio, worst_name = ratio, name
                if statistics.median(wall_ratios) > worst_wall:
                    worst_wall, worst_wall_name = statistics.median(wall_ratios), name
        else:
            notes.append("sin equivalente en el shell")
        if pages:
            notes.append("%d páginas, %.1f ms/página" % (pages, statistics.median(p_cpu) / pages * 1000))
        if peak > largest_peak:
            largest_peak, largest_name = peak, name
        print("%-60s %9s %8.2f %8s %6s %6s %8.0f %8.0f %5s %s" % (
            name, rows if rows is not None else "-", statistics.median(p_cpu),
            "%.2f" % statistics.median(s_cpu) if s_cpu else "-", "%.2f" % ratio if ratio is not None else "-",
            "%.2f" % statistics.median(wall_ratios) if wall_ratios else "-", peak, small_peak, "sí" if flat else "NO", "; ".join(notes)), flush=True)
    print("memoria plana (< %d MB entre LINES y LINES/10): %s" % (
        FLAT_MB, "todas" if not not_flat else "no en " + ", ".join(not_flat)))
    print("worst_pdf_ratio=%.2f (%s)" % (worst_pdf_ratio, worst_pdf_name))
    print("worst_wall_ratio=%.2f (%s)" % (worst_wall, worst_wall_name))
    print("worst_ratio=%.2f (%s) largest_peak_mb=%.0f (%s)" % (worst_ratio, worst_name, largest_peak, largest_name))


if __name__ == "__main__":
    main()
