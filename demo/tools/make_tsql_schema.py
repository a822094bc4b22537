#!/usr/bin/env python3
"""Writes demo/sqlserver/schema.sql: the demo schema as T-SQL for SQL Server,
translated from the SQLite schema files (demo/schema/*.sql), which stay its
one source. Run it after changing a schema file; the output is committed and
the test generated_sources checks that it is current.

Translation:
  TEXT COLLATE NOCASE   nvarchar(60) in a key or index, nvarchar(400) elsewhere
                        (the database's own collation, case-insensitive, applies)
  INTEGER / REAL        int / float;  DATE, DATETIME  datetime
  INTEGER PRIMARY KEY AUTOINCREMENT   int IDENTITY(1,1) PRIMARY KEY
  CAST(strftime('%Y', x) AS INTEGER)  year(x)  (%m month, %d day)
  a || b                a + b;  trim(x)  ltrim(rtrim(x));  "name"  [name]
  an index on expressions             left out (SQL Server indexes columns)
Each statement ends with a line "GO", as sqlcmd and the program's loader
(reporteria-bi --make-demo --target) read it.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMA = os.path.join(HERE, "..", "schema")
OUT = os.path.join(HERE, "..", "sqlserver")


def statements(text):
    """The statements of a file (comments kept with the statement they precede)."""
    out, current, quote, i = [], [], None, 0
    while i < len(text):
        ch = text[i]
        if not quote and text.startswith("--", i):
            end = text.find("\n", i)
            end = len(text) if end < 0 else end
            current.append(text[i:end])
            i = end
            continue
        current.append(ch)
        i += 1
        if quote:
            if ch == quote:
                quote = None
        elif ch in "'\"":
            quote = ch
        elif ch == ";":
            out.append("".join(current).strip())
            current = []
    rest = "".join(current).strip()
    if rest:
        out.append(rest)
    return out


def split_comment(stmt):
    lines = stmt.split("\n")
    head = []
    while lines and (lines[0].strip().startswith("--") or not lines[0].strip()):
        head.append(lines.pop(0))
    return "\n".join(head), "\n".join(lines)


def key_columns(all_statements):
    """table -> columns named in its primary key or any index."""
    keys = {}
    for stmt in all_statements:
        _, body = split_comment(stmt)
        m = re.match(r"CREATE\s+(?:UNIQUE\s+)?INDEX\s+\w+\s+ON\s+(\w+)\s*\((.*)\)\s*;", body, re.S | re.I)
        if m:
            keys.setdefault(m.group(1).lower(), set()).update(
                c.strip().split()[0].lower() for c in m.group(2).split(",") if re.match(r"\s*\w+\s*$", c))
        m = re.match(r"CREATE\s+TABLE\s+(\w+)", body, re.I)
        if m:
            table = m.group(1).lower()
            for pk in re.findall(r"PRIMARY\s+KEY\s*\(([^)]*)\)", body, re.I):
                keys.setdefault(table, set()).update(c.strip().lower() for c in pk.split(","))
            for col in re.findall(r"^\s*(\w+)\s+\w+[^,\n]*PRIMARY\s+KEY", body, re.I | re.M):
                keys.setdefault(table, set()).add(col.lower())
    return keys


def column_type(table, column, sqlite_type, keys):
    t = sqlite_type.upper()
    if t == "TEXT":
        return "nvarchar(60)" if column.lower() in keys.get(table, set()) else "nvarchar(400)"
    if t == "INTEGER":
        return "int"
    if t == "REAL":
        return "float"
    if t in ("DATE", "DATETIME"):
        return "datetime"
    raise ValueError(f"{table}.{column}: type {sqlite_type} has no translation")


def translate_table(body, keys):
    table = re.match(r"CREATE\s+TABLE\s+(\w+)", body, re.I).group(1).lower()

    def column(m):
        lead, name, typ = m.group(1), m.group(2), m.group(3)
        return f"{lead}{name} {column_type(table, name, typ, keys)}"

    body = re.sub(r"\s*COLLATE\s+NOCASE", "", body, flags=re.I)
    body = re.sub(r"PRIMARY\s+KEY\s+AUTOINCREMENT", "IDENTITY(1,1) PRIMARY KEY", body, flags=re.I)
    return re.sub(r"([(,][ \t]*(?:--[^\n]*)?\s*)(\w+)\s+(TEXT|INTEGER|REAL|DATE|DATETIME)\b", column, body, flags=re.I)


def translate_expression(sql):
    parts = {"%Y": "year", "%m": "month", "%d": "day"}
    sql = re.sub(r"CAST\(strftime\('(%[Ymd])',\s*([\w.]+)\)\s+AS\s+INTEGER\)",
                 lambda m: f"{parts[m.group(1)]}({m.group(2)})", sql, flags=re.I)
    sql = sql.replace("||", "+")
    casts = {"TEXT": "nvarchar(400)", "INTEGER": "int", "REAL": "float"}
    sql = re.sub(r"\bAS\s+(TEXT|INTEGER|REAL)\)", lambda m: f"AS {casts[m.group(1).upper()]})", sql, flags=re.I)
    # trim(x) with x free of nested parentheses beyond one level.
    sql = re.sub(r"\btrim\(((?:[^()]|\([^()]*\))*)\)", r"ltrim(rtrim(\1))", sql, flags=re.I)
    sql = re.sub(r'"([^"\n]+)"', r"[\1]", sql)
    return sql


def translate(stmt, keys):
    comment, body = split_comment(stmt)
    body = body.rstrip(";").rstrip()
    if not body:
        return None
    if re.match(r"CREATE\s+TABLE", body, re.I):
        body = translate_table(body, keys)
    elif re.match(r"CREATE\s+(UNIQUE\s+)?INDEX", body, re.I):
        if "(" in body[body.index("(") + 1:]:
            return None  # an index on expressions
    elif re.match(r"CREATE\s+VIEW", body, re.I):
        body = translate_expression(body)
    else:
        raise ValueError("statement with no translation: " + body[:60])
    return (comment + "\n" if comment else "") + body + "\nGO\n"


def generate():
    files = sorted(f for f in os.listdir(SCHEMA) if f.endswith(".sql"))
    per_file = []
    for name in files:
        with open(os.path.join(SCHEMA, name), encoding="utf-8") as f:
            per_file.append((name, statements(f.read())))
    keys = key_columns([s for _, stmts in per_file for s in stmts])
    out = ["-- The demo schema for SQL Server (T-SQL), translated from demo/schema/*.sql.\n"
           "-- Generated by demo/tools/make_tsql_schema.py; edit the SQLite schema, not this file.\n"
           "-- Run it in an empty database whose collation is case-insensitive\n"
           "-- (for example Modern_Spanish_CI_AS), or let reporteria-bi --make-demo --target do it.\n"]
    for name, stmts in per_file:
        out.append(f"\n-- {name}\n")
        for stmt in stmts:
            translated = translate(stmt, keys)
            if translated:
                out.append(translated)
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=OUT, help="folder to write schema.sql into")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    path = os.path.join(args.out, "schema.sql")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(generate())
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
