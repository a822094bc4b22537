/*
 * Keeps post-error handlers in one static hash keyed by each data set's address.
 * runPostErrorHandlers() runs a copy of the list, so a handler that adds more does not disturb the
 * loop.
 */
#include "data/posterror.h"

#include <QHash>
#include <QObject>
#include <QVector>

namespace rbi::data {

namespace {

QHash<const DataSet *, QVector<DataSet::Handler>> &manejadores()
{
    static QHash<const DataSet *, QVector<DataSet::Handler>> porDataSet;
    return porDataSet;
}

} // namespace

void addPostError(DataSet &dataSet, DataSet::Handler handler)
{
    auto &todos = manejadores();
    // The cleanup is connected only with the first handler, so each data set gets it once; the key
    // is captured as a plain pointer.
    if (!todos.contains(&dataSet)) {
        const DataSet *clave = &dataSet;
        QObject::connect(&dataSet, &QObject::destroyed, [clave] { manejadores().remove(clave); });
    }
    todos[&dataSet].append(std::move(handler));
}

void runPostErrorHandlers(DataSet &dataSet)
{
    const QVector<DataSet::Handler> lista = manejadores().value(&dataSet);
    for (const DataSet::Handler &h : lista) {
        try {
            h(dataSet);
        } catch (...) {
        }
    }
}

} // namespace rbi::data
