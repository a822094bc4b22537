#pragma once
// DataSetEvents: the handlers a window attaches to a data set, by event.
// Handlers of an event run in the order they were added; one added while
// its event runs waits for the next time.

#include "data/dataset.h"

#include <QVector>

namespace rbi::data {

struct DataSetEvents {
    using Handler = DataSet::Handler;
    using Handlers = QVector<Handler>;

    Handlers afterOpen, afterScroll, afterPost, onNewRecord, beforeDelete, beforePost;
    Handlers beforeEdit, afterCancel, afterDelete, postError, deleteError;

    static void run(const Handlers &handlers, DataSet &dataSet)
    {
        if (handlers.isEmpty())
            return; // the usual case, once per row read
        // A handler may add handlers; iterate over a copy.
        const Handlers copy = handlers; // NOLINT(performance-unnecessary-copy-initialization)
        for (const Handler &h : copy)
            h(dataSet);
    }
};

} // namespace rbi::data
