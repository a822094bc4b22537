"""Templates of the yearly budget reports (sales and income budget): one row
per company, division or location with the twelve months side by side and
the year's total. "Resumido" shows the budgeted total of each month;
"Detallado" shows, under each company, division or location, one line per
kind of amount (credit and cash sales; or cash sales, initial payments,
collections and late charges) and the total, with each kind's share of the
total. Subtotals are per company (and per division or location group inside
it); there is no grand total, since the companies keep their books in
different currencies. A share is left blank when its total is zero or empty.
"""
from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font
from openpyxl.utils import get_column_letter
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.page import PageMargins

from make_templates import (template, BODY_FONT, BOLD_FONT, FORMATS, GROUP_FILL, HEADER_BORDER, HEADER_FILL,
                            HEADER_FONT, SUBTITLE_FONT, THIN, TITLE_FONT, TOTAL_FILL)

MONTHS = ["Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre",
          "Noviembre", "Diciembre"]
SALES_KINDS = [("Crédito", "monto_credito"), ("Contado", "monto_contado")]
INCOME_KINDS = [("Ventas Contado", "monto_contado"), ("Iniciales", "monto_inicial"), ("Cobros", "monto_cobro"),
                ("Mora", "monto_mora")]
TOTAL = ("Total", "total_presupuesto")

# Per level: data set, column suffix, code and name columns, group breaks
# (outermost first) as (column, header text, footer text).
COMPANY_GROUP = ("cia_codigo", "Compañía ${%(ds)s.cia_codigo} - ${%(ds)s.cia_descripcion}",
                 "Total compañía ${%(ds)s.cia_descripcion}")
LEVELS = {
    "compania": ("qryRepCompania", "", "cia_codigo", "cia_descripcion", "Compañía", []),
    "division": ("qryRepDivision", "_division", "div_codigo", "div_descripcion", "División", [COMPANY_GROUP]),
    "localidad": ("qryRepLocalidad", "_localidad", "loc_codigo", "loc_descripcion", "Localidad",
                  [COMPANY_GROUP, ("div_codigo", "División ${%(ds)s.div_codigo} - ${%(ds)s.div_descripcion}",
                                   "Total división ${%(ds)s.div_descripcion}")]),
    "grupolocalidad": ("qryRepLocalidad", "_localidad", "loc_codigo", "loc_descripcion", "Localidad",
                       [COMPANY_GROUP, ("glo_codigo", "Grupo ${%(ds)s.glo_codigo} - ${%(ds)s.glo_descripcion}",
                                        "Total grupo ${%(ds)s.glo_descripcion}")]),
}
LINES = {
    "compania": [],
    "division": ["Agrupado por: ${grupo}"],
    "localidad": ["Grupo de localidades: ${grupolocalidad}"],
    "grupolocalidad": ["Grupo de localidades: ${grupolocalidad}"],
}


def share(part, whole):
    """part / whole, blank when the whole is zero or empty."""
    return f'=IF(N({whole})=0,"",{part}/{whole})'


