"""Templates of the forecast reports: sales projection per division, sales
versus the sales budget (per company, division, location and location
group) and income versus the income budget (per company and division).

Every percentage against a budget is blank when the budget is zero or
missing. Totals are per company only: the companies may keep their books in
different currencies, so no total adds two companies together."""
from make_templates import template, Column, FORMATS, TITLE_FONT, SUBTITLE_FONT, HEADER_FONT, \
    HEADER_FILL, GROUP_FILL, TOTAL_FILL, BODY_FONT, BOLD_FONT, THIN, HEADER_BORDER, TOTAL_BORDER

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font
from openpyxl.utils import get_column_letter
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.page import PageMargins

MONTHS = ["Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
          "Septiembre", "Octubre", "Noviembre", "Diciembre"]
KEY_FONT = Font(name="Calibri", size=10, bold=True, italic=True)


def percent(part, whole):
    """part / whole, blank when whole is zero or empty."""
    return f'=IF(N({whole})=0,"",N({part})/N({whole}))'


def setup_sheet(ws, widths, landscape=True):
    for index, width in enumerate(widths, start=1):
        ws.column_dimensions[get_column_letter(index)].width = width
    ws.page_setup.orientation = "landscape" if landscape else "portrait"
    ws.page_setup.paperSize = ws.PAPERSIZE_LETTER
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins = PageMargins(left=0.3, right=0.3, top=0.5, bottom=0.6)
    ws.oddFooter.right.text = "Página &P de &N"
    ws.oddFooter.left.text = "&D &T"


def title_rows(ws, title, lines, last_letter):
    ws["A1"] = title
    ws["A1"].font = TITLE_FONT
    ws.merge_cells(f"A1:{last_letter}1")
    row = 2
    for line in list(lines) + ["${filtros}"]:
        ws.cell(row=row, column=1, value=line).font = SUBTITLE_FONT
        ws.merge_cells(f"A{row}:{last_letter}{row}")
        row += 1
    return row + 1


def header_row(ws, row, headers):
    for index, text in enumerate(headers, start=1):
        cell = ws.cell(row=row, column=index, value=text)
        cell.font = HEADER_FONT
        cell.fill = HEADER_FILL
        cell.border = HEADER_BORDER
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws.row_dimensions[row].height = 42
    ws.freeze_panes = ws.cell(row=row + 1, column=1)
    ws.print_title_rows = f"{row}:{row}"


def put(ws, row, column, value, kind="money", font=BODY_FONT, fill=None, border=None):
    cell = ws.cell(row=row, column=column, value=value)
    cell.font = font
    cell.number_format = FORMATS[kind]
    if kind != "text":
        cell.alignment = Alignment(horizontal="right")
    if fill:
        cell.fill = fill
    if border:
        cell.border = border
    return cell


def fill_row(ws, row, last, fill=None, border=None):
    for index in range(1, last + 1):
        cell = ws.cell(row=row, column=index)
        if fill:
            cell.fill = fill
        if border:
            cell.border = border


def band_name(wb, ws, name, first, last, last_letter):
    wb.defined_names.append(DefinedName(name, attr_text=f"'{ws.title}'!$A${first}:${last_letter}${last}"))


def company_label(ds):
    return f"Compañía ${{{ds}.cia_codigo}} - ${{{ds}.cia_descripcion}}"


# --- Sales projection --------------------------------------------------------

