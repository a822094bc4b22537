"""The statements a report window sent, as a script for the sqlite3 shell.

Reads two SQL traces of the same window: one of a run that stops before
"Imprimir" (log-in, look-ups, checks) and one of the full run; the
statements of the report are the selects the full run sent after what both
runs sent first. They are rewritten only where the shell cannot read the
program's SQL Server text, the way the program's own SQLite layer does
(the rewrites of the aging and billing benchmarks):
  - parameters become ".parameter set" lines, dates as the Julian day
    numbers the program binds;
  - day(x), month(x), year(x) become the integer parts of strftime(...);
  - isnull(a, b) becomes ifnull(a, b); "char(39)+" becomes "char(39)||".
Exits with status 3 when a statement uses something else the shell lacks
(convert, getdate, string "+", ...): that window has no shell equivalent."""
import datetime
import re
import sys


def entries(path):
    text = open(path, encoding="utf-8").read()
    out = []
    # Each entry starts with "-- [connection] action", then the statement,
    # then one "-- :name = value (type)" line per parameter.
    parts = re.split(r"(?m)^(-- \[[^\]]*\] \w+)\n", text)
    for i in range(1, len(parts), 2):
        action = parts[i].rsplit(" ", 1)[-1]
        lines = parts[i + 1].rstrip("\n").split("\n")
        sql = "\n".join(l for l in lines if not l.startswith("-- :")).strip()
        params = [l for l in lines if l.startswith("-- :")]
        out.append((action, sql, params))
    return out


def julian(day):
    return (day - datetime.date(2000, 1, 1)).days + 2451544.5


def translate(sql):
    for function, pattern in (("day", "%d"), ("month", "%m"), ("year", "%Y")):
        sql = re.sub(r"\b%s\(([\w.]+)\)" % function,
                     lambda m: "CAST(strftime('%s', %s) AS INTEGER)" % (pattern, m.group(1)), sql)
    sql = re.sub(r"\bisnull\(", "ifnull(", sql, flags=re.IGNORECASE)
    sql = sql.replace("char(39)+", "char(39)||")
    if re.search(r"\b(convert|getdate|rbi_\w+)\s*\(", sql, re.IGNORECASE) or re.search(r"\btop\s+\d", sql, re.IGNORECASE):
        return None
    return sql


def main():
    before, full = entries(sys.argv[1]), entries(sys.argv[2])
    # What both runs sent first is the set-up; what the short run sent after
    # it (closing the window) is not the report either.
    common = 0
    while common < min(len(before), len(full)) and before[common] == full[common]:
        common += 1
    after_setup = [e for e in before[common:]]
    report = [e for e in full[common:]
              if e[1].lstrip().lower().startswith("select") and e not in after_setup]
    if not report:
        sys.exit("no report statement in " + sys.argv[2])
    print(".parameter init")
    for _, sql, params in report:
        for line in params:
            m = re.match(r"-- :(\w+) = (.*) \((\w+)\)$", line)
            if not m:
                continue
            name, value, kind = m.groups()
            if kind == "date":
                value = repr(julian(datetime.date.fromisoformat(value.strip("'"))))
            elif kind == "datetime":
                d = datetime.datetime.fromisoformat(value.strip("'"))
                value = repr(julian(d.date()) + (d - datetime.datetime.combine(d.date(), datetime.time())).total_seconds() / 86400)
            print(".parameter set :%s %s" % (name, value))
        translated = translate(sql)
        if translated is None:
            print("-- sin equivalente: " + sql.split("\n")[0], file=sys.stderr)
            sys.exit(3)
        print(translated + ";")


main()
