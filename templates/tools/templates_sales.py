"""Templates of the sales reports: billing movements, sales history by month
and sales by salesperson.

Every report groups its rows by company and closes each company with its
own subtotals; there is never a grand total over companies, because the
companies do not book in the same currency (a total would add pesos and
dollars).
"""
from make_templates import template, Column, FORMATS, TITLE_FONT, SUBTITLE_FONT, HEADER_FONT, \
    HEADER_FILL, GROUP_FILL, TOTAL_FILL, BODY_FONT, BOLD_FONT, THIN, HEADER_BORDER, TOTAL_BORDER

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font
from openpyxl.utils import get_column_letter
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.page import PageMargins

MONTHS = ["Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
          "Septiembre", "Octubre", "Noviembre", "Diciembre"]
SECTION_FONT = Font(name="Calibri", size=12, bold=True, color="FF1F3864")
COMPANY_FONT = Font(name="Calibri", size=11, bold=True)
ITALIC_BOLD = Font(name="Calibri", size=10, bold=True, italic=True)


def page_setup(ws, header_rows, margins=0.35):
    """Frozen header, landscape Letter fitted to the page width, the header
    rows repeated on every page, page numbers in the footer."""
    ws.freeze_panes = ws.cell(row=header_rows[-1] + 1, column=1)
    ws.print_title_rows = f"{header_rows[0]}:{header_rows[-1]}"
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = ws.PAPERSIZE_LETTER
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins = PageMargins(left=margins, right=margins, top=0.5, bottom=0.6)
    ws.oddFooter.right.text = "Página &P de &N"
    ws.oddFooter.left.text = "&D &T"


def heading(ws, title, lines, last_letter):
    ws["A1"] = title
    ws["A1"].font = TITLE_FONT
    ws.merge_cells(f"A1:{last_letter}1")
    row = 2
    for line in lines:
        ws.cell(row=row, column=1, value=line).font = SUBTITLE_FONT
        ws.merge_cells(f"A{row}:{last_letter}{row}")
        row += 1
    # The filters the report ran with, on the row left above the column headers.
    ws.cell(row=row, column=1, value="${filtros}").font = BODY_FONT
    ws.merge_cells(f"A{row}:{last_letter}{row}")
    return row + 1


def header_row(ws, row, columns):
    for index, column in enumerate(columns, start=1):
        cell = ws.cell(row=row, column=index, value=column.header)
        cell.font = HEADER_FONT
        cell.fill = HEADER_FILL
        cell.border = HEADER_BORDER
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        if ws.column_dimensions[get_column_letter(index)].width in (None, 13):
            ws.column_dimensions[get_column_letter(index)].width = column.width
        ws.column_dimensions[get_column_letter(index)].width = column.width
    ws.row_dimensions[row].height = 30


def detail_row(ws, row, columns, ds):
    """One band row: a column whose field starts with "=" is a formula of
    the row (its text may name other columns as {field}); others show the
    data set's column."""
    letters = {c.field: get_column_letter(i) for i, c in enumerate(columns, start=1)}
    for index, column in enumerate(columns, start=1):
        if column.field.startswith("="):
            value = column.field.format(**{k: f"{v}{row}" for k, v in letters.items() if not k.startswith("=")})
        else:
            value = f"${{{ds}.{column.field}}}"
        cell = ws.cell(row=row, column=index, value=value)
        cell.font = BODY_FONT
        cell.number_format = FORMATS[column.kind]
        if column.kind != "text":
            cell.alignment = Alignment(horizontal="right")


def label_row(ws, row, text, directive_column, directive, font, last, fill=None):
    ws.cell(row=row, column=1, value=text).font = font
    if fill:
        for index in range(1, last + 1):
            ws.cell(row=row, column=index).fill = fill
    ws.cell(row=row, column=directive_column, value=directive)


def subtotal_row(ws, row, columns, first, last_row, fill=None, border=Border(top=THIN)):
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