def projection(itbis):
    """One row per division, grouped by company: the month's sales so far, the
    projection to the month's close (sales / days elapsed x calendar days of
    the month) and the month's budget."""
    ds = "qryDatos"
    sales = "fac_neto" if itbis else "fac_subtotal"
    headers = ["División", "Descripción", "Ventas Contado", "Ventas Crédito", "Ventas a la Fecha", "Costo",
               "Proyección al Cierre", "Presupuesto del Mes", "% Ejecutado", "% Proyectado",
               "Diferencia Proyección - Presupuesto"]
    last = len(headers)
    last_letter = get_column_letter(last)
    wb = Workbook()
    ws = wb.active
    ws.title = "Proyeccion"
    setup_sheet(ws, [9, 30, 14, 14, 15, 14, 15, 15, 10, 10, 16])
    title_rows(ws, "Proyección de Ventas por División " + ("(incluyendo ITBIS)" if itbis else "(sin ITBIS)"),
               ["Mes: ${mes} ${ano}"], last_letter)
    # The day counts the projection uses, as numbers the formulas read.
    ws["A4"] = "Días transcurridos"
    ws["C4"] = "${diastranscurridos}"
    ws["D4"] = "Días del mes"
    ws["E4"] = "${diascalendario}"
    ws["F4"] = "Días hábiles"
    ws["G4"] = "${diashabiles}"
    for ref in ("A4", "D4", "F4"):
        ws[ref].font = BOLD_FONT
    for ref in ("C4", "E4", "G4"):
        ws[ref].number_format = FORMATS["int"]
        ws[ref].font = BODY_FONT
        ws[ref].alignment = Alignment(horizontal="left")
    header = 6
    header_row(ws, header, headers)
    group, detail, footer = 7, 8, 9
    directive = last + 2

    ws.cell(row=group, column=1, value=company_label(ds)).font = Font(name="Calibri", size=11, bold=True)
    fill_row(ws, group, last, GROUP_FILL)
    ws.cell(row=group, column=directive, value=f"#grupo {ds}.cia_codigo")

    def money_row(row, values, font, fill=None, border=None):
        for column, value in values.items():
            put(ws, row, column, value, "percent" if column in (9, 10) else "money", font, fill, border)

    put(ws, detail, 1, f"${{{ds}.div_codigo}}", "text")
    put(ws, detail, 2, f"${{{ds}.div_descripcion}}", "text")
    money_row(detail, {
        3: f"${{{ds}.{sales}_contado}}",
        4: f"${{{ds}.{sales}_credito}}",
        5: f"${{{ds}.{sales}}}",
        6: f"${{{ds}.fac_costo}}",
        7: f'=IF(N($C$4)=0,"",N(E{detail})/$C$4*$E$4)',
        8: f"${{{ds}.total_presupuesto}}",
        9: percent(f"E{detail}", f"H{detail}"),
        10: percent(f"G{detail}", f"H{detail}"),
        11: f'=IF(OR(G{detail}="",H{detail}=""),"",N(G{detail})-N(H{detail}))',
    }, BODY_FONT)

    ws.cell(row=footer, column=1, value=f"Total compañía ${{{ds}.cia_descripcion}}").font = BOLD_FONT
    fill_row(ws, footer, last, GROUP_FILL, Border(top=THIN))
    money_row(footer, {
        3: f"=SUBTOTAL(9,C{detail})",
        4: f"=SUBTOTAL(9,D{detail})",
        5: f"=SUBTOTAL(9,E{detail})",
        6: f"=SUBTOTAL(9,F{detail})",
        7: f"=SUBTOTAL(9,G{detail})",
        8: f"=SUBTOTAL(9,H{detail})",
        9: percent(f"E{footer}", f"H{footer}"),
        10: percent(f"G{footer}", f"H{footer}"),
        11: f'=IF(N($C$4)=0,"",N(G{footer})-N(H{footer}))',
    }, BOLD_FONT, GROUP_FILL, Border(top=THIN))
    ws.cell(row=footer, column=directive, value=f"#pie {ds}.cia_codigo")
    band_name(wb, ws, ds, group, footer, last_letter)
    ws.cell(row=footer + 2, column=1,
            value="Proyección al cierre = ventas a la fecha / días transcurridos x días del mes. "
                  "Los totales son por compañía: cada compañía en su moneda.").font = Font(
        name="Calibri", size=9, italic=True)
    ws.column_dimensions[get_column_letter(directive)].hidden = True
    return wb


@template
def t_proyeccion_ventas_division():
    return projection(True)


@template
def t_proyeccion_ventas_division_sinitbis():
    return projection(False)


# --- Sales versus budget -------------------------------------------------------

LEVELS = {
    "compania": ("Compañía", None, None),
    "division": ("División", "div_codigo", "div_descripcion"),
    "localidad": ("Localidad", "loc_codigo", "loc_descripcion"),
    "grupolocalidad": ("Grupo de Localidad", "loc_codigo", "loc_descripcion"),
}
BUDGET_PREFIX = {"compania": "", "division": "_division", "localidad": "_localidad",
                 "grupolocalidad": "_localidad"}


