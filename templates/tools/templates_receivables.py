"""Templates of the receivables and collections reports: collections aging,
receivables transactions, income receipts, customer notes and telemarketing.

Every one is grouped by company, with subtotals per company and, where a
location block helps, per location. The collections aging, whose rows carry
their currency, is grouped by currency above company: each currency closes
with its own general total. The others have no grand total, which would add
the amounts of companies that keep their books in different currencies."""
from make_templates import template, Column, FORMATS, TITLE_FONT, SUBTITLE_FONT, HEADER_FONT, \
    HEADER_FILL, HEADER_BORDER, GROUP_FILL, TOTAL_FILL, BODY_FONT, BOLD_FONT, THIN, TOTAL_BORDER

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font
from openpyxl.utils import get_column_letter
from openpyxl.worksheet.page import PageMargins
from openpyxl.workbook.defined_name import DefinedName


def grouped_report(title, dataset, lines, columns, groups, sheet="Reporte"):
    """A report whose rows come grouped: groups is a list, outermost first, of
    (field, header text, footer text); each footer carries the subtotals of
    the columns marked total. The band (defined name = data set) runs from
    the first group header to its footer."""
    wb = Workbook()
    ws = wb.active
    ws.title = sheet
    last = len(columns)
    last_letter = get_column_letter(last)
    directive_column = last + 2

    ws["A1"] = title
    ws["A1"].font = TITLE_FONT
    row = 2
    for line in lines:
        ws.cell(row=row, column=1, value=line).font = SUBTITLE_FONT
        row += 1
    # The filters the report ran with, on the row left above the column headers.
    ws.cell(row=row, column=1, value="${filtros}").font = BODY_FONT
    for r in range(1, row + 1):
        ws.merge_cells(f"A{r}:{last_letter}{r}")
    header_row = row + 1
    for index, column in enumerate(columns, start=1):
        cell = ws.cell(row=header_row, column=index, value=column.header)
        cell.font = HEADER_FONT
        cell.fill = HEADER_FILL
        cell.border = HEADER_BORDER
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        ws.column_dimensions[get_column_letter(index)].width = column.width
    ws.row_dimensions[header_row].height = 30

    row = header_row + 1
    header_rows = []
    for depth, (field, header, _) in enumerate(groups):
        font = Font(name="Calibri", size=11 if depth == 0 else 10, bold=True, italic=depth > 0)
        ws.cell(row=row, column=1, value=header).font = font
        if depth == 0:
            for index in range(1, last + 1):
                ws.cell(row=row, column=index).fill = GROUP_FILL
        ws.cell(row=row, column=directive_column, value=f"#grupo {dataset}.{field}")
        header_rows.append(row)
        row += 1
    detail_row = row
    for index, column in enumerate(columns, start=1):
        cell = ws.cell(row=row, column=index, value=f"${{{dataset}.{column.field}}}")
        cell.font = BODY_FONT
        cell.number_format = FORMATS[column.kind]
        if column.kind == "text":
            # Short codes centred, so that they never run into a number beside them.
            cell.alignment = Alignment(horizontal="center" if column.width <= 14 else "left")
        elif column.kind == "date":
            cell.alignment = Alignment(horizontal="center")
        else:
            cell.alignment = Alignment(horizontal="right")
    row += 1
    # Footers, innermost first; each sums the rows between its header and itself.
    for depth in reversed(range(len(groups))):
        field, _, footer = groups[depth]
        first = header_rows[depth] + 1 if depth + 1 < len(groups) else detail_row
        outermost = depth == 0
        ws.cell(row=row, column=1, value=footer).font = BOLD_FONT
        for index, column in enumerate(columns, start=1):
            cell = ws.cell(row=row, column=index)
            cell.border = TOTAL_BORDER if outermost else Border(top=THIN)
            if outermost:
                cell.fill = TOTAL_FILL
            if column.total:
                letter = get_column_letter(index)
                cell.value = f"=SUBTOTAL(9,{letter}{first}:{letter}{row - 1})"
                cell.number_format = FORMATS[column.kind]
                cell.font = BOLD_FONT
                cell.alignment = Alignment(horizontal="right")
        ws.cell(row=row, column=directive_column, value=f"#pie {dataset}.{field}")
        row += 1
    wb.defined_names.append(DefinedName(
        dataset, attr_text=f"'{ws.title}'!$A${header_rows[0]}:${last_letter}${row - 1}"))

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


