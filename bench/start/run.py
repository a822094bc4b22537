"""A batch run of a short window from start to exit, against a Qt "hello".

    run.py PROGRAM HELLO HOME [REPEAT]

HOME holds a demo.db. Runs, alternated, REPEAT times each (default
BENCH_REPEAT or 10): the program in automation mode writing the short
window's workbook, the same window run N_GROUPS times in one process (one
log-in, several reports: one `--open ... --click ...` group each), and
HELLO (QApplication, one window shown, then quit). Prints the medians of
wall and CPU time of each and their ratios to hello's; the batch of N_GROUPS
reports also per report."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

N_GROUPS = 5
# The window whose statement takes least on the demo: the run is its start.
WINDOW = ["--open", "mniProyecciondeVentas1", "--set", "cbbMes=Enero", "--click", "btn1"]


def timed(command, env):
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("falló: " + " ".join(command))
    return wall, usage.ru_utime + usage.ru_stime


def main():
    program, hello, home = sys.argv[1:4]
    repeat = int(sys.argv[4]) if len(sys.argv) > 4 else int(os.environ.get("BENCH_REPEAT", "10"))
    with tempfile.TemporaryDirectory() as docs:
        env = dict(os.environ, DUVUVOD_HOME=home, QT_QPA_PLATFORM="offscreen")
        env.pop("REPORTERIA_SQL_LOG", None)
        base = [program, "--batch", "--user", "ADMIN", "--password", "ADMIN", "--documents", docs]
        sides = {
            "hello": [hello],
            "una ventana": base + WINDOW,
            "%d ventanas, un proceso" % N_GROUPS: base + WINDOW * N_GROUPS,
        }
        results = {name: ([], []) for name in sides}
        for _ in range(repeat):
            for name, command in sides.items():
                wall, cpu = timed(command, env)
                results[name][0].append(wall)
                results[name][1].append(cpu)
    hello_wall = statistics.median(results["hello"][0])
    hello_cpu = statistics.median(results["hello"][1])
    print("%-26s %9s %9s %8s %8s" % ("", "pared s", "CPU s", "pared/h", "CPU/h"))
    for name, (walls, cpus) in results.items():
        wall, cpu = statistics.median(walls), statistics.median(cpus)
        print("%-26s %9.3f %9.3f %8.2f %8.2f" % (name, wall, cpu, wall / hello_wall, cpu / hello_cpu))
    walls, cpus = results["%d ventanas, un proceso" % N_GROUPS]
    print("por informe en un proceso: pared %.3f s, CPU %.3f s" % (statistics.median(walls) / N_GROUPS,
                                                                  statistics.median(cpus) / N_GROUPS))
    one = statistics.median(results["una ventana"][0])
    print("ratio=%.2f (pared de una ventana / hello, %d pares)" % (one / hello_wall, repeat))


main()
