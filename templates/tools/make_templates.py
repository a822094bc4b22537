#!/usr/bin/python3
"""Generates the default report templates shipped in templates/.

Run with the system interpreter (Debian's python3-openpyxl):

    /usr/bin/python3 templates/tools/make_templates.py            # all
    /usr/bin/python3 templates/tools/make_templates.py t_ejemplo  # one
    /usr/bin/python3 templates/tools/make_templates.py --out DIR  # elsewhere

Each template is one function decorated with @template whose name is the
template's file stem; most call standard_report(), which lays out what an
accountant expects of a printed report: title, company, the report's named
values, column headers, one band row per data row with number and date
formats, optional group subtotals and a total row. The syntax the engine
understands is described in templates/README.md.
"""
import os
import sys
from dataclasses import dataclass, field

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.utils import get_column_letter
from openpyxl.worksheet.page import PageMargins

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.dirname(HERE)

FORMATS = {
    "text": "@",
    "money": "#,##0.00",
    "int": "#,##0",
    # Years, document numbers and numeric codes: digits only, never a
    # thousands separator (a receipt 2516 must not read "2,516").
    "code": "0",
    "date": "dd/mm/yyyy",
    "percent": "0.00%",
}
TITLE_FONT = Font(name="Calibri", size=14, bold=True, color="FF1F3864")
SUBTITLE_FONT = Font(name="Calibri", size=11, bold=True)
HEADER_FONT = Font(name="Calibri", size=10, bold=True, color="FFFFFFFF")
HEADER_FILL = PatternFill("solid", fgColor="FF1F3864")
GROUP_FILL = PatternFill("solid", fgColor="FFD9E1F2")
TOTAL_FILL = PatternFill("solid", fgColor="FFBDD7EE")
BODY_FONT = Font(name="Calibri", size=10)
BOLD_FONT = Font(name="Calibri", size=10, bold=True)
THIN = Side(style="thin", color="FF8EA9DB")
HEADER_BORDER = Border(bottom=THIN, top=THIN)
TOTAL_BORDER = Border(top=Side(style="thin"), bottom=Side(style="double"))


@dataclass
class Column:
    header: str
    field: str                 # column of the data set
    kind: str = "text"         # text, money, int, code, date, percent
    width: float = 14
    total: bool = False        # summed in group footers and the total row


@dataclass
class Report:
    title: str
    columns: list
    dataset: str = "qrydatos"
    lines: list = field(default_factory=list)   # lines under the title, may hold ${...}
    group_by: str = None       # break column: a header and a subtotal per value
    group_label: str = None    # header text, e.g. "Compañía: ${qrydatos.cia_codigo}"
    landscape: bool = True
    filters: bool = True       # a "${filtros}" line: the filters the report ran with


TEMPLATES = {}


def template(function):
    TEMPLATES[function.__name__] = function
    return function


