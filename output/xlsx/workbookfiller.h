#pragma once
// Does the work of XlsxTemplate::fill(): reads the template package, finds
// the bands, streams every band into a spill file, then writes the package
// again with the filled sheets and the parts that refer to their rows
// (defined names, merged cells, conditional formats, tables, charts and
// drawings) adjusted.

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
    // The rows a worksheet holds (the spreadsheet's limit unless a test sets
    // a smaller one). A sheet with more rows goes on on copies of it; only
    // rows that would not fit even on a fresh copy raise rbi::Error, and then
    // nothing is written.
    void setRowLimit(int rows);

    // Writes the workbook whole or not at all (data::AtomicFile); the path
    // written (another name beside it when the target is held open).
    QString writeTo(const QString &targetPath);

    // After writeTo: the most worksheets one template sheet took (1 when
    // every sheet fitted on one).
    int largestSheetSpan() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::output::xlsx
