#!/usr/bin/python3
"""The benchmark's template: a title, a named value, a header row and one
band row of twelve fields of qrydatos with number and date formats, and a
total under the band."""
import sys

from openpyxl import Workbook
from openpyxl.styles import Font, PatternFill

COLUMNS = [
    ("codigo", "@"), ("nombre", "@"), ("cantidad", "#,##0"), ("dias", "0"),
    ("monto", "#,##0.00"), ("itbis", "#,##0.00"), ("tasa", "0.0000"), ("fecha", "dd/mm/yyyy"),
    ("vence", "dd/mm/yyyy"), ("estado", "@"), ("numero", "0"), ("balance", "#,##0.00"),
]

wb = Workbook()
ws = wb.active
ws.title = "Datos"
ws["A1"] = "Prueba de rendimiento"
ws["A1"].font = Font(bold=True, size=14)
ws["A2"] = "Fecha de corte: ${fechadecorte}"
for index, (name, fmt) in enumerate(COLUMNS, start=1):
    header = ws.cell(row=4, column=index, value=name)
    header.font = Font(bold=True)
    header.fill = PatternFill("solid", fgColor="FFDDEEFF")
    cell = ws.cell(row=5, column=index, value="${qrydatos.%s}" % name)
    cell.number_format = fmt
ws["D7"] = "Total"
ws["E7"] = "=SUM(E5)"
ws.freeze_panes = "A5"
wb.save(sys.argv[1])