def grouped_band(wb, ws, row, ds, columns, groups, directive_column, band_name=None):
    """Writes a band of data set ds from row: for each group (field, header
    text, footer text, font) a header row, the detail row, then the footers
    innermost first, each with SUBTOTAL(9, ...) of the rows inside it. The
    band gets a defined name (the data set's, unless band_name is given) so
    that several bands can share a sheet. Returns the first free row."""
    last = len(columns)
    first = row
    headers = []
    for field, header, footer, font in groups:
        fill = GROUP_FILL if not headers else None
        label_row(ws, row, header, directive_column, f"#grupo {ds}.{field}", font, last, fill)
        headers.append(row)
        row += 1
    detail = row
    detail_row(ws, row, columns, ds)
    row += 1
    for depth in range(len(groups) - 1, -1, -1):
        field, header, footer, font = groups[depth]
        fill = GROUP_FILL if depth == 0 else None
        label_row(ws, row, footer, directive_column, f"#pie {ds}.{field}", BOLD_FONT, last, fill)
        inner_first = headers[depth + 1] if depth + 1 < len(headers) else detail
        subtotal_row(ws, row, columns, inner_first, row - 1, fill)
        row += 1
    last_letter = get_column_letter(last)
    wb.defined_names.append(DefinedName(
        band_name or ds, attr_text=f"'{ws.title}'!$A${first}:${last_letter}${row - 1}"))
    return row


# --- Billing movements -----------------------------------------------------------

@template
def t_movimientosfacturacion():
    """Invoice and return lines of a date range by company and location.
    Return lines (tipo 1) count negative, so that the subtotals are net
    sales; the stored amounts stay in the hidden columns on the right."""
    ds = "qryReporte"
    raw = [Column("tipo", "tipo", "code", 5), Column("cantidad", "dfa_cantidad", "money", 9),
           Column("descuento", "dfa_descuento", "money", 9), Column("subtotal", "dfa_subtotal", "money", 9),
           Column("impuesto", "dfa_impuesto", "money", 9), Column("neto", "dfa_neto", "money", 9),
           Column("costo", "dfa_costo_unitario", "money", 9)]
    sign = "IF({tipo}=1,-1,1)"
    shown = [
        Column("Fecha", "fac_fecha", "date", 10),
        Column("Tipo Doc.", "tdo_codigo", "text", 6),
        Column("Número", "fac_codigo", "text", 9),
        Column("Movimiento", '=IF({tipo}=1,"Devolución","Factura")', "text", 10),
        Column("Cliente", "nombre_completo_cliente", "text", 32),
        Column("Vendedor", "ven_nombre", "text", 28),
        Column("Artículo", "art_codigo", "text", 10),
        Column("Descripción", "art_descripcion", "text", 38),
        Column("Condición", "condicion_credito_contado", "text", 9),
        Column("Cantidad", f"={sign}*{{dfa_cantidad}}", "money", 9, total=True),
        Column("Precio", "dfa_precio", "money", 11),
        Column("Descuento", f"={sign}*{{dfa_descuento}}", "money", 10, total=True),
        Column("Subtotal", f"={sign}*{{dfa_subtotal}}", "money", 12, total=True),
        Column("ITBIS", f"={sign}*{{dfa_impuesto}}", "money", 11, total=True),
        Column("Neto", f"={sign}*{{dfa_neto}}", "money", 12, total=True),
        Column("Costo", f"={sign}*{{dfa_cantidad}}*{{dfa_costo_unitario}}", "money", 12, total=True),
    ]
    columns = shown + raw
    wb = Workbook()
    ws = wb.active
    ws.title = "Movimientos"
    last_shown = get_column_letter(len(shown))
    row = heading(ws, "Reporte de Movimientos de Facturación", [
        "${fecha}",
        "Compañía: ${compania}     Localidades: ${localidades}",
        "Grupo de localidad: ${grupo}     Tipo de documento: ${documento}",
        "Las devoluciones restan: cantidades y montos netos de devoluciones.",
    ], last_shown)
    ws.cell(row=row - 2, column=1).font = Font(name="Calibri", size=9, italic=True)
    header = row
    header_row(ws, header, columns)
    directive_column = len(columns) + 2
    row = grouped_band(wb, ws, header + 1, ds, columns, [
        ("cia_codigo", "Compañía ${qryReporte.cia_codigo} - ${qryReporte.cia_descripcion}",
         "Total compañía ${qryReporte.cia_descripcion}", COMPANY_FONT),
        ("loc_codigo", "Localidad ${qryReporte.loc_codigo} - ${qryReporte.loc_descripcion}",
         "Total localidad ${qryReporte.loc_descripcion}", ITALIC_BOLD),
    ], directive_column)
    for index in range(len(shown) + 1, len(columns) + 1):
        ws.column_dimensions[get_column_letter(index)].hidden = True
    ws.column_dimensions[get_column_letter(directive_column)].hidden = True
    ws.print_area = f"A1:{last_shown}{row}"
    page_setup(ws, [header], 0.25)
    return wb