def budget_report(title, level, kinds=None):
    ds, suffix, code, name, code_header, groups = LEVELS[level]
    groups = [(column, head % {"ds": ds}, foot % {"ds": ds}) for column, head, foot in groups]
    detailed = kinds is not None
    lines_of = [TOTAL] if not detailed else kinds + [TOTAL]

    wb = Workbook()
    ws = wb.active
    ws.title = "Presupuesto"
    first_month = 4 if detailed else 3           # columns: code, name, [concept], months
    year_col = first_month + 12
    share_col = year_col + 1 if detailed else None
    last = share_col or year_col
    last_letter = get_column_letter(last)
    directive = last + 2
    concept_col = 3

    ws["A1"] = title
    ws["A1"].font = TITLE_FONT
    ws["A2"] = "Año ${ano}"
    ws["A2"].font = SUBTITLE_FONT
    row = 3
    for line in LINES[level]:
        ws.cell(row=row, column=1, value=line).font = SUBTITLE_FONT
        row += 1
    # The filters the report ran with, on the row left above the column headers.
    ws.cell(row=row, column=1, value="${filtros}").font = BODY_FONT
    for r in range(1, row + 1):
        ws.merge_cells(f"A{r}:{last_letter}{r}")
    header_row = row + 1

    headers = [code_header if level != "compania" else "Código", "Nombre"]
    if detailed:
        headers.append("Concepto")
    headers += MONTHS + ["Total Año"]
    if detailed:
        headers.append("% del Total")
    # The name column holds a company's whole name ("Muebles y
    # Electrodomésticos Quisqueya, S.A."): no text runs into the months.
    widths = [9, 44] + ([17] if detailed else []) + [12.5] * 12 + [14] + ([9] if detailed else [])
    for index, (text, width) in enumerate(zip(headers, widths), start=1):
        cell = ws.cell(row=header_row, column=index, value=text)
        cell.font = HEADER_FONT
        cell.fill = HEADER_FILL
        cell.border = HEADER_BORDER
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        ws.column_dimensions[get_column_letter(index)].width = width
    ws.row_dimensions[header_row].height = 28

    row = header_row + 1
    band_first = row
    for column, head, _ in groups:
        ws.cell(row=row, column=1, value=head).font = BOLD_FONT
        for index in range(1, last + 1):
            ws.cell(row=row, column=index).fill = GROUP_FILL
        ws.cell(row=row, column=directive, value=f"#grupo {ds}.{column}")
        row += 1

    detail_first = row
    total_row = detail_first + len(lines_of) - 1
    y = get_column_letter(year_col)
    for offset, (caption, prefix) in enumerate(lines_of):
        r = detail_first + offset
        is_total = (caption, prefix) == TOTAL
        if offset == 0:
            ws.cell(row=r, column=1, value=f"'${{{ds}.{code}}}").font = BODY_FONT
            ws.cell(row=r, column=2, value=f"${{{ds}.{name}}}").font = BODY_FONT
        if detailed:
            ws.cell(row=r, column=concept_col, value=caption).font = BOLD_FONT if is_total else BODY_FONT
        for m, month in enumerate(MONTHS):
            cell = ws.cell(row=r, column=first_month + m, value=f"${{{ds}.{prefix}{suffix}_{month}}}")
            cell.number_format = FORMATS["money"]
            cell.font = BOLD_FONT if is_total and detailed else BODY_FONT
        a, b = get_column_letter(first_month), get_column_letter(first_month + 11)
        cell = ws.cell(row=r, column=year_col, value=f"=SUM({a}{r}:{b}{r})")
        cell.number_format = FORMATS["money"]
        cell.font = BOLD_FONT
        if detailed:
            cell = ws.cell(row=r, column=share_col, value=share(f"{y}{r}", f"{y}${total_row}"))
            cell.number_format = FORMATS["percent"]
        if detailed and is_total:
            for index in range(1, last + 1):
                ws.cell(row=r, column=index).border = Border(bottom=THIN)
    detail_last = total_row
    row = detail_last + 1

    # Footers, innermost first: per kind of amount (detailed) or one line.
    for column, _, foot in reversed(groups):
        foot_first = row
        foot_total = row + len(lines_of) - 1
        for offset, (caption, prefix) in enumerate(lines_of):
            r = row + offset
            label = foot if offset == 0 else None
            if label:
                ws.cell(row=r, column=1, value=label).font = BOLD_FONT
            for index in range(first_month, year_col + 1):
                letter = get_column_letter(index)
                if detailed:
                    c = get_column_letter(concept_col)
                    value = f'=SUMIF(${c}{detail_first}:${c}{detail_last},"{caption}",{letter}{detail_first}:{letter}{detail_last})'
                else:
                    value = f"=SUBTOTAL(9,{letter}{detail_first}:{letter}{detail_last})"
                cell = ws.cell(row=r, column=index, value=value)
                cell.number_format = FORMATS["money"]
                cell.font = BOLD_FONT
            if detailed:
                # The group's total is summed again from the detail lines:
                # a footer's reference to another footer row does not follow it.
                c = get_column_letter(concept_col)
                whole = f'SUMIF(${c}{detail_first}:${c}{detail_last},"{TOTAL[0]}",{y}{detail_first}:{y}{detail_last})'
                cell = ws.cell(row=r, column=share_col, value=share(f"{y}{r}", whole))
                cell.number_format = FORMATS["percent"]
                cell.font = BOLD_FONT
                # Footer captions differ from the detail's, so that an outer
                # footer's SUMIF over the concept column counts detail lines only.
                footer_caption = "Total presupuesto" if (caption, prefix) == TOTAL else "Total " + caption.lower()
                ws.cell(row=r, column=concept_col, value=footer_caption).font = BOLD_FONT
            for index in range(1, last + 1):
                ws.cell(row=r, column=index).border = Border(top=THIN) if offset == 0 else Border()
                if column == "cia_codigo":
                    ws.cell(row=r, column=index).fill = TOTAL_FILL
        for r in range(foot_first, foot_total + 1):
            ws.cell(row=r, column=directive, value=f"#pie {ds}.{column}")
        row = foot_total + 1
    band_last = row - 1

    wb.defined_names.append(DefinedName(
        ds, attr_text=f"'{ws.title}'!$A${band_first}:${last_letter}${band_last}"))
    ws.column_dimensions[get_column_letter(directive)].hidden = True
    ws.freeze_panes = ws.cell(row=header_row + 1, column=3)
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


LEVEL_TITLES = {"compania": "por Compañía", "division": "por División", "localidad": "por Localidad",
                "grupolocalidad": "por Grupo de Localidad"}


def _register(stem, budget, level, kinds):
    def make():
        return budget_report(f"Presupuesto de {budget} {LEVEL_TITLES[level]}", level, kinds)
    make.__name__ = stem
    template(make)


# The stems as the windows name them ("preventa" and "preventas" both occur).
for _stem, _level in [("t_preventa_compania", "compania"), ("t_preventa_division", "division"),
                      ("t_preventas_localidad", "localidad"), ("t_preventa_grupolocalidad", "grupolocalidad")]:
    _register(_stem, "Ventas", _level, None)
for _stem, _level in [("t_preventa_compania_detalle", "compania"), ("t_preventa_division_detalle", "division"),
                      ("t_preventas_localidad_detalle", "localidad"),
                      ("t_preventas_grupolocalidad_detalle", "grupolocalidad")]:
    _register(_stem, "Ventas", _level, SALES_KINDS)
for _level in ["compania", "division", "localidad", "grupolocalidad"]:
    _register(f"t_preingresos_{_level}", "Ingresos", _level, None)
    _register(f"t_preingresos_{_level}_detalle", "Ingresos", _level, INCOME_KINDS)
