/*
 * Holds the settings of a fill and hands them to a WorkbookFiller built anew in each fill(). Names
 * of values and row sources are stored lowercased, so a later lookup can ignore case.
 */
#include "output/xlsx/xlsxtemplate.h"

#include "output/xlsx/rowsource.h"
#include "output/xlsx/workbookfiller.h"

namespace rbi::output {

XlsxTemplate::XlsxTemplate() = default;
XlsxTemplate::~XlsxTemplate() = default;

void XlsxTemplate::setTemplateFile(const QString &path)
{
    m_templateFile = path;
}
QString XlsxTemplate::templateFile() const
{
    return m_templateFile;
}

void XlsxTemplate::setNamedValue(const QString &name, const QVariant &value)
{
    m_namedValues.insert(name.toLower(), value);
}

void XlsxTemplate::clearNamedValues()
{
    m_namedValues.clear();
}

void XlsxTemplate::addRowSource(const QString &name, std::shared_ptr<xlsx::RowSource> rows)
{
    m_rowSources.emplace(name.toLower(), std::move(rows));
}

void XlsxTemplate::setCompressionLevel(int level)
{
    m_compressionLevel = level;
}
void XlsxTemplate::setRowLimit(int rows)
{
    m_rowLimit = rows;
}

QString XlsxTemplate::fill(const QString &targetPath)
{
    xlsx::WorkbookFiller filler(m_templateFile, m_namedValues, m_rowSources);
    filler.setRowCompression(m_compressionLevel);
    filler.setRowLimit(m_rowLimit);
    // Reset before writing, so a fill that throws leaves sheetSpan() at 1 instead of an earlier
    // fill's value.
    m_sheetSpan = 1;
    const QString written = filler.writeTo(targetPath);
    m_sheetSpan = filler.largestSheetSpan();
    return written;
}

} // namespace rbi::output
