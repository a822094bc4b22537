"""Templates of the inventory and purchasing reports: current stock across
companies, suggested purchase order data and purchase order lines."""
from make_templates import (template, standard_report, Column, Report, FORMATS, TITLE_FONT, SUBTITLE_FONT,
                            HEADER_FONT, HEADER_FILL, HEADER_BORDER, GROUP_FILL, BODY_FONT, BOLD_FONT, THIN)
from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font
from openpyxl.utils import get_column_letter
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.page import PageMargins


def grouped_report(title, lines, dataset, groups, columns, sheet="Reporte", header_height=28,
                   hidden=(), outline=()):
    """A list grouped on one or more columns (outermost first), each group with
    a header row and a footer row of SUBTOTALs; no grand total (the groups may
    hold amounts in different currencies). groups: (field, header text,
    footer text). Returns the workbook and the header row."""
    wb = Workbook()
    ws = wb.active
    ws.title = sheet
    last = len(columns)
    last_letter = get_column_letter(min(last, 26))
    directive_column = last + 2
    ds = dataset

    ws["A1"] = "${compania}"
    ws["A1"].font = SUBTITLE_FONT
    ws["A2"] = title
    ws["A2"].font = TITLE_FONT
    row = 3
    for line in list(lines) + ["${filtros}"]:
        ws.cell(row=row, column=1, value=line).font = BODY_FONT
        row += 1
    for r in range(1, row):
        ws.merge_cells(f"A{r}:{last_letter}{r}")
    row += 1

    header_row = row
    for index, column in enumerate(columns, start=1):
        cell = ws.cell(row=header_row, column=index, value=column.header)
        cell.font = HEADER_FONT
        cell.fill = HEADER_FILL
        cell.border = HEADER_BORDER
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        ws.column_dimensions[get_column_letter(index)].width = column.width
    ws.row_dimensions[header_row].height = header_height
    row += 1

    band_first = row
    for level, (fld, text, _) in enumerate(groups):
        ws.cell(row=row, column=1, value=text).font = Font(name="Calibri", size=11 - level, bold=True,
                                                           italic=level > 0)
        if level == 0:
            for index in range(1, last + 1):
                ws.cell(row=row, column=index).fill = GROUP_FILL
        ws.cell(row=row, column=directive_column, value=f"#grupo {ds}.{fld}")
        row += 1
    detail_row = row
    for index, column in enumerate(columns, start=1):
        # A formula column gives its formula with {r} for the row being written.
        value = column.field.format(r=row) if column.field.startswith("=") else f"${{{ds}.{column.field}}}"
        cell = ws.cell(row=row, column=index, value=value)
        cell.font = BODY_FONT
        cell.number_format = FORMATS[column.kind]
        if column.kind != "text":
            cell.alignment = Alignment(horizontal="right")
    row += 1
    inner_first = detail_row
    for level, (fld, _, text) in reversed(list(enumerate(groups))):
        ws.cell(row=row, column=1, value=text).font = BOLD_FONT
        first = detail_row if level == len(groups) - 1 else band_first + level + 1
        for index, column in enumerate(columns, start=1):
            cell = ws.cell(row=row, column=index)
            cell.border = Border(top=THIN)
            if level == 0:
                cell.fill = GROUP_FILL
            if column.total:
                letter = get_column_letter(index)
                cell.value = f"=SUBTOTAL(9,{letter}{first}:{letter}{row - 1})"
                cell.number_format = FORMATS[column.kind]
                cell.font = BOLD_FONT
                cell.alignment = Alignment(horizontal="right")
        ws.cell(row=row, column=directive_column, value=f"#pie {ds}.{fld}")
        row += 1
    band_last = row - 1
    wb.defined_names.append(DefinedName(
        ds, attr_text=f"'{ws.title}'!$A${band_first}:${get_column_letter(last)}${band_last}"))

    for letter in hidden:
        ws.column_dimensions[letter].hidden = True
    for first, last_col in outline:
        ws.column_dimensions.group(first, last_col, hidden=True, outline_level=1)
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
    return wb, ws, header_row


@template
def t_stock():
    """Current stock at cost, by company and warehouse (the order of the
    statement), with quantity and cost subtotals per warehouse and company."""
    wb, ws, _ = grouped_report(
        "Inventario Actual Multi-Compañías",
        ["Valorizado en ${moneda} a la tasa ${tasa} por unidad de ${monedabase}; ${costo}; ${itbis}"],
        "qryReporte",
        [("cia_descripcion", "Compañía ${qryReporte.cia_codigo} - ${qryReporte.cia_descripcion}",
          "Total compañía ${qryReporte.cia_descripcion}"),
         ("alm_descripcion", "Almacén ${qryReporte.alm_codigo} - ${qryReporte.alm_descripcion}"
                             "   (${qryReporte.loc_descripcion})",
          "Total almacén ${qryReporte.alm_descripcion}")],
        [
            Column("Código", "art_codigo", "text", 10),
            Column("Descripción", "art_descripcion", "text", 42),
            Column("Referencia", "art_referencia", "text", 16),
            Column("Tipo Inv.", "tpi_codigo", "text", 7),
            Column("Línea", "lin_codigo", "text", 7),
            Column("SubLínea", "sbl_codigo", "text", 8),
            Column("Marca", "mar_codigo", "text", 7),
            Column("Existencia", "ara_existencia", "int", 11, total=True),
            Column("Costo Unitario", "costo_unitario", "money", 14),
            Column("Costo Total", "costo_total", "money", 16, total=True),
        ])
    return wb


