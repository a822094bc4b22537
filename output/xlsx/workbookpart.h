#pragma once
// The workbook part (xl/workbook.xml): its sheet list, defined names, views
// and calculation settings, edited in place whatever the form the template's
// writer gave them.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace rbi::output::xlsx {

class WorkbookPart {
public:
    explicit WorkbookPart(const QByteArray &xml)
        : m_xml(QString::fromUtf8(xml))
    { }

    struct Sheet {
        QString name, relationshipId;
    };
    QVector<Sheet> sheets() const;

    struct DefinedName {
        QString name;
        int localSheet = -1; // -1: a name of the whole workbook
        QString formula; // as written (escaped)
    };
    QVector<DefinedName> definedNames() const;

    // Each defined name with a formula becomes the first name rewrite()
    // returns for it (another formula or sheet); the others are added at
    // the end of the list. Every name keeps the form of the one it came from.
    void rewriteDefinedNames(const std::function<QVector<DefinedName>(const DefinedName &)> &rewrite);

    // Adds sheets right after the sheets at the given indexes (0-based),
    // each a copy of that sheet's element with its own name, a new sheet id
    // and its relationship.
    void insertSheets(const QMap<int, QVector<Sheet>> &after);

    // The active and first visible tab (sheet indexes) through newIndex.
    void renumberTabs(const std::function<int(int)> &newIndex);

    // Asks the spreadsheet to recalculate every formula on opening.
    void requestFullCalculation();

    QByteArray toXml() const { return m_xml.toUtf8(); }

private:
    QString m_xml;
};

} // namespace rbi::output::xlsx
