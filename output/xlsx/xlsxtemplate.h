#pragma once
// XlsxTemplate: fills an .xlsx template workbook with named values and the
// rows of data sets, and writes the result as a new workbook.
//
// The template syntax is documented in templates/README.md. In short:
//   ${nombre}              a named value (setNamedValue)
//   ${qrydatos.columna}    a column of the data set added as "qrydatos"
//   rows holding a data set's columns are repeated once per row of it (or
//   the rows of a defined name called like the data set);
//   "#grupo qrydatos.col" / "#pie qrydatos.col" mark group header and footer
//   rows that break when the column's value changes;
//   formulas that refer to the repeated rows grow with them.
//
// Everything else in the template (styles, formats, widths, merged cells,
// panes, print setup, other sheets) is kept. Rows are streamed from the data
// set into the compressed sheet, so memory stays flat however many rows are
// written. The result replaces the target only when it is complete.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace rbi::data {
class DataSet;
}

namespace rbi::output {

namespace xlsx {
class RowSource;
}

class XlsxTemplate {
public:
    XlsxTemplate();
    ~XlsxTemplate();

    void setTemplateFile(const QString &path);
    QString templateFile() const;

    // Texts, numbers and dates; names are matched without regard to case.
    void setNamedValue(const QString &name, const QVariant &value);
    void clearNamedValues();

    // A data set by its component name (e.g. "qrydatos"). Not owned. An
    // inactive data set is opened; an open one is read from its first row.
    // With a leading column its rows are written stably ordered by that
    // column first (see DataSetRowSource).
    void addDataSet(const QString &name, rbi::data::DataSet *dataSet, const QString &leadingColumn = {});
    // The same for any row source (tests, benchmarks, generated rows).
    void addRowSource(const QString &name, std::shared_ptr<xlsx::RowSource> rows);

    // Fills the template and writes targetPath atomically. A sheet with more
    // rows than a worksheet holds goes on on copies of it ("Reporte (2)"...),
    // each with the heading rows, the totals once after the last row and
    // their formulas covering the rows of every copy; sheetSpan() then says
    // how many worksheets it took. (temporary file
    // beside it, then rename). Throws rbi::Error with a Spanish message when
    // the template is missing, unreadable or incomplete, a data set it
    // names was not given, the folder is missing or the file cannot be
    // written whole; the previous target file is then left intact. Returns
    // the path written: targetPath, or a free name beside it when another
    // program holds targetPath open (see data::AtomicFile).
    QString fill(const QString &targetPath);

    // The deflate level of the data rows: 1 (fastest, the default) to 9.
    void setCompressionLevel(int level);
    // Rows per sheet: the spreadsheet's limit, or a smaller one for tests.
    void setRowLimit(int rows);
    int rowLimit() const { return m_rowLimit; }

    // After fill(): the most worksheets one sheet of the template took.
    int sheetSpan() const { return m_sheetSpan; }

private:
    int m_compressionLevel = 1;
    int m_rowLimit = 1048576;
    int m_sheetSpan = 1;
    QString m_templateFile;
    QHash<QString, QVariant> m_namedValues;
    QHash<QString, std::shared_ptr<xlsx::RowSource>> m_rowSources;
};

} // namespace rbi::output
