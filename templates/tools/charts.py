"""Charts of the monthly reports, added to their templates once built.

Each chart goes on its own sheet "Gráfico", after the report's sheets, sized
to print on one landscape page. Its series refer to the band rows of the
report sheet; the engine repeats or extends them as the bands grow (see
templates/README.md, "Charts"):

- values over several cells of one repeated block (a detail row, a group
  footer) give one series per data row or per group;
- values in one column of the detail row give one point per data row.

The functions below find the rows to chart in the built sheet (the band's
defined name, the group directives, the column headers), so that the
report layouts stay in their own modules. add_charts() is called by
make_templates.main() for every template; those without a chart function
are left exactly as they were built.
"""
from openpyxl.chart import BarChart, LineChart
from openpyxl.chart.data_source import AxDataSource, NumDataSource, NumRef, StrRef
from openpyxl.chart.layout import Layout, ManualLayout
from openpyxl.chart.series import Series, SeriesLabel
from openpyxl.utils import get_column_letter
from openpyxl.utils.cell import coordinate_from_string
from openpyxl.worksheet.page import PageMargins

CHART_SHEET = "Gráfico"
CHART_FUNCTIONS = []   # (template stem prefixes, function)


def chart_for(*prefixes):
    def register(function):
        CHART_FUNCTIONS.append((prefixes, function))
        return function
    return register


def add_charts(name, wb):
    for prefixes, function in CHART_FUNCTIONS:
        if name.startswith(prefixes):
            function(wb)
    return wb


# --- Finding the rows of a built template -----------------------------------

def band_area(wb, *names):
    """The sheet and first and last rows of the band named by the first of
    names that the workbook defines."""
    for defined in wb.defined_names.definedName:
        if defined.name in names:
            sheet, area = defined.attr_text.rsplit("!", 1)
            first, last = area.replace("$", "").split(":")
            return wb[sheet.strip("'")], coordinate_from_string(first)[1], coordinate_from_string(last)[1]
    raise KeyError(f"no band among {names}")


def cells_of_row(ws, row):
    """The cells the sheet holds in a row, read without creating any (an
    empty cell made by reading would change the saved sheet)."""
    return sorted((cell for (r, _), cell in ws._cells.items() if r == row), key=lambda cell: cell.column)


def rows_with(ws, first, last, predicate):
    return sorted({r for (r, _), cell in ws._cells.items()
                   if first <= r <= last and cell.value is not None and predicate(cell.value)})


def column_of(ws, row, text):
    for cell in cells_of_row(ws, row):
        if cell.value == text:
            return cell.column
    raise KeyError(f"no {text!r} in row {row} of {ws.title}")


def ref(ws, column1, row1, column2=None, row2=None):
    """An absolute reference on ws: 'Hoja'!$C$7 or 'Hoja'!$C$7:$N$7."""
    text = f"'{ws.title}'!${get_column_letter(column1)}${row1}"
    if column2 is not None:
        text += f":${get_column_letter(column2)}${row2}"
    return text


def series(values, name=None, categories=None):
    return Series(val=NumDataSource(numRef=NumRef(f=values)),
                  tx=SeriesLabel(strRef=StrRef(f=name)) if name else None,
                  cat=AxDataSource(strRef=StrRef(f=categories)) if categories else None)


# --- The chart sheet ----------------------------------------------------------

def styled(chart, title, money_axis=True):
    chart.title = title
    chart.width = 25.5
    chart.height = 17
    chart.legend.position = "b"
    chart.x_axis.delete = False
    chart.y_axis.delete = False
    if money_axis:
        chart.y_axis.number_format = "#,##0"
    # Room for the legend of many series under the plot.
    chart.layout = Layout(manualLayout=ManualLayout(x=0.02, y=0.08, w=0.96, h=0.72))
    return chart


def chart_sheet(wb, chart):
    ws = wb.create_sheet(CHART_SHEET)
    ws.add_chart(chart, "A1")
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = ws.PAPERSIZE_LETTER
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 1
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins = PageMargins(left=0.4, right=0.4, top=0.5, bottom=0.5)
    return ws


