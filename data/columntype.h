#pragma once
// The kinds of column a data set reports.

namespace rbi::data {

enum class ColumnType { Text, Integer, Float, Date, DateTime, Boolean, Blob };

} // namespace rbi::data