@template
def t_pedidosugerido():
    """Suggested purchase order data: per company and warehouse, each item's
    stock, the quantities sold in the twelve periods, the monthly average over
    the months of the window, what is in transit and a suggestion covering two
    months of sales. The net sales and the cost of each period lie in folded
    columns to the right, summed in "Venta Neta" and "Costo Ventas"."""
    from openpyxl.utils import get_column_letter as L
    first_qty = 8                      # H: the quantity of period 1
    qty = [L(first_qty + i) for i in range(12)]
    tot, avg, transit, suggested = (L(first_qty + 12 + i) for i in range(4))
    net_first = first_qty + 19         # after Venta Neta, Costo Ventas, Costo Tránsito
    net = [L(net_first + i) for i in range(12)]
    cost = [L(net_first + 12 + i) for i in range(12)]
    columns = [
        Column("Código", "art_codigo", "text", 9),
        Column("Descripción", "art_descripcion", "text", 30),
        Column("Línea", "lin_descripcion", "text", 14),
        Column("Marca", "mar_descripcion", "text", 12),
        Column("Suplidor", "suplidor1", "text", 18),
        Column("Existencia", "ara_existencia", "int", 10, total=True),
        Column("Costo Promedio", "ara_costo_promedio", "money", 11),
    ]
    columns += [Column(f"${{periodo{i}}}", f"fac_cantidad_periodo{i}", "int", 10.5, total=True) for i in range(1, 13)]
    columns += [
        Column("Total Vendido", f"=SUM({qty[0]}{{r}}:{qty[-1]}{{r}})", "int", 10, total=True),
        Column("Promedio Mensual", f"=IF($C$5>0,{tot}{{r}}/$C$5,0)", "money", 10, total=True),
        Column("En Tránsito", "cantidad_transito", "int", 10, total=True),
        Column("Sugerido (2 meses)", f"=MAX(0,ROUND({avg}{{r}}*2-F{{r}}-N({transit}{{r}}),0))", "int", 10,
               total=True),
        Column("Venta Neta", f"=SUM({net[0]}{{r}}:{net[-1]}{{r}})", "money", 13, total=True),
        Column("Costo Ventas", f"=SUM({cost[0]}{{r}}:{cost[-1]}{{r}})", "money", 13, total=True),
        Column("Costo Tránsito", "costo_transito", "money", 13, total=True),
    ]
    columns += [Column(f"Neto ${{periodo{i}}}", f"fac_neto_periodo{i}", "money", 12, total=True) for i in range(1, 13)]
    columns += [Column(f"Costo ${{periodo{i}}}", f"fac_costo_periodo{i}", "money", 12, total=True)
                for i in range(1, 13)]
    wb, ws, header_row = grouped_report(
        "Reporte Pedido Sugerido", ["${fecha}"], "qryRepLocalidad",
        [("cia_codigo", "Compañía ${qryRepLocalidad.cia_codigo} - ${qryRepLocalidad.cia_descripcion}",
          "Total compañía ${qryRepLocalidad.cia_descripcion}"),
         ("alm_codigo", "Almacén ${qryRepLocalidad.alm_codigo} - ${qryRepLocalidad.alm_descripcion}"
                        "   (División ${qryRepLocalidad.div_descripcion})",
          "Total almacén ${qryRepLocalidad.alm_descripcion}")],
        columns, header_height=40, outline=[(net[0], cost[-1])])
    assert header_row == 6
    ws["A5"] = "Meses de ventas:"
    ws["A5"].font = BOLD_FONT
    ws["C5"] = "${cantidadmeses}"
    ws["C5"].font = BOLD_FONT
    ws["C5"].number_format = FORMATS["int"]
    ws.freeze_panes = "C7"
    ws.print_area = f"A1:{L(net_first - 1)}{ws.max_row}"
    return wb


@template
def t_ordencompra_detallado():
    """Purchase order lines, one row each, in the order the statement gives
    them (no group rows): quantities ordered, received, cancelled and pending
    with their totals; costs in each order's currency, so not totalled."""
    return standard_report(Report(
        title="Reporte de Ordenes de Compras",
        dataset="qryReporte",
        lines=["${fecha}", "Status: ${status}"],
        columns=[
            Column("Cía.", "cia_codigo", "text", 5),
            Column("Localidad", "loc_descripcion", "text", 18),
            Column("Tipo", "tdo_codigo", "text", 5),
            Column("Orden", "tri_codigo", "code", 8),
            Column("Fecha", "tri_fecha", "date", 11),
            Column("Suplidor", "sup_nombre", "text", 30),
            Column("Almacén", "alm_codigo", "text", 9),
            Column("Artículo", "art_codigo", "text", 9),
            Column("Descripción", "art_descripcion", "text", 36),
            Column("Moneda", "mon_codigo", "text", 8),
            Column("Ordenada", "dti_cantidad", "int", 10, total=True),
            Column("Recibida", "dti_cantidad_recibida", "int", 10, total=True),
            Column("Cancelada", "dti_cantidad_cancelada", "int", 10, total=True),
            Column("Pendiente", "dti_cantidad_pendiente", "int", 10, total=True),
            Column("Costo Unitario", "dti_costo_unitario", "money", 12),
            Column("Costo Total", "dti_costo_total", "money", 14),
        ],
    ))