def monthly_lines(ws, header, month_rows, name_column, title):
    """A line per written instance of each row in month_rows: the twelve
    month columns under the headers Enero..Diciembre."""
    january, december = column_of(ws, header, "Enero"), column_of(ws, header, "Diciembre")
    chart = LineChart()
    for row in month_rows:
        chart.series.append(series(ref(ws, january, row, december, row), ref(ws, name_column, row),
                                   ref(ws, january, header, december, header)))
    return straight(styled(chart, title))


def straight(line_chart):
    """Straight segments: a smoothed curve would show months below zero."""
    for s in line_chart.series:
        s.smooth = False
    return line_chart


# --- The reports ----------------------------------------------------------------

@chart_for("t_ventaspormes_")
def sales_history_chart(wb):
    """Sales by month: one line per company, or per company total when the
    rows are divisions or locations grouped by company."""
    ws, first, last = band_area(wb, "qryRepLocalidad")
    header = first - 1
    footers = rows_with(ws, first, last, lambda v: v == "#pie qryRepLocalidad.cia_codigo")
    if footers:
        chart = monthly_lines(ws, header, footers[-1:], 1, "Ventas por mes: total de cada compañía")
    else:
        chart = monthly_lines(ws, header, [first], column_of(ws, header, "Nombre"), "Ventas por mes por compañía")
    chart_sheet(wb, chart)


@chart_for("t_ventas_vendedor_")
def salesperson_chart(wb):
    """A bar per salesperson: the total sales of the month."""
    ws, first, last = band_area(wb, "qryRepLocalidad")
    header = first - 1
    detail = rows_with(ws, first, last, lambda v: v == "${qryRepLocalidad.ven_codigo}")[0]
    total = column_of(ws, header, "Total Ventas")
    chart = BarChart()
    chart.type = "bar"
    chart.series.append(series(ref(ws, total, detail), ref(ws, total, header),
                               ref(ws, column_of(ws, header, "Nombre"), detail)))
    chart.x_axis.scaling.orientation = "maxMin"   # the first salesperson on top
    chart.gapWidth = 40
    chart_sheet(wb, styled(chart, "Ventas por vendedor"))


@chart_for("t_ventas_forecast_")
def sales_forecast_chart(wb):
    """Sales of each month as columns and the budget as a line: per company
    when the rows are companies; per company total when they are divisions
    or locations grouped by company (a pair per location would leave no room
    for the plot beside its legend)."""
    ws, first, last = band_area(wb, "qryRepLocalidad")
    january = rows_with(ws, first, last, lambda v: v == "Enero")[0]
    december = rows_with(ws, first, last, lambda v: v == "Diciembre")[0]
    header = rows_with(ws, 1, first, lambda v: v == "Presupuesto")[0]
    sales, budget = column_of(ws, header, "Ventas"), column_of(ws, header, "Presupuesto")
    footers = rows_with(ws, first, last, lambda v: v == "#pie qryRepLocalidad.cia_codigo")
    bars, line = BarChart(), LineChart()
    # The engine gives each company one colour for its bar and its line (the
    # line dashed); the names tell them apart in the legend.
    if footers:
        footer = footers[0]
        sales_total, budget_total, months = month_totals(ws, header, footer, january, december, sales, budget)
        sales_name, budget_name = series_names(ws, footer)
        bars.series.append(series(sales_total, sales_name, months))
        line.series.append(series(budget_total, budget_name, months))
        title = "Ventas (columnas) y presupuesto (línea): total de cada compañía"
    else:
        key = january - 1
        months = ref(ws, 1, january, 1, december)
        sales_name, budget_name = series_names(ws, key)
        bars.series.append(series(ref(ws, sales, january, sales, december), sales_name, months))
        line.series.append(series(ref(ws, budget, january, budget, december), budget_name, months))
        title = "Ventas (columnas) y presupuesto (línea) por mes"
    # The names (and the company totals) lie in hidden cells: a chart that
    # plotted visible cells only would name its series "Column B".
    bars.visible_cells_only = False
    bars += straight(line)
    chart_sheet(wb, styled(bars, title))