def standard_report(report):
    wb = Workbook()
    ws = wb.active
    ws.title = "Reporte"
    last = len(report.columns)
    last_letter = get_column_letter(last)
    ds = report.dataset

    ws["A1"] = "${compania}"
    ws["A1"].font = SUBTITLE_FONT
    ws["A2"] = report.title
    ws["A2"].font = TITLE_FONT
    ws.merge_cells(f"A1:{last_letter}1")
    ws.merge_cells(f"A2:{last_letter}2")
    row = 3
    for line in list(report.lines) + (["${filtros}"] if report.filters else []):
        ws.cell(row=row, column=1, value=line).font = BODY_FONT
        ws.merge_cells(f"A{row}:{last_letter}{row}")
        row += 1
    row += 1

    header_row = row
    for index, column in enumerate(report.columns, start=1):
        cell = ws.cell(row=header_row, column=index, value=column.header)
        cell.font = HEADER_FONT
        cell.fill = HEADER_FILL
        cell.border = HEADER_BORDER
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        ws.column_dimensions[get_column_letter(index)].width = column.width
    ws.row_dimensions[header_row].height = 28
    row += 1

    directive_column = last + 2   # outside the printed columns; emptied when filled
    band_first = row
    if report.group_by:
        label = report.group_label or f"${{{ds}.{report.group_by}}}"
        ws.cell(row=row, column=1, value=label).font = BOLD_FONT
        for index in range(1, last + 1):
            ws.cell(row=row, column=index).fill = GROUP_FILL
        ws.cell(row=row, column=directive_column, value=f"#grupo {ds}.{report.group_by}")
        row += 1
    detail_row = row
    for index, column in enumerate(report.columns, start=1):
        cell = ws.cell(row=row, column=index, value=f"${{{ds}.{column.field}}}")
        cell.font = BODY_FONT
        cell.number_format = FORMATS[column.kind]
        if column.kind != "text":
            cell.alignment = Alignment(horizontal="right")
    row += 1
    if report.group_by:
        ws.cell(row=row, column=1, value=f"Total ${{{ds}.{report.group_by}}}").font = BOLD_FONT
        for index, column in enumerate(report.columns, start=1):
            cell = ws.cell(row=row, column=index)
            if column.total:
                letter = get_column_letter(index)
                cell.value = f"=SUBTOTAL(9,{letter}{detail_row})"
                cell.number_format = FORMATS[column.kind]
                cell.font = BOLD_FONT
            cell.border = Border(top=THIN)
        ws.cell(row=row, column=directive_column, value=f"#pie {ds}.{report.group_by}")
        row += 1
    band_last = row - 1
    row += 1

    if any(column.total for column in report.columns):
        ws.cell(row=row, column=1, value="Total general").font = BOLD_FONT
        for index, column in enumerate(report.columns, start=1):
            cell = ws.cell(row=row, column=index)
            cell.fill = TOTAL_FILL
            cell.border = TOTAL_BORDER
            if column.total:
                letter = get_column_letter(index)
                # SUBTOTAL skips the group subtotals inside its range.
                cell.value = f"=SUBTOTAL(9,{letter}{band_first}:{letter}{band_last})"
                cell.number_format = FORMATS[column.kind]
                cell.font = BOLD_FONT
        row += 1

    ws.column_dimensions[get_column_letter(directive_column)].hidden = True
    ws.freeze_panes = ws.cell(row=header_row + 1, column=1)
    ws.print_title_rows = f"{header_row}:{header_row}"
    ws.page_setup.orientation = "landscape" if report.landscape else "portrait"
    ws.page_setup.paperSize = ws.PAPERSIZE_LETTER
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins = PageMargins(left=0.4, right=0.4, top=0.6, bottom=0.6)
    ws.oddFooter.right.text = "Página &P de &N"
    ws.oddFooter.left.text = "&D &T"
    return wb


@template
def t_ejemplo():
    """A generic sample: documents of a data set qrydatos, grouped by company."""
    return standard_report(Report(
        title="Reporte de ejemplo",
        lines=["Fecha de corte: ${fechadecorte}"],
        filters=False,
        group_by="cia_codigo",
        group_label="Compañía: ${qrydatos.cia_codigo}",
        columns=[
            Column("Código", "codigo", "text", 12),
            Column("Nombre", "nombre", "text", 32),
            Column("Fecha", "fecha", "date", 12),
            Column("Cantidad", "cantidad", "int", 10, total=True),
            Column("Monto", "monto", "money", 16, total=True),
        ],
    ))


# --- Receivables aging ---------------------------------------------------

AGING_BUCKETS = [("novencido", "No Vencido"), ("d0130", "01-30 Dias"), ("d3160", "31-60 Dias"),
                 ("d6190", "61-90 Dias"), ("d91120", "91-120 Dias"), ("d121mas", "121 y Mas")]


