"""Templates of the general ledger reports: the month-by-month net amounts per
account and company, or per account, company and division."""
from openpyxl import Workbook
from openpyxl.styles import Alignment
from openpyxl.utils import get_column_letter
from openpyxl.worksheet.page import PageMargins

from make_templates import (BODY_FONT, BOLD_FONT, FORMATS, HEADER_BORDER, HEADER_FILL, HEADER_FONT,
                            SUBTITLE_FONT, TITLE_FONT, Column, template)

MONTHS = ["Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
          "Octubre", "Noviembre", "Diciembre"]


def monthly_ledger(title, key_columns, frozen_columns):
    """One row per account and company (or division) with the total of the
    range and one column per month. Rows of several companies may carry
    different currencies, so the sheet adds no column totals."""
    ds = "qryReporte"
    columns = key_columns + [Column("Total", "total", "money", 15)] + [
        Column(month, month.lower(), "money", 13) for month in MONTHS]
    wb = Workbook()
    ws = wb.active
    ws.title = "Detalle contable"
    last_letter = get_column_letter(len(columns))

    ws["A1"] = title
    ws["A1"].font = TITLE_FONT
    ws["A2"] = "${fecha}"
    ws["A2"].font = SUBTITLE_FONT
    ws["A3"] = "${filtros}"
    ws["A3"].font = BODY_FONT
    ws["A4"] = ("Monto neto por mes: (débitos - créditos) x factor de la cuenta. "
                "Los meses se suman por número de mes dentro del rango.")
    ws["A4"].font = BODY_FONT
    for r in (1, 2, 3, 4):
        ws.merge_cells(f"A{r}:{last_letter}{r}")

    header_row = 6
    for index, column in enumerate(columns, start=1):
        cell = ws.cell(row=header_row, column=index, value=column.header)
        cell.font = HEADER_FONT
        cell.fill = HEADER_FILL
        cell.border = HEADER_BORDER
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        ws.column_dimensions[get_column_letter(index)].width = column.width
    ws.row_dimensions[header_row].height = 24

    detail_row = header_row + 1
    for index, column in enumerate(columns, start=1):
        cell = ws.cell(row=detail_row, column=index, value=f"${{{ds}.{column.field}}}")
        cell.font = BOLD_FONT if column.field == "total" else BODY_FONT
        cell.number_format = FORMATS[column.kind]
        if column.kind != "text":
            cell.alignment = Alignment(horizontal="right")

    ws.freeze_panes = ws.cell(row=detail_row, column=frozen_columns + 1)
    ws.print_title_rows = f"{header_row}:{header_row}"
    ws.print_title_cols = f"A:{get_column_letter(frozen_columns)}"
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = ws.PAPERSIZE_LETTER
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins = PageMargins(left=0.3, right=0.3, top=0.5, bottom=0.6)
    ws.oddFooter.right.text = "Página &P de &N"
    ws.oddFooter.left.text = "&D &T"
    return wb


@template
def t_detallecontable_compania():
    """Ledger auxiliary detail by month, per account and company."""
    return monthly_ledger("Detalle Contable Auxiliar por Compañía", [
        Column("Cuenta", "cat_codigo", "text", 10),
        Column("Descripción de la cuenta", "cat_descripcion", "text", 30),
        Column("Cía.", "cia_codigo", "text", 5),
        Column("Compañía", "cia_descripcion", "text", 24),
    ], 2)


@template
def t_detallecontable_division():
    """Ledger auxiliary detail by month, per account, company and division."""
    return monthly_ledger("Detalle Contable Auxiliar por Sucursal", [
        Column("Cuenta", "cat_codigo", "text", 10),
        Column("Descripción de la cuenta", "cat_descripcion", "text", 30),
        Column("Cía.", "cia_codigo", "text", 5),
        Column("Compañía", "cia_descripcion", "text", 22),
        Column("Div.", "div_codigo", "text", 5),
        Column("División", "div_descripcion", "text", 20),
    ], 2)
