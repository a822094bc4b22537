/*
 * Classifies a band's template rows into group headers, detail rows and group footers, and later
 * maps template rows to the output rows they were written on. analyzeBand must run first: it fills
 * rows, groups, detailFirst/detailLast and each group's body range, which groupOfRow and blockOf
 * read. outputRowsOf also needs detailRuns and groupRows, which the band filler records.
 */
#include "output/xlsx/band.h"

#include "data/error.h"

#include <algorithm>

namespace rbi::output::xlsx {

int Band::groupOfRow(int row, bool *footer) const
{
    // A linear scan in level order; within a level, header rows are checked before footer rows.
    // Detail rows, rows outside the band and rows of a band not yet analysed give -1.
    for (int g = 0; g < groups.size(); ++g) {
        if (groups[g].headerRows.contains(row)) {
            if (footer)
                *footer = false;
            return g;
        }
        if (groups[g].footerRows.contains(row)) {
            if (footer)
                *footer = true;
            return g;
        }
    }
    return -1;
}

QVector<int> Band::outputRowsOf(int row) const
{
    QVector<int> out;
    if (row >= detailFirst && row <= detailLast) {
        // A detail row yields one output row per instance: instances of a run are detailHeight
        // apart. With detail rows 5..6 and the run (10, 3), row 6 gives 11, 13, 15.
        for (const auto &[start, count] : detailRuns)
            for (int i = 0; i < count; ++i)
                out.append(start + i * detailHeight() + row - detailFirst);
        return out;
    }
    // A group row yields every output row recorded for it, in write order.
    for (const auto &[templateRow, outRow] : groupRows)
        if (templateRow == row)
            out.append(outRow);
    return out;
}

QVector<int> Band::blockOf(int row) const
{
    if (!containsRow(row))
        return {};
    if (row >= detailFirst && row <= detailLast) {
        QVector<int> rows;
        for (int r = detailFirst; r <= detailLast; ++r)
            rows.append(r);
        return rows;
    }
    bool footer = false;
    const int level = groupOfRow(row, &footer);
    if (level < 0)
        return {};
    return footer ? groups[level].footerRows : groups[level].headerRows;
}

void analyzeBand(Band &band, const SheetTemplate &sheet, const QString &templateName)
{
    // Builds the error without throwing it; each caller throws.
    const auto invalid = [&](const QString &why) {
        return rbi::Error(QStringLiteral("La plantilla \"%1\" no es válida: %2").arg(templateName, why));
    };
    // rows is indexed by row - first; template rows the sheet lacks stay null.
    band.rows.fill(nullptr, band.templateHeight());
    for (const TemplateRow &row : sheet.rows)
        if (band.containsRow(row.row))
            band.rows[row.row - band.first] = &row;

    // Group directives, in the order they appear.
    for (int r = band.first; r <= band.last; ++r) {
        const TemplateRow *row = band.templateRow(r);
        if (!row)
            continue;
        for (const TemplateCell &cell : row->cells) {
            if (cell.kind != TemplateCell::GroupHeader && cell.kind != TemplateCell::GroupFooter)
                continue;
            const TextPart &part = cell.parts.first();
            // A group directive must name the band's own data set.
            if (part.dataSet != band.dataSet)
                throw invalid(QStringLiteral("la fila %1 agrupa \"%2\" dentro de las filas de \"%3\".")
                                  .arg(r)
                                  .arg(part.dataSet, band.dataSet));
            // Break columns match case-insensitively, so "Moneda" and "moneda" form one group; the
            // first spelling is kept.
            auto it = std::find_if(band.groups.begin(), band.groups.end(), [&](const GroupBand &g) {
                return g.column.compare(part.column, Qt::CaseInsensitive) == 0;
            });
            if (it == band.groups.end()) {
                band.groups.append(GroupBand{part.column, -1, {}, {}, 0, 0});
                it = band.groups.end() - 1;
            }
            QVector<int> &rows = cell.kind == TemplateCell::GroupHeader ? it->headerRows : it->footerRows;
            // Several directives for the same column on one row count the row once.
            if (!rows.contains(r))
                rows.append(r);
        }
    }
    // Outermost first: headers from the top, footers mirrored from the bottom.
    const auto rank = [&](const GroupBand &g) {
        // A group with headers ranks by its first header row. A footer-only group ranks by the
        // mirror of its last footer: in band rows 1..10, a last footer at 9 ranks 1 + (10 - 9) =
        // 2. The stable sort keeps appearance order on ties.
        return g.headerRows.isEmpty() ? band.first + (band.last - g.footerRows.last()) : g.headerRows.first();
    };
    std::stable_sort(band.groups.begin(), band.groups.end(),
                     [&](const GroupBand &a, const GroupBand &b) { return rank(a) < rank(b); });

    // The detail rows are the rest, and must be one block between headers and footers.
    int detailFirst = -1, detailLast = -1;
    for (int r = band.first; r <= band.last; ++r) {
        // Every row no group claims is detail, including rows the template leaves empty.
        if (band.groupOfRow(r) >= 0)
            continue;
        if (detailFirst < 0)
            detailFirst = r;
        else if (detailLast != r - 1)
            throw invalid(
                QStringLiteral(
                    "las filas de detalle de \"%1\" deben ir juntas, entre los encabezados y los pies de grupo.")
                    .arg(band.dataSet));
        detailLast = r;
    }
    // A band made only of group rows is rejected.
    if (detailFirst < 0)
        throw invalid(QStringLiteral("\"%1\" no tiene fila de detalle.").arg(band.dataSet));
    band.detailFirst = detailFirst;
    band.detailLast = detailLast;

    // The bounds accumulate from the outermost level inward, so each inner body lies inside the
    // outer one. With headers at 1 and 2, detail at 3 and footers at 4 and 5, level 0 covers 2..4
    // and level 1 covers 3..3.
    int headerEnd = band.first - 1;
    int footerStart = band.last + 1;
    for (GroupBand &group : band.groups) {
        // Rejects a header below the first detail row, and a footer above the last detail row.
        for (int r : std::as_const(group.headerRows))
            if (r > detailFirst)
                throw invalid(QStringLiteral("el encabezado de grupo de la fila %1 está debajo del detalle.").arg(r));
        for (int r : std::as_const(group.footerRows))
            if (r < detailLast)
                throw invalid(QStringLiteral("el pie de grupo de la fila %1 está encima del detalle.").arg(r));
        if (!group.headerRows.isEmpty())
            headerEnd = qMax(headerEnd, group.headerRows.last());
        if (!group.footerRows.isEmpty())
            footerStart = qMin(footerStart, group.footerRows.first());
        group.bodyFirst = headerEnd + 1;
        group.bodyLast = footerStart - 1;
    }
}

} // namespace rbi::output::xlsx