def aging_report(subtitle, columns):
    """The receivables aging at a cut-off date: the rows grouped by currency,
    inside it by company and by location, each with its subtotals. Amounts of
    different currencies are never added: each currency closes with its own
    "Total general <moneda>" (the window writes the rows of each currency
    together). Subtotals and totals use SUBTOTAL(9, ...) so that no level
    counts the one inside it twice."""
    wb = Workbook()
    ws = wb.active
    ws.title = "Antiguedad"
    ds = "qrydatos"
    last = len(columns)
    last_letter = get_column_letter(last)
    directive_column = last + 2

    ws["A1"] = "Antigüedad de Saldos de Cuentas por Cobrar"
    ws["A1"].font = TITLE_FONT
    ws["A2"] = subtitle
    ws["A2"].font = SUBTITLE_FONT
    ws["A3"] = "Fecha de corte: ${fechadecorte}"
    ws["A3"].font = SUBTITLE_FONT
    ws["A4"] = "${filtros}"
    ws["A4"].font = BODY_FONT
    for r in (1, 2, 3, 4):
        ws.merge_cells(f"A{r}:{last_letter}{r}")

    header_row = 5
    for index, column in enumerate(columns, start=1):
        cell = ws.cell(row=header_row, column=index, value=column.header)
        cell.font = HEADER_FONT
        cell.fill = HEADER_FILL
        cell.border = HEADER_BORDER
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        ws.column_dimensions[get_column_letter(index)].width = column.width
    ws.row_dimensions[header_row].height = 28

    currency_row, company_row, location_row, detail_row = 6, 7, 8, 9
    location_footer, company_footer, total_row = 10, 11, 12

    def label_row(row, text, directive, font, fill=None):
        ws.cell(row=row, column=1, value=text).font = font
        if fill:
            for index in range(1, last + 1):
                ws.cell(row=row, column=index).fill = fill
        ws.cell(row=row, column=directive_column, value=directive)

    def totals(row, first, last_row, fill=None, border=Border(top=THIN)):
        for index, column in enumerate(columns, start=1):
            cell = ws.cell(row=row, column=index)
            cell.border = border
            if fill:
                cell.fill = fill
            if column.total:
                letter = get_column_letter(index)
                cell.value = f"=SUBTOTAL(9,{letter}{first}:{letter}{last_row})"
                cell.number_format = FORMATS[column.kind]
                cell.font = BOLD_FONT
                cell.alignment = Alignment(horizontal="right")

    label_row(currency_row, "Moneda ${qrydatos.mon_codigo}",
              f"#grupo {ds}.mon_codigo", Font(name="Calibri", size=11, bold=True))
    label_row(company_row, "Compañía ${qrydatos.cia_codigo} - ${qrydatos.cia_descripcion}",
              f"#grupo {ds}.cia_codigo", Font(name="Calibri", size=11, bold=True), GROUP_FILL)
    label_row(location_row, "Localidad ${qrydatos.loc_codigo} - ${qrydatos.loc_descripcion}",
              f"#grupo {ds}.loc_codigo", Font(name="Calibri", size=10, bold=True, italic=True))
    for index, column in enumerate(columns, start=1):
        cell = ws.cell(row=detail_row, column=index, value=f"${{{ds}.{column.field}}}")
        cell.font = BODY_FONT
        cell.number_format = FORMATS[column.kind]
        if column.kind != "text":
            cell.alignment = Alignment(horizontal="right")
    label_row(location_footer, "Total localidad ${qrydatos.loc_descripcion}",
              f"#pie {ds}.loc_codigo", BOLD_FONT)
    totals(location_footer, detail_row, detail_row)
    label_row(company_footer, "Total compañía ${qrydatos.cia_descripcion}",
              f"#pie {ds}.cia_codigo", BOLD_FONT, GROUP_FILL)
    totals(company_footer, location_row, location_footer, GROUP_FILL)
    label_row(total_row, "Total general ${qrydatos.mon_codigo}",
              f"#pie {ds}.mon_codigo", BOLD_FONT)
    totals(total_row, company_row, company_footer, TOTAL_FILL, TOTAL_BORDER)

    # The band is the currency group with everything inside it.
    from openpyxl.workbook.defined_name import DefinedName
    wb.defined_names.append(DefinedName(
        ds, attr_text=f"'{ws.title}'!$A${currency_row}:${last_letter}${total_row}"))

    ws.column_dimensions[get_column_letter(directive_column)].hidden = True
    ws.freeze_panes = ws.cell(row=header_row + 1, column=1)
    ws.print_title_rows = f"{header_row}:{header_row}"
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = ws.PAPERSIZE_LETTER
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins = PageMargins(left=0.3, right=0.3, top=0.5, bottom=0.6)
    ws.oddFooter.right.text = "Página &P de &N"
    ws.oddFooter.left.text = "&D &T"
    return wb