# --- Sales history by month ----------------------------------------------------------

HISTORY_LEVELS = {
    "compania": ("Compañía", [Column("Compañía", "cia_codigo", "text", 8),
                              Column("Nombre", "cia_descripcion", "text", 30)], []),
    "division": ("División", [Column("División", "div_codigo", "text", 8),
                              Column("Nombre", "div_descripcion", "text", 26)], ["cia"]),
    "localidad": ("Localidad", [Column("Localidad", "loc_codigo", "text", 8),
                                Column("Nombre", "loc_descripcion", "text", 24),
                                Column("División", "div_codigo", "text", 7),
                                Column("Grupo", "glo_codigo", "text", 6)], ["cia"]),
    "grupolocalidad": ("Grupo de Localidad", [Column("Localidad", "loc_codigo", "text", 8),
                                              Column("Nombre", "loc_descripcion", "text", 24),
                                              Column("División", "div_codigo", "text", 7)], ["cia", "glo"]),
}


def history_template(level, with_itbis):
    caption, keys, groups = HISTORY_LEVELS[level]
    amount = "neto" if with_itbis else "subtotal"
    kind = "Incluye ITBIS" if with_itbis else "Sin ITBIS"
    wb = Workbook()
    ws = wb.active
    ws.title = "Historico"

    def columns(prefix):
        months = [Column(m, f"{prefix}_{amount}_{m}", "money", 13, total=True) for m in MONTHS]
        total = Column("Total Año", f"=SUM({{{prefix}_{amount}_Enero}}:{{{prefix}_{amount}_Diciembre}})",
                       "money", 15, total=True)
        return keys + months + [total]

    sales = columns("fac")
    returns = columns("dev")
    last_letter = get_column_letter(len(sales))
    lines = ["Año: ${ano}     Agrupado por: " + caption + "     Formato: " + kind,
             "Compañía: ${compania}"]
    if level != "compania":
        lines.append("División: ${division}")
    if level in ("localidad", "grupolocalidad"):
        lines.append("Grupo de localidad: ${grupolocalidad}")
    row = heading(ws, f"Histórico de Ventas por {caption} ({kind})", lines, last_letter)
    directive_column = len(sales) + 2

    def band(ds, cols, section, first_row):
        ws.cell(row=first_row, column=1, value=section).font = SECTION_FONT
        header_row(ws, first_row + 1, cols)
        group_rows = []
        if "cia" in groups:
            group_rows.append(("cia_codigo", f"Compañía ${{{ds}.cia_codigo}} - ${{{ds}.cia_descripcion}}",
                               f"Total compañía ${{{ds}.cia_codigo}}", COMPANY_FONT))
        if "glo" in groups:
            group_rows.append(("glo_codigo", f"Grupo ${{{ds}.glo_codigo}} - ${{{ds}.glo_descripcion}}",
                               f"Total grupo ${{{ds}.glo_codigo}}", ITALIC_BOLD))
        if group_rows:
            return grouped_band(wb, ws, first_row + 2, ds, cols, group_rows, directive_column)
        # One row per company: each row is its company's total.
        detail_row(ws, first_row + 2, cols, ds)
        wb.defined_names.append(DefinedName(
            ds, attr_text=f"'{ws.title}'!$A${first_row + 2}:${last_letter}${first_row + 2}"))
        return first_row + 3

    header = row + 1
    row = band("qryRepLocalidad", sales, "Ventas", row)
    row = band("qryRepDevolucionesLocalidad", returns, "Devoluciones", row + 1)
    ws.column_dimensions[get_column_letter(directive_column)].hidden = True
    page_setup(ws, [header], 0.25)
    return wb


