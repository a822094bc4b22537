"""A batch run of a short window from start to exit, against a Qt "hello".

    run.py PROGRAM HELLO HOME [REPEAT]

HOME holds a demo.db. Runs, alternated, REPEAT times each (default
BENCH_REPEAT or 10): the program in automation mode writing the short
window's workbook, the same window run N_GROUPS times in one process (one
log-in, several reports: one `--open ... --click ...` group each), HELLO
(QApplication, one window shown, then quit) and the sqlite3 shell running
the statements the window sends for its report. Prints the medians of wall
and CPU time of each and their ratios to hello's; the batch of N_GROUPS
reports also per report (and each report after the first: the difference
from one report, shared out); and the window's run minus the shell's: what the
program spends beyond the report's own statements (the toolkit, the log-in,
the main window and the report window, writing the workbook, the exit).

The window is the declared output (bench/windows/salidas.tsv) whose
statements take the sqlite3 shell least on the demo, with the parameters
bench/windows gives every window (year: last year): the sales budget by
company, summarised, which reads the three budget rows of that year. On the
demo of 10,000 invoice lines the shell ran its statements in 7.5 ms of CPU,
of which 1.6 ms was the shell's own start and 5.8 ms the reading of the
schema (181 KB of view definitions, which the program reads too): the
statement itself took a fifth of a millisecond. The sales projection used
before reads the year's invoice summary view, 40 ms in the shell: it
measured the report as much as the start. Every declared output is measured
the same way by bench/windows (`bench/run windows 10000`, column "shell s").

The shell's time includes its own start and its reading of the schema, which
the program does too: the difference is what the program adds to what the
database needs for this report. It is taken pair by pair (the window's run
minus the shell's run of the same round), then the median."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "windows"))
import run as windows  # noqa: E402  (the windows' bench values and how to run them)

N_GROUPS = 5
MENU = "mniReportedePresupuestodeVentas1"
BUTTON = "btn1"
FILE = "Presupuesto de Ventas Compania.xls"


def window_steps(program, home):
    """The --set steps of the short window's output, as bench/windows runs it."""
    with open(os.path.join(HERE, "..", "windows", "salidas.tsv"), encoding="utf-8") as f:
        for line in f:
            menu, button, file, settings = line.rstrip("\n").split("\t")
            if menu == MENU and button == BUTTON and file == FILE:
                steps = windows.bench_values(program, home, MENU)
                for s in filter(None, settings.split(";")):
                    steps += ["--set", s]
                return steps
    sys.exit("salidas.tsv no declara %s de %s" % (FILE, MENU))


def shell_script(program, home, steps, work):
    """The window's report statements as a script for the sqlite3 shell."""
    short_log, full_log = os.path.join(work, "short.log"), os.path.join(work, "full.log")
    windows.run_program(program, home, MENU, steps, BUTTON, work, log=short_log, click=False)
    status, _, _, files, text, _ = windows.run_program(program, home, MENU, steps, BUTTON, work, log=full_log)
    if status != 0 or not files:
        sys.exit("la ventana no escribió su archivo:\n" + text[-500:])
    script = os.path.join(work, "query.sql")
    with open(script, "w") as f:
        subprocess.run([sys.executable, os.path.join(HERE, "..", "windows", "shell_statements.py"), short_log,
                        full_log], stdout=f, check=True)
    return script


def timed(command, env, stdin=None):
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=stdin)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("falló: " + " ".join(command))
    return wall, usage.ru_utime + usage.ru_stime


def main():
    program, hello, home = sys.argv[1:4]
    repeat = int(sys.argv[4]) if len(sys.argv) > 4 else int(os.environ.get("BENCH_REPEAT", "10"))
    steps = window_steps(program, home)
    window = ["--open", MENU] + steps + ["--click", BUTTON]
    one, many, shell = "una ventana", "%d ventanas, un proceso" % N_GROUPS, "shell: sus sentencias"
    with tempfile.TemporaryDirectory() as work:
        script = shell_script(program, home, steps, work)
        docs = os.path.join(work, "documentos")
        env = windows.program_env(home)
        base = [program, "--batch", "--user", "ADMIN", "--password", "ADMIN", "--documents", docs]
        sides = {
            "hello": [hello],
            one: base + window,
            many: base + window * N_GROUPS,
            shell: ["sqlite3", "-bail", "-csv", "-noheader", os.path.join(home, "demo.db")],
        }
        results = {name: ([], []) for name in sides}
        for _ in range(repeat):
            for name, command in sides.items():
                if name == shell:
                    with open(script) as sql:
                        wall, cpu = timed(command, env, stdin=sql)
                else:
                    wall, cpu = timed(command, env)
                results[name][0].append(wall)
                results[name][1].append(cpu)
    hello_wall = statistics.median(results["hello"][0])
    hello_cpu = statistics.median(results["hello"][1])
    print("demo: %s; ventana: %s %s" % (home, MENU, " ".join(window[2:])))
    print("%-30s %9s %9s %8s %8s" % ("", "pared s", "CPU s", "pared/h", "CPU/h"))
    medians = {}
    for name, (walls, cpus) in results.items():
        wall, cpu = statistics.median(walls), statistics.median(cpus)
        medians[name] = (wall, cpu)
        print("%-30s %9.3f %9.3f %8.2f %8.2f" % (name, wall, cpu, wall / hello_wall, cpu / hello_cpu))
    # Pair by pair: the window's run minus the shell's run of the same round.
    rest_walls = [w - s for w, s in zip(results[one][0], results[shell][0])]
    rest_cpus = [w - s for w, s in zip(results[one][1], results[shell][1])]
    rest_wall, rest_cpu = statistics.median(rest_walls), statistics.median(rest_cpus)
    print("%-30s %9.3f %9.3f %8.2f %8.2f" % ("una ventana menos el shell", rest_wall, rest_cpu,
                                              rest_wall / hello_wall, rest_cpu / hello_cpu))
    walls, cpus = results[many]
    print("por informe en un proceso: pared %.3f s, CPU %.3f s" % (statistics.median(walls) / N_GROUPS,
                                                                  statistics.median(cpus) / N_GROUPS))
    print("cada informe tras el primero: pared %.3f s, CPU %.3f s" % (
        (medians[many][0] - medians[one][0]) / (N_GROUPS - 1), (medians[many][1] - medians[one][1]) / (N_GROUPS - 1)))
    print("ratio=%.2f (pared de una ventana / hello, %d pares)" % (medians[one][0] / hello_wall, repeat))


main()