def sales_forecast(level, itbis):
    """Sheet "Ventas vs Forecast": per key a block of the twelve months (sales,
    budget, difference, % of the budget, and the same for cash and credit)
    with the year's total; per company a total of the year. Sheet
    "Devoluciones": the returns of every key month by month."""
    caption, code, description = LEVELS[level]
    ds = "qryRepLocalidad"
    sales = "fac_neto" if itbis else "fac_subtotal"
    infix = BUDGET_PREFIX[level]
    grouped = level != "compania"
    headers = ["Mes", "Ventas", "Presupuesto", "Diferencia", "% Cumplimiento", "Ventas Contado",
               "Presupuesto Contado", "% Contado", "Ventas Crédito", "Presupuesto Crédito", "% Crédito"]
    percents = (5, 8, 11)
    last = len(headers)
    last_letter = get_column_letter(last)
    directive = last + 2

    wb = Workbook()
    ws = wb.active
    ws.title = "Ventas vs Forecast"
    setup_sheet(ws, [16, 15, 15, 15, 14, 15, 15, 11, 15, 15, 11])
    lines = ["Año ${ano} - " + caption + (" - cifras incluyendo ITBIS" if itbis else " - cifras sin ITBIS")]
    if level in ("localidad", "grupolocalidad"):
        lines.append("Grupo de localidad: ${grupolocalidad}")
    row = title_rows(ws, "Ventas vs Forecast", lines, last_letter)
    header = row
    header_row(ws, header, headers)
    row = header + 1
    band_first = row

    if grouped:
        ws.cell(row=row, column=1, value=company_label(ds)).font = Font(name="Calibri", size=11, bold=True)
        fill_row(ws, row, last, GROUP_FILL)
        ws.cell(row=row, column=directive, value=f"#grupo {ds}.cia_codigo")
        row += 1
    # The key's heading.
    if level == "compania":
        key = company_label(ds)
    elif level == "division":
        key = f"División ${{{ds}.div_codigo}} - ${{{ds}.div_descripcion}}"
    else:
        key = (f"Localidad ${{{ds}.loc_codigo}} - ${{{ds}.loc_descripcion}}"
               f"  (grupo ${{{ds}.glo_codigo}} ${{{ds}.glo_descripcion}}, división ${{{ds}.div_codigo}})")
    ws.cell(row=row, column=1, value=key).font = KEY_FONT
    fill_row(ws, row, last, None, Border(bottom=THIN))
    row += 1
    first_month = row
    for number, month in enumerate(MONTHS, start=1):
        put(ws, row, 1, month, "text")
        values = {
            2: f"${{{ds}.{sales}_{month}}}",
            3: f"${{{ds}.total_presupuesto{infix}_{month}}}",
            4: f'=IF(C{row}="","",N(B{row})-N(C{row}))',
            5: percent(f"B{row}", f"C{row}"),
            6: f"${{{ds}.{sales}_contado_{month}}}",
            7: f"${{{ds}.monto_contado{infix}_{month}}}",
            8: percent(f"F{row}", f"G{row}"),
            9: f"${{{ds}.{sales}_credito_{month}}}",
            10: f"${{{ds}.monto_credito{infix}_{month}}}",
            11: percent(f"I{row}", f"J{row}"),
        }
        for column, value in values.items():
            put(ws, row, column, value, "percent" if column in percents else "money")
        row += 1
    last_month = row - 1
    put(ws, row, 1, "Total año", "text", BOLD_FONT)
    for column in range(2, last + 1):
        letter = get_column_letter(column)
        if column in percents:
            base = {5: ("B", "C"), 8: ("F", "G"), 11: ("I", "J")}[column]
            value = percent(f"{base[0]}{row}", f"{base[1]}{row}")
        elif column == 4:
            value = f"=N(B{row})-N(C{row})"
        else:
            value = f"=SUBTOTAL(9,{letter}{first_month}:{letter}{last_month})"
        put(ws, row, column, value, "percent" if column in percents else "money", BOLD_FONT,
            border=Border(top=THIN))
    row += 1
    if grouped:
        ws.cell(row=row, column=1, value=f"Total año compañía ${{{ds}.cia_descripcion}}").font = BOLD_FONT
        fill_row(ws, row, last, GROUP_FILL, TOTAL_BORDER)
        for column in range(2, last + 1):
            letter = get_column_letter(column)
            if column in percents:
                base = {5: ("B", "C"), 8: ("F", "G"), 11: ("I", "J")}[column]
                value = percent(f"{base[0]}{row}", f"{base[1]}{row}")
            elif column == 4:
                value = f"=N(B{row})-N(C{row})"
            else:
                # SUBTOTAL leaves out each key's own "Total año".
                value = f"=SUBTOTAL(9,{letter}{first_month - 1}:{letter}{last_month + 1})"
            put(ws, row, column, value, "percent" if column in percents else "money", BOLD_FONT,
                GROUP_FILL, TOTAL_BORDER)
        ws.cell(row=row, column=directive, value=f"#pie {ds}.cia_codigo")
        row += 1
    band_name(wb, ws, ds, band_first, row - 1, last_letter)
    ws.cell(row=row + 1, column=1,
            value="Los totales son por compañía: cada compañía en su moneda. "
                  "El porcentaje queda en blanco cuando no hay presupuesto.").font = Font(
        name="Calibri", size=9, italic=True)
    ws.column_dimensions[get_column_letter(directive)].hidden = True

    returns_sheet(wb, level, itbis)
    return wb


