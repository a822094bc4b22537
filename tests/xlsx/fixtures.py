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


def charts():
    """A band grouped by company (header row 4, detail row 5, footer row 6)
    with three months per row, and charts over it: on "Gráfico" a line per
    detail row (its values C5:E5), a line per company footer (C6:E6) and a
    chart whose series cover the whole band (C4:C6); beside the table, a bar
    chart anchored below the band taking one column of the detail row (its
    categories B5, its values F5)."""
    from openpyxl.chart import BarChart, LineChart
    from openpyxl.chart.data_source import AxDataSource, NumDataSource, NumRef, StrRef
    from openpyxl.chart.series import Series, SeriesLabel

    def series(values, name, categories):
        return Series(val=NumDataSource(numRef=NumRef(f=values)), tx=SeriesLabel(strRef=StrRef(f=name)),
                      cat=AxDataSource(strRef=StrRef(f=categories)))

    wb = Workbook()
    ws = wb.active
    ws.title = "Reporte"
    ws["A1"] = "${titulo}"
    for col, text in zip("ABCDEF", ["Compañía", "Vendedor", "Enero", "Febrero", "Marzo", "Total"]):
        ws[f"{col}3"] = text
    ws["A4"] = "Compañía ${qrydatos.cia}"
    ws["H4"] = "#grupo qrydatos.cia"
    ws["A5"] = "${qrydatos.cia}"
    ws["B5"] = "${qrydatos.nombre}"
    for col, field in zip("CDE", ["m1", "m2", "m3"]):
        ws[f"{col}5"] = f"${{qrydatos.{field}}}"
        ws[f"{col}6"] = f"=SUBTOTAL(9,{col}5)"
    ws["F5"] = "=SUM(C5:E5)"
    ws["F6"] = "=SUBTOTAL(9,F5)"
    ws["A6"] = "Total ${qrydatos.cia}"
    ws["H6"] = "#pie qrydatos.cia"
    ws["A8"] = "Fin del reporte"

    bars = BarChart()
    bars.series.append(series("'Reporte'!$F$5", "'Reporte'!$F$3", "'Reporte'!$B$5"))
    ws.add_chart(bars, "J10")

    chart_sheet = wb.create_sheet("Gráfico")
    months = "'Reporte'!$C$3:$E$3"
    for anchor, values, name in (("A1", "'Reporte'!$C$5:$E$5", "'Reporte'!$B$5"),
                                 ("A20", "'Reporte'!$C$6:$E$6", "'Reporte'!$A$6"),
                                 ("A40", "'Reporte'!$C$4:$C$6", "'Reporte'!$A$1")):
        line = LineChart()
        line.series.append(series(values, name, months))
        chart_sheet.add_chart(line, anchor)
    return wb


def paired():
    """The charts fixture's band with one combined chart on "Gráfico": per
    detail row its months as bars (C5:E5) and, as a line, the same months
    (C5:E5) of a second series: two series repeated per data row."""
    from openpyxl.chart import BarChart, LineChart
    from openpyxl.chart.data_source import AxDataSource, NumDataSource, NumRef, StrRef
    from openpyxl.chart.series import Series, SeriesLabel

    def series(values, name, categories):
        return Series(val=NumDataSource(numRef=NumRef(f=values)), tx=SeriesLabel(strRef=StrRef(f=name)),
                      cat=AxDataSource(strRef=StrRef(f=categories)))

    wb = charts()
    for sheet in wb.worksheets:
        sheet._charts = []
    months = "'Reporte'!$C$3:$E$3"
    bars, line = BarChart(), LineChart()
    bars.title = "Ventas y presupuesto"
    bars.series.append(series("'Reporte'!$C$5:$E$5", "'Reporte'!$B$5", months))
    line.series.append(series("'Reporte'!$C$5:$E$5", "'Reporte'!$A$5", months))
    bars += line
    wb["Gráfico"].add_chart(bars, "A1")
    return wb


FIXTURES = {f.__name__: f for f in (basic, groups, named_band, charts, paired)}

if __name__ == "__main__":
    name, output = sys.argv[1], sys.argv[2]
    FIXTURES[name]().save(output)
    if name == "charts":
        # A template saved by a spreadsheet program keeps the values it last
        # showed beside each reference.
        import zipfile
        with zipfile.ZipFile(output) as z:
            parts = {info.filename: z.read(info.filename) for info in z.infolist()}
        cache = b"<numCache><formatCode>General</formatCode><ptCount val=\"1\"/></numCache>"
        parts["xl/charts/chart2.xml"] = parts["xl/charts/chart2.xml"].replace(b"</f></numRef>", b"</f>" + cache + b"</numRef>")
        with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as z:
            for part, data in parts.items():
                z.writestr(part, data)