def series_names(ws, row):
    """Hidden cells right of the sheet's columns on a company's row, naming
    its two series: "<company> ventas" and "<company> presupuesto". Returns
    their references. They keep a column clear of the group directives."""
    start = ws.max_column + 3
    for offset, what in enumerate(("ventas", "presupuesto")):
        ws.cell(row=row, column=start + offset, value=f"${{qryRepLocalidad.cia_descripcion}} {what}")
        ws.column_dimensions[get_column_letter(start + offset)].hidden = True
    return ref(ws, start, row), ref(ws, start + 1, row)


def month_totals(ws, header, footer, january, december, sales, budget):
    """Hidden cells right of the sheet's columns: the month names on the
    header row, and on the company footer the company's sales and budget of
    each month (SUMIF over its month rows: in a footer, a reference to the
    detail rows covers the rows of that group). Returns the references of
    the sales, the budgets and the month names."""
    start = ws.max_column + 2
    for m in range(12):
        month = ws._cells[(january + m, 1)].value
        ws.cell(row=header, column=start + m, value=month)
        for offset, column in ((0, sales), (12, budget)):
            values = f"{get_column_letter(column)}{january}:{get_column_letter(column)}{december}"
            ws.cell(row=footer, column=start + offset + m,
                    value=f'=SUMIF(A{january}:A{december},"{month}",{values})')
    for column in range(start, start + 24):
        ws.column_dimensions[get_column_letter(column)].hidden = True
    return (ref(ws, start, footer, start + 11, footer), ref(ws, start + 12, footer, start + 23, footer),
            ref(ws, start, header, start + 11, header))


@chart_for("t_preventa_", "t_preventas_", "t_preingresos_")
def budget_chart(wb):
    """The budget of each month: a line per company (its total line in the
    detailed reports), or per company total when the rows are divisions or
    locations grouped by company."""
    datasets = ("qryRepCompania", "qryRepDivision", "qryRepLocalidad")
    ws, first, last = band_area(wb, *datasets)
    header = first - 1
    footers = rows_with(ws, first, last, lambda v: v in {f"#pie {ds}.cia_codigo" for ds in datasets})
    if footers:
        # A detailed report's company footer has a line per kind, the total last.
        chart = monthly_lines(ws, header, [footers[-1]], 1, "Presupuesto por mes: total de cada compañía")
        chart.series[0].tx = SeriesLabel(strRef=StrRef(f=ref(ws, 1, footers[0])))
    else:
        detailed = any(cell.value == "Concepto" for cell in cells_of_row(ws, header))
        total = rows_with(ws, first, last, lambda v: v == "Total")[0] if detailed else first
        chart = monthly_lines(ws, header, [total], 2, "Presupuesto por mes por compañía")
        chart.series[0].tx = SeriesLabel(strRef=StrRef(f=ref(ws, 2, first)))
    chart_sheet(wb, chart)


@chart_for("t_ingresos_forcast_")
def income_forecast_chart(wb):
    """Per company or division: the month's income budget beside what was
    taken in."""
    ws, first, last = band_area(wb, "qryRepDivision")
    header = first - 1
    detail = rows_with(ws, first, last,
                       lambda v: v in ("${qryRepDivision.cia_codigo}", "${qryRepDivision.div_codigo}"))[0]
    names = ref(ws, 2, detail)
    chart = BarChart()
    for caption in ("Presupuesto Total", "Ejecutado Total"):
        column = column_of(ws, header, caption)
        chart.series.append(series(ref(ws, column, detail), ref(ws, column, header), names))
    chart_sheet(wb, styled(chart, "Presupuesto de ingresos vs ejecutado del mes"))
