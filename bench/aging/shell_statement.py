"""Turns the last statement over a given view in a program SQL trace into a
script for the sqlite3 shell: the parameters become ".parameter set" lines
(dates as the Julian day numbers the program binds) and SQL Server's string
concatenation "char(39)+" becomes SQLite's "char(39)||"."""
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
print(statement.replace("char(39)+", "char(39)||") + ";")
