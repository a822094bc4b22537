#pragma once
// Private state of DataSet: the parts the facade puts together.
//
//  - DataSetQuery: SQL text or table, parameters, running the statement;
//  - DataSetCursor: the rows read, the filtered view, the current row;
//  - EditBuffer: the row in editing, written back with optimistic concurrency;
//  - LookupFields and MasterLink: adapters on top (computed columns, a
//    detail that follows its master);
//  - ClientFilter and DataSetEvents.
// dataset.cpp holds life cycle, navigation, columns, filter and events;
// datasetediting.cpp editing, lookup fields and master-detail.

#include "data/clientfilter.h"
#include "data/dataset.h"
#include "data/datasetcursor.h"
#include "data/datasetevents.h"
#include "data/datasetquery.h"
#include "data/editbuffer.h"
#include "data/lookupfields.h"
#include "data/masterlink.h"

#include <exception>
#include <memory>

namespace rbi::data {

struct DataSet::Private {
    Private(DataSet *owner, const QString &name, Connection *connection);

    DataSet *q;
    QString name;
    Connection *connection;
    State state = State::Inactive;

    DataSetQuery query;
    LookupFields lookups;
    DataSetCursor rows;
    EditBuffer editing;
    std::shared_ptr<MasterLink> master = std::make_shared<MasterLink>();
    ClientFilter filter;
    DataSetEvents events;

    static DataSetCursor &rowsOf(DataSet &dataSet) { return dataSet.d->rows; }

    void run(const DataSetEvents::Handlers &handlers) { DataSetEvents::run(handlers, *q); }
    void requireActive() const;
    DatabaseError fieldNotFound(const QString &column) const;
    bool inEditing() const { return state == State::Edit || state == State::Insert; }
    void checkBrowseMode(); // posts a pending edit before a move
    void applyFilter(); // the filter's terms on the rows read
    const DataSetCursor::Row *currentRow() const; // the edited copy while editing

    // --- datasetediting.cpp ---
    void startInsert(int position);
    void reloadAfterConflict(const std::exception_ptr &error);
    void reopenFromMaster();
};

} // namespace rbi::data
