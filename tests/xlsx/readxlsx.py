#!/usr/bin/python3
"""Reads a workbook back with openpyxl (an independent reader) and prints
what the tests check as JSON: per sheet its cells (value, type, number
format, quote prefix), merged ranges, row heights, column widths, frozen
pane, conditional formats; the defined names; and package facts."""
import datetime
import json
import re
import sys
import zipfile
from xml.etree import ElementTree

from openpyxl import load_workbook


def cell_value(value):
    if isinstance(value, datetime.datetime):
        return value.isoformat()
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value


def ref_of(source):
    """The formula of a series' name, categories or values (None if absent)."""
    if source is None:
        return None
    for kind in ("strRef", "numRef", "multiLvlStrRef"):
        reference = getattr(source, kind, None)
        if reference is not None:
            return reference.f
    return None


def colour_of(series):
    """A series' own colour (its fill, else its line's) and its line's dash,
    as the chart gives them (None when the chart leaves them to the reader)."""
    properties = series.graphicalProperties
    colour = dash = None
    if properties is not None:
        for fill in (properties.solidFill, properties.line.solidFill if properties.line is not None else None):
            if fill is not None and fill.srgbClr is not None:
                colour = fill.srgbClr if isinstance(fill.srgbClr, str) else fill.srgbClr.val
                break
        if properties.line is not None and properties.line.prstDash is not None:
            dash = properties.line.prstDash
    return colour, dash


def title_of(chart):
    """The text of a chart's own title."""
    if chart.title is None or chart.title.tx is None or chart.title.tx.rich is None:
        return None
    return "".join(run.t for p in chart.title.tx.rich.p for run in (p.r or []))


def charts_of(ws):
    """The charts of a sheet: anchor row (0-based), title, the legend entries
    it hides, kind and every series' references and colour, in order, across
    the chart types of a combined chart."""
    charts = []
    for chart in ws._charts:
        anchor = getattr(chart.anchor, "_from", None)
        series = []
        for part in getattr(chart, "_charts", [chart]):
            for s in part.series:
                colour, dash = colour_of(s)
                series.append({"kind": part.tagname, "name": ref_of(s.tx),
                               "categories": ref_of(s.cat), "values": ref_of(s.val),
                               "colour": colour, "dash": dash})
        hidden = []
        if chart.legend is not None:
            hidden = [entry.idx for entry in chart.legend.legendEntry if entry.delete]
        charts.append({"anchor_row": anchor.row if anchor is not None else None, "series": series,
                       "title": title_of(chart), "legend_hidden": hidden})
    return charts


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
            "charts": charts_of(ws),
        }
    out["order"] = [ws.title for ws in wb.worksheets]
    for defined in wb.defined_names.definedName:
        out["names"][defined.name] = defined.attr_text
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        out["package"]["calcChain"] = any(n.endswith("calcChain.xml") for n in names)
        out["package"]["fullCalcOnLoad"] = b'fullCalcOnLoad="1"' in z.read("xl/workbook.xml")
        out["package"]["testzip"] = z.testzip()
        # As written, before a reader renumbers them: each chart's series
        # indexes and whether any cached values were left.
        out["package"]["charts"] = {
            name: {"idx": [int(i) for i in re.findall(r'<(?:\w+:)?ser><(?:\w+:)?idx val="(\d+)"',
                                                          z.read(name).decode("utf-8"))],
                   "caches": bool(re.search(r'<(?:\w+:)?(?:num|str)Cache\b', z.read(name).decode("utf-8")))}
            for name in names if re.match(r"xl/charts/chart\d+\.xml$", name)}
        # Defined names as stored, sheet-local ones (print area, titles) included.
        workbook = z.read("xl/workbook.xml").decode("utf-8")
        # Read as XML: the attributes may come in any order and quoting.
        out["package"]["definedNames"] = {
            element.get("name"): element.text or "" for element in
            ElementTree.fromstring(workbook.encode("utf-8")).iter(
                "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}definedName")}
    print(json.dumps(out, ensure_ascii=False, sort_keys=True))


if __name__ == "__main__":
    main(sys.argv[1], "--values" in sys.argv[2:])
