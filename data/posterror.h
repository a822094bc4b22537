#pragma once
// Handlers run when DataSet::post() fails to write its row (the row stays in
// its editing state), before the error goes on: they undo what a before-post
// handler started, such as a transaction. A handler's own failure is
// swallowed so that the write's error is the one reported. Handlers run in
// the order added and are dropped with their data set.

#include "data/dataset.h"

namespace rbi::data {

void addPostError(DataSet &dataSet, DataSet::Handler handler);
void runPostErrorHandlers(DataSet &dataSet);

} // namespace rbi::data
