#pragma once
// Reads a written workbook back with an independent reader (openpyxl under
// the system's Python) for the aging tests: the first sheet's rows as lists
// of values (numbers as doubles, texts as strings, dates as QDate, empty
// cells as invalid QVariants), plus the sheet's print and pane settings.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtMath>

namespace aging_sheet {

struct Sheet {
    QVector<QVector<QVariant>> rows;
    QString frozenAt; // e.g. "A7"; empty when no pane is frozen
    QString orientation; // "landscape", "portrait" or empty
    QString error; // the reader's error output when it failed

    // The first row holding a cell equal to text, or -1.
    int findRow(const QString &text, int from = 0) const
    {
        for (int r = from; r < rows.size(); ++r) {
            for (const QVariant &cell : rows[r]) {
                if (cell.typeId() == QMetaType::QString && cell.toString() == text)
                    return r;
            }
        }
        return -1;
    }
    // The column of the cell equal to text in row r, or -1.
    int findColumn(int r, const QString &text) const
    {
        if (r < 0 || r >= rows.size())
            return -1;
        for (int c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].toString() == text)
                return c;
        }
        return -1;
    }
    QVariant cell(int r, int c) const
    {
        if (r < 0 || r >= rows.size() || c < 0 || c >= rows[r].size())
            return {};
        return rows[r][c];
    }
};

inline Sheet read(const QString &path)
{
    static const char *script = R"PY(
import json, sys, datetime
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = []
for row in ws.iter_rows(values_only=True):
    out = []
    for v in row:
        if isinstance(v, (datetime.datetime, datetime.date)):
            out.append({"date": v.strftime("%Y-%m-%d")})
        elif isinstance(v, bool):
            out.append(v)
        else:
            out.append(v)
    rows.append(out)
print(json.dumps({"rows": rows, "frozen": ws.freeze_panes or "",
                  "orientation": ws.page_setup.orientation or ""}))
)PY";
    Sheet sheet;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        sheet.error = QString::fromUtf8(python.readAllStandardError());
        return sheet;
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    sheet.frozenAt = root.value(QStringLiteral("frozen")).toString();
    sheet.orientation = root.value(QStringLiteral("orientation")).toString();
    for (const QJsonValue &row : root.value(QStringLiteral("rows")).toArray()) {
        QVector<QVariant> cells;
        for (const QJsonValue &value : row.toArray()) {
            if (value.isObject())
                cells << QDate::fromString(value.toObject().value(QStringLiteral("date")).toString(), Qt::ISODate);
            else if (value.isDouble())
                cells << value.toDouble();
            else if (value.isString())
                cells << value.toString();
            else
                cells << QVariant();
        }
        sheet.rows << cells;
    }
    return sheet;
}

} // namespace aging_sheet

namespace aging_sheet {

// The value of a cell, evaluating the simple formulas the aging templates
// write: "=SUM(K6:K17)", "=SUBTOTAL(9,K6:K17)" and sums of such terms
// ("=K20+K31"); nested formulas are evaluated too. Other cells as they are.
inline double value(const Sheet &sheet, int r, int c, int depth = 0);

inline int columnIndexOf(const QString &letters)
{
    int index = 0;
    for (QChar ch : letters)
        index = index * 26 + (ch.toUpper().unicode() - 'A' + 1);
    return index - 1;
}

inline double rangeSum(const Sheet &sheet, const QString &range, int depth)
{
    static const QRegularExpression ref(QStringLiteral("^\\$?([A-Z]+)\\$?(\\d+)(?::\\$?([A-Z]+)\\$?(\\d+))?$"));
    const QRegularExpressionMatch m = ref.match(range.trimmed());
    if (!m.hasMatch())
        return qQNaN();
    const int c1 = columnIndexOf(m.captured(1)), r1 = m.captured(2).toInt() - 1;
    const int c2 = m.captured(3).isEmpty() ? c1 : columnIndexOf(m.captured(3));
    const int r2 = m.captured(4).isEmpty() ? r1 : m.captured(4).toInt() - 1;
    double sum = 0;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            // SUBTOTAL skips other subtotals inside its range; SUM does not
            // meet any in the aging templates.
            const QString text = sheet.cell(r, c).toString();
            if (text.startsWith(QStringLiteral("=SUBTOTAL")))
                continue;
            sum += value(sheet, r, c, depth + 1);
        }
    }
    return sum;
}

inline double value(const Sheet &sheet, int r, int c, int depth)
{
    const QVariant cell = sheet.cell(r, c);
    if (cell.typeId() != QMetaType::QString)
        return cell.toDouble();
    const QString text = cell.toString();
    if (!text.startsWith(QLatin1Char('=')) || depth > 20)
        return 0;
    double total = 0;
    for (QString term : text.mid(1).split(QLatin1Char('+'))) {
        term = term.trimmed();
        static const QRegularExpression call(QStringLiteral("^(SUM|SUBTOTAL)\\((?:9,)?([^)]*)\\)$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = call.match(term);
        const double part = m.hasMatch() ? rangeSum(sheet, m.captured(2), depth) : rangeSum(sheet, term, depth);
        if (qIsNaN(part))
            return qQNaN();
        total += part;
    }
    return total;
}

} // namespace aging_sheet
