#!/usr/bin/python3
"""Builds the small template workbooks the spreadsheet engine tests fill.

Usage: fixtures.py NAME OUTPUT.xlsx
Each fixture is one function below; its docstring says what it exercises.
"""
import sys

from openpyxl import Workbook
from openpyxl.formatting.rule import FormulaRule
from openpyxl.styles import Font, PatternFill
from openpyxl.workbook.defined_name import DefinedName

BOLD = Font(bold=True)
FILL = PatternFill("solid", fgColor="FFDDEEFF")


def basic():
    """Named values, one band row of mixed types, formulas that grow, rows
    and merges below the band, a second sheet that refers to the band."""
    wb = Workbook()
    ws = wb.active
    ws.title = "Reporte"
    ws["A1"] = "${titulo}"
    ws["A1"].font = Font(bold=True, size=14)
    ws.merge_cells("A1:F1")
    ws["A2"] = "Fecha de corte: ${fechadecorte}"
    ws["E2"] = "${fechadecorte}"
    ws["F2"] = "${tasa}"
    ws["F2"].number_format = "0.0000"
    for col, text in zip("ABCDEFG", ["Código", "Nombre", "Monto", "Fecha", "Doble", "%", "Nota"]):
        cell = ws[f"{col}4"]
        cell.value = text
        cell.font = BOLD
        cell.fill = FILL
    ws["A5"] = "${qrydatos.codigo}"
    ws["B5"] = "${qrydatos.nombre}"
    ws["C5"] = "${qrydatos.monto}"
    ws["C5"].number_format = "#,##0.00"
    ws["D5"] = "${qrydatos.fecha}"
    ws["E5"] = "=C5*2"
    ws["F5"] = "=C5/C$7"
    ws["G5"] = "Nota: ${qrydatos.nombre}"
    ws.merge_cells("G5:H5")
    ws["B7"] = "Total"
    ws["C7"] = "=SUM(C5)"
    ws["D7"] = "=COUNT(D5:D5)"
    ws["B9"] = "Fin del reporte"
    ws.merge_cells("B9:D9")
    ws.row_dimensions[9].height = 30
    ws.column_dimensions["B"].width = 33
    ws.freeze_panes = "A5"
    ws.conditional_formatting.add("C5:C5", FormulaRule(formula=["$C5>100"], fill=FILL))
    ws.print_title_rows = "4:4"
    ws.print_area = "A1:H9"
    wb.defined_names.append(DefinedName("montos", attr_text="Reporte!$C$5:$C$5"))
    other = wb.create_sheet("Resumen")
    other["A1"] = "Suma"
    other["B1"] = "=SUM(Reporte!C5:C5)"
    other["A2"] = "Abajo"
    other["B2"] = "=Reporte!B9"
    return wb


def groups():
    """A band with a group header and footer breaking on a column, subtotals
    in the footer and a grand total below."""
    wb = Workbook()
    ws = wb.active
    ws.title = "Grupos"
    ws["A1"] = "Compañía"
    ws["B1"] = "Documento"
    ws["C1"] = "Monto"
    ws["A2"] = "Compañía ${qrydatos.cia}"
    ws["A2"].font = BOLD
    ws["E2"] = "#grupo qrydatos.cia"
    ws["B3"] = "${qrydatos.doc}"
    ws["C3"] = "${qrydatos.monto}"
    ws["D3"] = "=C3*10"
    ws["A4"] = "Total ${qrydatos.cia}"
    ws["C4"] = "=SUBTOTAL(9,C3)"
    ws["D4"] = "=COUNTA(B3:B3)"
    ws["E4"] = "#pie qrydatos.cia"
    ws["A6"] = "Total general"
    ws["C6"] = "=SUBTOTAL(9,C2:C4)"
    return wb


def named_band():
    """The band given by a defined name called like the data set, two rows
    high, with a field of the data set outside it (its first row)."""
    wb = Workbook()
    ws = wb.active
    ws.title = "Hoja1"
    ws["A1"] = "Primera: ${qrydatos.nombre}"
    ws["A3"] = "${qrydatos.codigo}"
    ws["B3"] = "${qrydatos.monto}"
    ws["A4"] = "detalle"
    ws["B4"] = "=B3+1"
    ws["A6"] = "=SUM(B3:B4)"
    wb.defined_names.append(DefinedName("qrydatos", attr_text="Hoja1!$A$3:$B$4"))
    return wb


FIXTURES = {f.__name__: f for f in (basic, groups, named_band)}

if __name__ == "__main__":
    name, output = sys.argv[1], sys.argv[2]
    FIXTURES[name]().save(output)
