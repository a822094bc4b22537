#pragma once
// PrintContext: what a text item may read while its band is being printed.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace rbi::output {

class Pipeline;

class PrintContext {
public:
    virtual ~PrintContext() = default;
    // The field of `pipeline`'s current row; the band's own pipeline when null.
    virtual QVariant fieldValue(const QString &field, Pipeline *pipeline) const = 0;
    // The moment the report was generated (print date and time).
    virtual QDateTime printDateTime() const = 0;
};

} // namespace rbi::output