def returns_sheet(wb, level, itbis):
    caption, code, description = LEVELS[level]
    ds = "qryRepDevolucionesLocalidad"
    returns = "dev_neto" if itbis else "dev_subtotal"
    grouped = level != "compania"
    ws = wb.create_sheet("Devoluciones")
    headers = ["Código", "Localidad" if code == "loc_codigo" else caption] + MONTHS + ["Total"]
    last = len(headers)
    last_letter = get_column_letter(last)
    directive = last + 2
    setup_sheet(ws, [8, 28] + [11] * 12 + [13])
    row = title_rows(ws, "Devoluciones por mes - Año ${ano}", [], last_letter)
    header = row
    header_row(ws, header, headers)
    row = header + 1
    band_first = row
    if grouped:
        ws.cell(row=row, column=1, value=company_label(ds)).font = Font(name="Calibri", size=11, bold=True)
        fill_row(ws, row, last, GROUP_FILL)
        ws.cell(row=row, column=directive, value=f"#grupo {ds}.cia_codigo")
        row += 1
    detail = row
    put(ws, row, 1, f"${{{ds}.{code or 'cia_codigo'}}}", "text")
    put(ws, row, 2, f"${{{ds}.{description or 'cia_descripcion'}}}", "text")
    for index, month in enumerate(MONTHS, start=3):
        put(ws, row, index, f"${{{ds}.{returns}_{month}}}")
    put(ws, row, last, f"=SUM(C{row}:N{row})")
    row += 1
    if grouped:
        ws.cell(row=row, column=1, value=f"Total compañía ${{{ds}.cia_descripcion}}").font = BOLD_FONT
        fill_row(ws, row, last, GROUP_FILL, TOTAL_BORDER)
        for column in range(3, last + 1):
            letter = get_column_letter(column)
            put(ws, row, column, f"=SUBTOTAL(9,{letter}{detail})", "money", BOLD_FONT, GROUP_FILL, TOTAL_BORDER)
        ws.cell(row=row, column=directive, value=f"#pie {ds}.cia_codigo")
        row += 1
    band_name(wb, ws, ds, band_first, row - 1, last_letter)
    ws.column_dimensions[get_column_letter(directive)].hidden = True


def _register_sales_forecast():
    for level in LEVELS:
        for itbis in (True, False):
            name = f"t_ventas_forecast_{level}" + ("" if itbis else "_sinitbis")

            def build(level=level, itbis=itbis):
                return sales_forecast(level, itbis)
            build.__name__ = name
            template(build)


_register_sales_forecast()


# --- Income versus budget -------------------------------------------------------