def aging_bucket_columns():
    return [Column(caption, field, "money", 12, total=True) for field, caption in AGING_BUCKETS]


@template
def t_antiguedad_saldos_cxc_detalle():
    """Receivables aging, one row per open invoice (instalment)."""
    return aging_report("Detalle por documento", [
        Column("Cliente", "clt_codigo", "text", 9),
        Column("Nombre", "clt_nombre_completo", "text", 28),
        Column("Cobrador", "cob_codigo", "text", 9),
        Column("Moneda", "mon_codigo", "text", 7),
        Column("Tipo", "tdo_codigo", "text", 6),
        Column("Documento", "cxc_codigo", "text", 11),
        Column("Pagaré", "pagcodigo", "text", 8),
        Column("Fecha", "cxc_fecha", "date", 11),
        Column("Vence", "cxc_fecha_vence", "date", 11),
        Column("Monto Original", "cxc_monto_original", "money", 13, total=True),
        Column("Balance", "cxc_balance", "money", 13, total=True),
    ] + aging_bucket_columns())


@template
def t_antiguedad_saldos_cxc_resumen():
    """Receivables aging, one row per company, location and customer."""
    return aging_report("Resumen por cliente", [
        Column("Cliente", "clt_codigo", "text", 9),
        Column("Nombre", "clt_nombre_completo", "text", 30),
        Column("Grupo", "cgr_descripcion", "text", 24),
        Column("Cobrador", "cob_nombre", "text", 32),
        Column("Status", "stc_descripcion", "text", 10),
        Column("Monto Original", "cxc_monto_original", "money", 13, total=True),
        Column("Balance", "cxc_balance", "money", 13, total=True),
    ] + aging_bucket_columns() + [
        Column("Último Pago", "cxc_fecha_ultimo_pago", "date", 11),
    ])


def load_area_modules():
    """Each report area keeps its templates in templates_<area>.py beside this
    file; importing a module registers its @template functions."""
    import importlib
    sys.path.insert(0, HERE)
    sys.modules.setdefault("make_templates", sys.modules[__name__])
    for entry in sorted(os.listdir(HERE)):
        if entry.startswith("templates_") and entry.endswith(".py"):
            importlib.import_module(entry[:-3])


def main(args):
    # --out DIR writes the templates elsewhere (the check of generated
    # sources compares such a copy with the committed templates).
    out = OUTPUT
    if args[:1] == ["--out"]:
        if len(args) < 2:
            sys.exit("--out needs a folder")
        out, args = args[1], args[2:]
    load_area_modules()
    from charts import add_charts
    for name in args or sorted(TEMPLATES):
        if name not in TEMPLATES:
            sys.exit(f"no template called {name}; known: {', '.join(sorted(TEMPLATES))}")
        path = os.path.join(out, name + ".xlsx")
        add_charts(name, TEMPLATES[name]()).save(path)
        print(path)


if __name__ == "__main__":
    main(sys.argv[1:])
