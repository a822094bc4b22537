#!/usr/bin/python3
"""Checks that the committed generated sources are what their scripts write.

The shipped spreadsheet templates (templates/*.xlsx) and the demo's month
views (demo/schema/55_sales_monthly.sql, 95_budget_views.sql) are generated
by Python scripts, and the scripts are their source: a template restyled by
hand and committed would be lost at the next regeneration. This check runs
the scripts into a temporary folder and compares, part by part, with the
committed files. Workbooks are compared by the content of their zip entries,
leaving out the creation and modification times openpyxl writes into
docProps/core.xml. Exits 1 naming every difference.

    /usr/bin/python3 scripts/check_generated.py
"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "templates")
SCHEMA = os.path.join(ROOT, "demo", "schema")
MONTH_VIEWS = ["55_sales_monthly.sql", "95_budget_views.sql"]

# The times of creation and modification: the only parts that differ from
# one run of the generator to the next.
TIMES = re.compile(rb"<dcterms:(created|modified)([^>]*)>[^<]*</dcterms:\1>")


def workbook_parts(path):
    with zipfile.ZipFile(path) as z:
        parts = {}
        for name in z.namelist():
            data = z.read(name)
            if name == "docProps/core.xml":
                data = TIMES.sub(rb"<dcterms:\1\2/>", data)
            parts[name] = data
        return parts


def compare_workbooks(committed, generated):
    """The names of the parts that differ, are missing or are extra."""
    a, b = workbook_parts(committed), workbook_parts(generated)
    differences = []
    for name in sorted(set(a) | set(b)):
        if name not in a:
            differences.append(f"{name}: only in the generated workbook")
        elif name not in b:
            differences.append(f"{name}: only in the committed workbook")
        elif a[name] != b[name]:
            differences.append(f"{name}: differs")
    return differences


def run(script, out):
    subprocess.run([sys.executable, script, "--out", out], check=True,
                   stdout=subprocess.DEVNULL)


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="rbi-generated-") as out:
        run(os.path.join(TEMPLATES, "tools", "make_templates.py"), out)
        run(os.path.join(ROOT, "demo", "tools", "make_month_views.py"), out)

        generated = sorted(f for f in os.listdir(out) if f.endswith(".xlsx"))
        committed = sorted(f for f in os.listdir(TEMPLATES) if f.endswith(".xlsx"))
        for name in sorted(set(committed) - set(generated)):
            failures.append(f"templates/{name}: no generator writes it")
        for name in sorted(set(generated) - set(committed)):
            failures.append(f"templates/{name}: generated but not committed")
        for name in sorted(set(committed) & set(generated)):
            for difference in compare_workbooks(os.path.join(TEMPLATES, name),
                                                os.path.join(out, name)):
                failures.append(f"templates/{name}: {difference}")

        for name in MONTH_VIEWS:
            with open(os.path.join(SCHEMA, name), "rb") as f:
                committed_text = f.read()
            with open(os.path.join(out, name), "rb") as f:
                generated_text = f.read()
            if committed_text != generated_text:
                failures.append(f"demo/schema/{name}: differs from demo/tools/make_month_views.py")

    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} difference(s): run the generators and commit their output "
              "(see templates/README.md)")
        return 1
    print(f"{len(committed)} templates and {len(MONTH_VIEWS)} view files match their generators")
    return 0


if __name__ == "__main__":
    sys.exit(main())
