#pragma once
// The cell formats (cellXfs) of a workbook's styles part, and the few
// variants the filler adds: a template cell's format with a date or
// date-time number format (when a date lands in a cell that has none) and
// with the quote-prefix flag (for texts written with a leading apostrophe).
// Everything else in the styles part is written back untouched.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <string>

namespace rbi::output::xlsx {

class StyleSheet {
public:
    enum class Variant { Date, DateTime, QuotePrefix };

    // Throws rbi::Error when the part has no cell formats.
    explicit StyleSheet(const QByteArray &stylesXml);

    // The cell format to use for a value of this variant in a cell of
    // format `style` (the same index when it already fits).
    int variant(int style, Variant kind);
    bool isDateStyle(int style) const;

    QByteArray toXml() const;

private:
    struct Xf {
        std::string xml; // the element as written
        int numFmtId = 0;
        bool quotePrefix = false;
    };
    int addNumFmt(const QString &code);
    int cloneXf(int style, int numFmtId, bool quotePrefix);
    bool isDateFormat(int numFmtId) const;

    QByteArray m_xml;
    qsizetype m_xfsStart = 0, m_xfsEnd = 0; // the <cellXfs> element
    QVector<Xf> m_xfs;
    int m_originalCount = 0;
    QHash<int, QString> m_numFmts;
    QVector<QPair<int, QString>> m_addedNumFmts;
    QHash<quint64, int> m_variants;
};

} // namespace rbi::output::xlsx
