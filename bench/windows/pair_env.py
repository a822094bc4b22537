"""One program, two settings, paired: the same windows run alternately with
and without an environment setting (a switch such as REPORTERIA_SQL_THREADS=1
that keeps one thread), to measure what the setting costs or saves.

    pair_env.py PROGRAM HOME VARIABLE=VALUE [WINDOW ...]

HOME holds a demo.db. Runs BENCH_REPEAT pairs (default 5) per window and
prints the median CPU seconds, wall seconds and peak MB of each side and the
medians of the pairs' ratios (default settings / with the setting)."""
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402  (the windows and how to run them)


def main():
    program, home, setting = sys.argv[1:4]
    wanted = sys.argv[4:]
    variable, value = setting.split("=", 1)
    repeat = int(os.environ.get("BENCH_REPEAT", "5"))
    print("%-30s %8s %8s %8s %8s %7s %7s %6s %6s" % ("ventana", "cpu", "cpu set", "pared", "pared set",
                                                    "pico", "pico set", "r cpu", "r pared"))
    for name, menu, steps, button in run.WINDOWS:
        if wanted and not any(w.lower() in name.lower() for w in wanted):
            continue
        sides = {False: [], True: []}
        with tempfile.TemporaryDirectory() as work:
            for _ in range(repeat):
                for with_setting in (False, True):
                    if with_setting:
                        os.environ[variable] = value
                    else:
                        os.environ.pop(variable, None)
                    status, cpu, peak, files, text, wall = run.run_program(program, home, menu, steps, button, work)
                    for path in files:
                        if os.path.isfile(path):
                            os.remove(path)
                    if status != 0:
                        print("%s: estado %d\n%s" % (name, status, text[-500:]))
                        return 1
                    sides[with_setting].append((cpu, wall, peak))
        os.environ.pop(variable, None)
        med = {k: [statistics.median(x[i] for x in v) for i in range(3)] for k, v in sides.items()}
        r_cpu = statistics.median(a[0] / b[0] for a, b in zip(sides[False], sides[True]))
        r_wall = statistics.median(a[1] / b[1] for a, b in zip(sides[False], sides[True]))
        print("%-30s %8.2f %8.2f %8.2f %8.2f %7.0f %7.0f %6.2f %6.2f" % (
            name, med[False][0], med[True][0], med[False][1], med[True][1], med[False][2], med[True][2], r_cpu,
            r_wall), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