# --- Collections aging -----------------------------------------------------

COLLECTION_BUCKETS = [("novencido", "Al Día"), ("d0130", "01-30 Días"), ("d3160", "31-60 Días"),
                      ("d6190", "61-90 Días"), ("d91120", "91-120 Días"), ("d121mas", "Más 120 Días")]


def collection_amounts():
    return [Column(caption, field, "money", 13, total=True) for field, caption in COLLECTION_BUCKETS] + [
        Column("Total Neto", "dcc_monto_neto", "money", 14, total=True),
        Column("Cargos", "dcc_cargo", "money", 11, total=True),
    ]


# Receipts of one location may be in pesos and in dollars: the currency is
# the outermost group (the window writes the rows of each currency together)
# and closes with its own general total; no total adds two currencies.
CURRENCY_COBROS = ("mon_codigo", "Moneda ${qryDatos.mon_codigo}", "Total general ${qryDatos.mon_codigo}")
COMPANY_COBROS = ("cia_codigo", "Compañía ${qryDatos.cia_codigo} - ${qryDatos.cia_descripcion}",
                  "Total compañía ${qryDatos.cia_descripcion}")


@template
def t_antiguedad_cobros_detalle():
    """Collections aging, one row per income receipt, by company and location."""
    return grouped_report(
        "Antigüedad de los Cobros - Detallado", "qryDatos",
        ["Recibos desde el ${fechainicio} hasta el ${fechafin}",
         "Días entre la fecha del recibo y el vencimiento del pagaré que cobró"],
        [
            Column("Fecha", "cxc_fecha", "date", 11),
            Column("Tipo", "tdo_codigo", "text", 6),
            Column("Recibo", "cxc_codigo", "code", 9),
            Column("Cliente", "clt_codigo", "text", 9),
            Column("Nombre", "clt_nombre_completo", "text", 28),
            Column("Cobrador", "cob_nombre", "text", 20),
        ] + collection_amounts(),
        [CURRENCY_COBROS, COMPANY_COBROS,
         ("loc_codigo", "Localidad ${qryDatos.loc_codigo} - ${qryDatos.loc_descripcion}",
          "Total localidad ${qryDatos.loc_descripcion}")],
        sheet="Cobros")


@template
def t_antiguedad_cobros_resumido():
    """Collections aging, one row per company, division and location."""
    return grouped_report(
        "Antigüedad de los Cobros - Resumido", "qryDatos",
        ["Recibos desde el ${fechainicio} hasta el ${fechafin}",
         "Días entre la fecha del recibo y el vencimiento del pagaré que cobró"],
        [
            Column("División", "div_descripcion", "text", 18),
            Column("Localidad", "loc_codigo", "text", 9),
            Column("Descripción", "loc_descripcion", "text", 26),
        ] + collection_amounts(),
        [CURRENCY_COBROS, COMPANY_COBROS],
        sheet="Cobros")


# --- Receivables transactions and income receipts --------------------------

@template
def t_transacciones_cxc():
    """Credit and debit notes of a date range, by company. The amounts are not
    totalled: credits and debits would cancel out in one sum."""
    return grouped_report(
        "Transacciones de Cuentas por Cobrar", "qrydatos",
        ["Notas de crédito y débito desde el ${fechainicio} hasta el ${fechafin}"],
        [
            Column("Fecha", "cxc_fecha", "date", 11),
            Column("Localidad", "loc_descripcion", "text", 20),
            Column("Tipo", "tdo_codigo", "text", 6),
            Column("Descripción", "tdo_descripcion", "text", 22),
            Column("Número", "cxc_codigo", "code", 9),
            Column("NCF", "cxc_ncf", "text", 13),
            Column("Cliente", "clt_codigo", "text", 9),
            Column("Nombre", "clt_nombre_completo", "text", 26),
            Column("Concepto", "cxc_concepto", "text", 30),
            Column("Moneda", "mon_codigo", "text", 7),
            Column("Estado", "cxc_estado", "text", 7),
            Column("Monto", "cxc_monto_original", "money", 13),
            Column("Balance", "cxc_balance", "money", 13),
        ],
        [("cia_codigo", "Compañía ${qrydatos.cia_codigo} - ${qrydatos.cia_descripcion}",
          "Fin compañía ${qrydatos.cia_descripcion}")],
        sheet="Transacciones")