def _register_history():
    for level in HISTORY_LEVELS:
        for with_itbis in (True, False):
            name = f"t_ventaspormes_{level}" + ("" if with_itbis else "_sinitbis")

            def build(level=level, with_itbis=with_itbis):
                return history_template(level, with_itbis)
            build.__name__ = name
            template(build)


_register_history()


# --- Sales by salesperson ------------------------------------------------------------------

def salesperson_template(by_division, with_itbis):
    ds = "qryRepLocalidad"
    amount = "neto" if with_itbis else "subtotal"
    kind = "Incluye ITBIS" if with_itbis else "Sin ITBIS"
    columns = [
        Column("Vendedor", "ven_codigo", "text", 10),
        Column("Nombre", "ven_nombre", "text", 30),
        Column("Contado", f"fac_{amount}_contado", "money", 14, total=True),
        Column("Crédito", f"fac_{amount}_credito", "money", 14, total=True),
        Column("Total Ventas", f"={{fac_{amount}_contado}}+{{fac_{amount}_credito}}", "money", 15, total=True),
        Column("Costo Contado", "fac_costo_contado", "money", 14, total=True),
        Column("Costo Crédito", "fac_costo_credito", "money", 14, total=True),
        Column("Costo Total", "={fac_costo_contado}+{fac_costo_credito}", "money", 15, total=True),
    ]
    if not with_itbis:
        columns.append(Column("Margen", "=({fac_subtotal_contado}+{fac_subtotal_credito})"
                                        "-({fac_costo_contado}+{fac_costo_credito})", "money", 15, total=True))
    wb = Workbook()
    ws = wb.active
    ws.title = "Vendedores"
    last_letter = get_column_letter(len(columns))
    caption = "División" if by_division else "Compañía"
    lines = ["Mes: ${mes} ${ano}     Agrupado por: " + caption + "     Formato: " + kind,
             "Compañía: ${compania}"]
    if by_division:
        lines.append("División: ${division}")
    row = heading(ws, f"Ventas por Vendedor ({kind})", lines, last_letter)
    header = row
    header_row(ws, header, columns)
    groups = [("cia_codigo", f"Compañía ${{{ds}.cia_codigo}} - ${{{ds}.cia_descripcion}}",
               f"Total compañía ${{{ds}.cia_descripcion}}", COMPANY_FONT)]
    if by_division:
        groups.append(("div_codigo", f"División ${{{ds}.div_codigo}} - ${{{ds}.div_descripcion}}",
                       f"Total división ${{{ds}.div_descripcion}}", ITALIC_BOLD))
    directive_column = len(columns) + 2
    grouped_band(wb, ws, header + 1, ds, columns, groups, directive_column)
    ws.column_dimensions[get_column_letter(directive_column)].hidden = True
    page_setup(ws, [header])
    return wb


@template
def t_ventas_vendedor_compania():
    return salesperson_template(False, True)


@template
def t_ventas_vendedor_compania_sinitbis():
    return salesperson_template(False, False)


@template
def t_ventas_vendedor_division():
    return salesperson_template(True, True)


@template
def t_ventas_vendedor_division_sinitbis():
    return salesperson_template(True, False)
