/*
 * Adapts a DataGrid for automation. The value is a semicolon-separated list of FIELD=value pairs:
 * the first pair locates a row by key, and the rest are typed into that row's cells through the
 * grid. A read-only grid takes no input. Malformed text or an unknown column is refused before
 * anything moves. Failures while locating or typing are shown through guarded, and the outcome is
 * editing either way.
 */
#include "common/ui/inputs/gridinput.h"

#include "common/ui/datagrid.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"

#include <QJsonArray>
#include <QJsonObject>

namespace rbi::ui {

bool GridInput::handles(const QWidget *widget) const
{
    return qobject_cast<const DataGrid *>(widget);
}

QString GridInput::kind() const
{
    return QStringLiteral("rejilla");
}

InputAdapter::Entry GridInput::entry(const QWidget *) const
{
    return Entry::Choice;
}

bool GridInput::takesInput(const QWidget *widget) const
{
    return !static_cast<const DataGrid *>(widget)->isReadOnly();
}

InputAdapter::Outcome GridInput::setText(QWidget *widget, const QString &value) const
{
    auto *grid = static_cast<DataGrid *>(widget);
    data::DataSet *ds = grid->dataSet();
    const QStringList pairs = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!ds || !ds->isActive() || pairs.isEmpty() || grid->isReadOnly())
        return Outcome::unfitValue(value);
    QList<QPair<QString, QString>> fields;
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // equals <= 0 refuses a pair without "=" or with nothing before it. Only the field name is
        // trimmed, and the value keeps its spaces. Example: "CODIGO=7; NOMBRE= Ana" gives CODIGO
        // with 7 and NOMBRE with " Ana".
        if (equals <= 0 || !ds->hasColumn(pair.left(equals).trimmed()))
            return Outcome::unfitValue(value);
        fields.append({pair.left(equals).trimmed(), pair.mid(equals + 1)});
    }
    // A row that cannot be left or found, or a value its column refuses,
    // is told as on screen.
    guarded([&] {
        // A pending edit that cannot be posted stops here, before the search moves the current
        // row.
        if (!grid->postPending())
            return;
        if (!ds->locate(fields.first().first, fields.first().second))
            throw Error(
                QStringLiteral("No se encontró el registro %1 = %2.").arg(fields.first().first, fields.first().second));
        // Each value goes through the column's own rule, as typed in its cell.
        for (int i = 1; i < fields.size(); ++i)
            grid->typeText(fields.at(i).first, fields.at(i).second);
    });
    return Outcome::editing();
}

void GridInput::describe(const QWidget *widget, QJsonObject &d) const
{
    const auto *grid = static_cast<const DataGrid *>(widget);
    QStringList fields;
    if (grid->dataSetModel())
        for (const data::GridColumn &c : grid->dataSetModel()->columns())
            fields << c.field;
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("campos")] = QJsonArray::fromStringList(fields);
    d[QStringLiteral("formato")] = QStringLiteral("CLAVE=valor;CAMPO=valor;...");
    d[QStringLiteral("rechaza")] = QStringLiteral("un campo que la rejilla no tiene, una rejilla de solo lectura");
}

// A grid has no single value to report, so its text is always empty.
QString GridInput::text(const QWidget *) const
{
    return {};
}

} // namespace rbi::ui
