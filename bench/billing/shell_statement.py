"""Turns the last statement over a given view in a program SQL trace into a
script for the sqlite3 shell, rewriting only what the shell cannot read and
the program's own SQLite layer rewrites the same way:
  - the parameters become ".parameter set" lines (dates as the Julian day
    numbers the program binds);
  - SQL Server's day(x), month(x) and year(x) become the integer parts of
    strftime('%d' / '%m' / '%Y', x), and isnull(a, b) becomes ifnull(a, b)."""
import datetime
import re
import sys

log_path, view = sys.argv[1], sys.argv[2]
text = open(log_path, encoding="utf-8").read()

# Each entry starts with "-- [connection] action", then the statement, then
# one "-- :name = value (type)" line per parameter.
entries = re.split(r"(?m)^-- \[[^\]]*\] \w+\n", text)
statement, params = None, []
for entry in entries:
    lines = entry.rstrip("\n").split("\n")
    sql = [l for l in lines if not l.startswith("-- :")]
    if any(view in l for l in sql):
        statement = "\n".join(sql).strip()
        params = [l for l in lines if l.startswith("-- :")]
if statement is None:
    sys.exit("no statement over %s in %s" % (view, log_path))


def julian(day):
    return (day - datetime.date(2000, 1, 1)).days + 2451544.5


print(".parameter init")
for line in params:
    m = re.match(r"-- :(\w+) = (.*) \((\w+)\)$", line)
    if not m:
        sys.exit("unreadable parameter line: " + line)
    name, value, kind = m.groups()
    if kind == "date":
        value = repr(julian(datetime.date.fromisoformat(value.strip("'"))))
    print(".parameter set :%s %s" % (name, value))

for function, pattern in (("day", "%d"), ("month", "%m"), ("year", "%Y")):
    statement = re.sub(r"\b%s\(([\w.]+)\)" % function,
                       lambda m: "CAST(strftime('%s', %s) AS INTEGER)" % (pattern, m.group(1)), statement)
statement = re.sub(r"\bisnull\(", "ifnull(", statement)
print(statement + ";")
