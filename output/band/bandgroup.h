#pragma once
// BandGroup: rows sharing the value of a break field, with a header band
// printed before them and a footer band after them. Groups nest in the order
// they were added (the first is the outermost).
//
//  - keepTogether: a group that would run over a page break, and does not
//    start at the top of a page, is moved whole to the next page (a group
//    longer than a page still runs over pages).
//  - startNewPage: each group begins on a new page.
//  - reprintHeader: the header is printed again at the top of continuation
//    pages; off by default (continuation pages show only the rows).

#include "output/band/band.h"

namespace rbi::output {

class BandGroup {
public:
    BandGroup(const QString &name, const QString &breakField);

    const QString &name() const { return m_name; }
    const QString &breakField() const { return m_breakField; }

    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool keep) { m_keepTogether = keep; }
    bool startNewPage() const { return m_startNewPage; }
    void setStartNewPage(bool newPage) { m_startNewPage = newPage; }
    bool reprintHeader() const { return m_reprintHeader; }
    void setReprintHeader(bool reprint) { m_reprintHeader = reprint; }

    Band &header() { return m_header; }
    Band &footer() { return m_footer; }
    const Band &header() const { return m_header; }
    const Band &footer() const { return m_footer; }

private:
    QString m_name;
    QString m_breakField;
    bool m_keepTogether = false;
    bool m_startNewPage = false;
    bool m_reprintHeader = false;
    Band m_header;
    Band m_footer;
};

} // namespace rbi::output
