#pragma once
// Does the work of XlsxTemplate::fill(): reads the template package, finds
// the bands, streams every band into a spill file, then writes the package
// again with the filled sheets and the parts that refer to their rows
// (defined names, merged cells, conditional formats, tables) adjusted.

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

namespace rbi::output::xlsx {

class RowSource;

class WorkbookFiller {
public:
    WorkbookFiller(const QString &templatePath, const QHash<QString, QVariant> &namedValues,
                   const QHash<QString, std::shared_ptr<RowSource>> &rowSources);
    ~WorkbookFiller();

    // The deflate level of the data rows (1, the fastest, by default).
    void setRowCompression(int level);
    // The rows a sheet holds (the spreadsheet's limit unless a test sets a
    // smaller one); a result that does not fit raises rbi::Error and writes
    // nothing.
    void setRowLimit(int rows);

    void writeTo(const QString &targetPath);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::output::xlsx
