#pragma once
// The kinds of column a data set reports.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace rbi::data {

enum class ColumnType { Text, Integer, Float, Date, DateTime, Boolean, Blob };

// A null of the column's type, as a parameter standing for a null in that
// column is bound: a null without a type reaches SQL Server as a binary
// value, which it refuses to convert into a date or a number.
inline QVariant typedNull(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
        return QVariant(QMetaType::fromType<qlonglong>());
    case ColumnType::Float:
        return QVariant(QMetaType::fromType<double>());
    case ColumnType::Date:
        return QVariant(QMetaType::fromType<QDate>());
    case ColumnType::DateTime:
        return QVariant(QMetaType::fromType<QDateTime>());
    case ColumnType::Boolean:
        return QVariant(QMetaType::fromType<bool>());
    case ColumnType::Blob:
        return QVariant(QMetaType::fromType<QByteArray>());
    case ColumnType::Text:
        break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace rbi::data
