#!/usr/bin/python3
"""Reads a workbook back with openpyxl (an independent reader) and prints
what the tests check as JSON: per sheet its cells (value, type, number
format, quote prefix), merged ranges, row heights, column widths, frozen
pane, conditional formats; the defined names; and package facts."""
import datetime
import html
import json
import re
import sys
import zipfile

from openpyxl import load_workbook


def cell_value(value):
    if isinstance(value, datetime.datetime):
        return value.isoformat()
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value


def main(path, values=False):
    # values: the results the spreadsheet last calculated instead of formulas
    wb = load_workbook(path, data_only=values)
    out = {"sheets": {}, "names": {}, "package": {}}
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                cells[c.coordinate] = {
                    "value": cell_value(c.value),
                    "type": c.data_type,
                    "format": c.number_format,
                    "quote": bool(c.quotePrefix),
                    "bold": bool(c.font and c.font.b),
                }
        out["sheets"][ws.title] = {
            "cells": cells,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "heights": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height},
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
            "freeze": ws.freeze_panes,
            "conditional": sorted(
                (str(cf.sqref), [r.formula for r in cf.rules]) for cf in ws.conditional_formatting),
            "print_titles": ws.print_title_rows,
            "print_area": ws.print_area,
            "max_row": ws.max_row,
        }
    out["order"] = [ws.title for ws in wb.worksheets]
    for defined in wb.defined_names.definedName:
        out["names"][defined.name] = defined.attr_text
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        out["package"]["calcChain"] = any(n.endswith("calcChain.xml") for n in names)
        out["package"]["fullCalcOnLoad"] = b'fullCalcOnLoad="1"' in z.read("xl/workbook.xml")
        out["package"]["testzip"] = z.testzip()
        # Defined names as stored, sheet-local ones (print area, titles) included.
        workbook = z.read("xl/workbook.xml").decode("utf-8")
        out["package"]["definedNames"] = {
            name: html.unescape(text) for name, text in
            re.findall(r'<definedName name="([^"]*)"[^>]*>(.*?)</definedName>', workbook)}
    print(json.dumps(out, ensure_ascii=False, sort_keys=True))


if __name__ == "__main__":
    main(sys.argv[1], "--values" in sys.argv[2:])