def income_forecast(division):
    """One row per company or division: the month's income budget beside the
    income taken in up to the chosen day, in total and by kind."""
    ds = "qryRepDivision"
    sfx = "_division" if division else ""
    headers = ["Código", "División" if division else "Compañía",
               "Presupuesto Total", "Ejecutado Total", "% Total",
               "Presupuesto Contado", "Contado Neto de Devoluciones", "% Contado",
               "Presupuesto Inicial", "Inicial", "% Inicial",
               "Presupuesto Cobros", "Cobros (incl. legal y NDC)", "% Cobros",
               "Presupuesto Mora", "Mora (incl. legal y NDC)", "% Mora"]
    percents = (5, 8, 11, 14, 17)
    last = len(headers)
    last_letter = get_column_letter(last)
    directive = last + 2
    wb = Workbook()
    ws = wb.active
    ws.title = "Ingresos vs Forecast"
    setup_sheet(ws, [8, 26] + [12.5] * 15)
    title = "Presupuesto de Ingresos vs Forecast por " + ("División" if division else "Compañía")
    row = title_rows(ws, title, ["Mes: ${mes} ${ano} - del día 1 hasta el día ${dia}"], last_letter)
    ws.cell(row=row - 1, column=1, value="Días hábiles del mes").font = BOLD_FONT
    put(ws, row - 1, 3, "${diasmes}", "int")
    ws.cell(row=row - 1, column=3).alignment = Alignment(horizontal="left")
    row += 1
    header = row
    header_row(ws, header, headers)
    row += 1
    band_first = row
    if division:
        ws.cell(row=row, column=1, value=company_label(ds)).font = Font(name="Calibri", size=11, bold=True)
        fill_row(ws, row, last, GROUP_FILL)
        ws.cell(row=row, column=directive, value=f"#grupo {ds}.cia_codigo")
        row += 1
    d = row

    def values(r, field):
        return {
            3: field(f"total_presupuesto{sfx}"),
            4: field("monto_total_ejecutado"),
            5: percent(f"D{r}", f"C{r}"),
            6: field(f"monto_contado{sfx}"),
            7: (f"=N({field('monto_contado_ejecutado', True)})-N({field('monto_devuelto_contado_ejecutado', True)})"),
            8: percent(f"G{r}", f"F{r}"),
            9: field(f"monto_inicial{sfx}"),
            10: field("monto_inicial_ejecutado"),
            11: percent(f"J{r}", f"I{r}"),
            12: field(f"monto_cobro{sfx}"),
            13: "=" + "+".join(f"N({field(n, True)})" for n in
                                ("monto_cobro_ejecutado", "monto_cobro_legal_ejecutado", "monto_ndc",
                                 "monto_legal_ndc")),
            14: percent(f"M{r}", f"L{r}"),
            15: field(f"monto_mora{sfx}"),
            16: "=" + "+".join(f"N({field(n, True)})" for n in
                                ("monto_mora_ejecutado", "monto_mora_legal_ejecutado", "monto_mora_ndc",
                                 "monto_mora_legal_ndc")),
            17: percent(f"P{r}", f"O{r}"),
        }

    # Detail: the data set's fields; the computed columns read helper cells
    # to the right (hidden) that hold the raw actual amounts.
    helpers = ["monto_contado_ejecutado", "monto_devuelto_contado_ejecutado", "monto_cobro_ejecutado",
               "monto_cobro_legal_ejecutado", "monto_ndc", "monto_legal_ndc", "monto_mora_ejecutado",
               "monto_mora_legal_ejecutado", "monto_mora_ndc", "monto_mora_legal_ndc"]
    helper_col = {name: directive + 1 + i for i, name in enumerate(helpers)}
    for name, column in helper_col.items():
        put(ws, d, column, f"${{{ds}.{name}}}")
        ws.column_dimensions[get_column_letter(column)].hidden = True

    def detail_field(name, ref=False):
        if ref:
            return f"{get_column_letter(helper_col[name])}{d}"
        return f"${{{ds}.{name}}}"

    put(ws, d, 1, f"${{{ds}.{'div_codigo' if division else 'cia_codigo'}}}", "text")
    put(ws, d, 2, f"${{{ds}.{'div_descripcion' if division else 'cia_Descripcion'}}}", "text")
    for column, value in values(d, detail_field).items():
        put(ws, d, column, value, "percent" if column in percents else "money")
    row += 1
    if division:
        f = row
        ws.cell(row=f, column=1, value=f"Total compañía ${{{ds}.cia_descripcion}}").font = BOLD_FONT
        fill_row(ws, f, last, GROUP_FILL, TOTAL_BORDER)
        for column in range(3, last + 1):
            letter = get_column_letter(column)
            if column in percents:
                value = values(f, detail_field)[column]
            else:
                value = f"=SUBTOTAL(9,{letter}{d})"
            put(ws, f, column, value, "percent" if column in percents else "money", BOLD_FONT, GROUP_FILL,
                TOTAL_BORDER)
        ws.cell(row=f, column=directive, value=f"#pie {ds}.cia_codigo")
        row += 1
    band_name(wb, ws, ds, band_first, row - 1, get_column_letter(helper_col[helpers[-1]]))
    ws.cell(row=row + 1, column=1,
            value="Los totales son por compañía: cada compañía en su moneda. "
                  "El porcentaje queda en blanco cuando no hay presupuesto.").font = Font(
        name="Calibri", size=9, italic=True)
    ws.column_dimensions[get_column_letter(directive)].hidden = True
    return wb


@template
def t_ingresos_forcast_compania():
    return income_forecast(False)


@template
def t_ingresos_forcast_division():
    return income_forecast(True)