@template
def t_recibos_ingresos():
    """Income receipt lines of a date range, by company."""
    return grouped_report(
        "Recibos de Ingresos Intercompañías", "qryreporte",
        ["${fecha}"],
        [
            Column("Localidad", "loc_descripcion", "text", 18),
            Column("Tipo", "tdo_codigo", "text", 6),
            Column("Recibo", "cxc_codigo", "code", 9),
            Column("Día", "dia", "code", 5),
            Column("Mes", "mes", "code", 5),
            Column("Año", "ano", "code", 6),
            Column("Concepto", "cxc_concepto", "text", 30),
            Column("Tipo Fact.", "tdo_codigo_referencia", "text", 8),
            Column("Factura", "cxc_codigo_referencia", "code", 9),
            Column("Pagaré", "pag_codigo_referencia", "text", 8),
            Column("Cliente", "clt_codigo", "text", 9),
            Column("Nombre", "clt_nombre_completo", "text", 26),
            Column("Cobrador", "cob_nombre_cxc", "text", 20),
            Column("Monto", "monto", "money", 13, total=True),
            Column("Mora", "monto_mora", "money", 11, total=True),
            Column("Descuento", "monto_descuento", "money", 11, total=True),
        ],
        [("cia_codigo", "Compañía ${qryreporte.cia_codigo} - ${qryreporte.cia_descripcion}",
          "Total compañía ${qryreporte.cia_descripcion}")],
        sheet="Recibos")


# --- Customer notes and telemarketing --------------------------------------

@template
def t_notas_clientes():
    """Customer notes of a date range, by company, in status order."""
    return grouped_report(
        "Notas por Clientes", "qryreporte",
        ["${fecha}"],
        [
            Column("Status", "status_descripcion", "text", 18),
            Column("Cliente", "clt_codigo", "text", 9),
            Column("Nombre", "clt_nombre_completo", "text", 26),
            Column("Teléfono", "clt_telefono", "text", 13),
            Column("Nota", "ncl_codigo", "code", 7),
            Column("Fecha", "ncl_fecha", "date", 11),
            Column("Estado", "ncl_estado", "text", 7),
            Column("Usuario", "usr_codigo", "text", 10),
            Column("Texto de la nota", "ncl_nota", "text", 45),
            Column("Cerrada el", "ncl_fecha_cierre", "date", 11),
            Column("Cobrador", "cob_nombre", "text", 20),
        ],
        [("cia_codigo", "Compañía ${qryreporte.cia_codigo} - ${qryreporte.cia_descripcion}",
          "Fin compañía ${qryreporte.cia_descripcion}")],
        sheet="Notas")


@template
def t_telemercadeo():
    """Invoices of a date range with their current balance, by company."""
    return grouped_report(
        "Reporte de Telemercadeo", "qryReporte",
        ["Facturas ${fecha}"],
        [
            Column("Localidad", "loc_descripcion", "text", 18),
            Column("Tipo", "tdo_codigo", "text", 6),
            Column("Factura", "fac_codigo", "code", 9),
            Column("Fecha", "fac_fecha", "date", 11),
            Column("Cliente", "clt_codigo", "text", 9),
            Column("Nombre", "nombre_completo_cliente", "text", 26),
            Column("Teléfono", "clt_telefono", "text", 13),
            Column("Contacto", "clt_contacto", "text", 18),
            Column("Vendedor", "ven_nombre", "text", 18),
            Column("Neto", "fac_neto", "money", 13, total=True),
            Column("Financiado", "monto_financiado", "money", 13, total=True),
            Column("Balance", "balance_actual", "money", 13, total=True),
            Column("Último Pago", "cxc_fecha_ultimo_pago", "date", 11),
        ],
        [("cia_codigo", "Compañía ${qryReporte.cia_codigo} - ${qryReporte.cia_descripcion}",
          "Total compañía ${qryReporte.cia_descripcion}")],
        sheet="Telemercadeo")
