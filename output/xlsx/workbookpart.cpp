/*
 * Edits the text of xl/workbook.xml in place. Each method finds elements with xmlElements, reads
 * or changes their start tags through XmlTag, and rebuilds m_xml by copying the text between those
 * elements unchanged, so everything it does not touch keeps the template writer's form. sheets()
 * and definedNames() only read; the other methods replace m_xml, and toXml() returns the edited
 * text.
 */
#include "output/xlsx/workbookpart.h"

#include "output/xlsx/xmltag.h"

namespace rbi::output::xlsx {

namespace {

// The text from span.start up to span.tagEnd: the element's opening tag with all its attributes.
XmlTag startTag(const QString &xml, const XmlElementSpan &span)
{
    return XmlTag(xml.mid(span.start, span.tagEnd - span.start));
}

} // namespace

QVector<WorkbookPart::Sheet> WorkbookPart::sheets() const
{
    QVector<Sheet> sheets;
    for (const XmlElementSpan &span : xmlElements(m_xml, u"sheet")) {
        const XmlTag tag = startTag(m_xml, span);
        sheets.append({tag.value(u"name"), tag.value(u"id", true)});
    }
    return sheets;
}

QVector<WorkbookPart::DefinedName> WorkbookPart::definedNames() const
{
    QVector<DefinedName> names;
    for (const XmlElementSpan &span : xmlElements(m_xml, u"definedName")) {
        const XmlTag tag = startTag(m_xml, span);
        bool isNumber = false;
        // A missing or non-numeric localSheetId gives -1, a name of the whole workbook.
        const int sheet = tag.value(u"localSheetId").toInt(&isNumber);
        names.append(
            {tag.value(u"name"), isNumber ? sheet : -1, m_xml.mid(span.tagEnd, span.contentEnd - span.tagEnd)});
    }
    return names;
}

void WorkbookPart::rewriteDefinedNames(const std::function<QVector<DefinedName>(const DefinedName &)> &rewrite)
{
    QString out;
    QString added;
    // at marks the end of the text already copied; each element copies from at up to its own
    // start.
    qsizetype at = 0;
    for (const XmlElementSpan &span : xmlElements(m_xml, u"definedName")) {
        if (span.contentEnd <= span.tagEnd)
            continue; // an empty name has no formula to follow the rows
        const XmlTag original = startTag(m_xml, span);
        bool isNumber = false;
        const int sheet = original.value(u"localSheetId").toInt(&isNumber);
        const DefinedName name{original.value(u"name"), isNumber ? sheet : -1,
                               m_xml.mid(span.tagEnd, span.contentEnd - span.tagEnd)};
        // The closing tag is reused for every name returned, so copies close the way the original
        // did.
        const QStringView close = QStringView(m_xml).mid(span.contentEnd, span.end - span.contentEnd);
        const QVector<DefinedName> written = rewrite(name);
        for (qsizetype i = 0; i < written.size(); ++i) {
            // Each copy starts from the original tag; only localSheetId and name change, and a
            // returned localSheet of -1 keeps whatever the original had.
            XmlTag open = original;
            if (written[i].localSheet >= 0 && written[i].localSheet != name.localSheet)
                open.set(u"localSheetId", QString::number(written[i].localSheet));
            if (written[i].name != name.name)
                open.set(u"name", written[i].name);
            // The first result replaces the element where it stood; the rest collect in added. If
            // "Datos" yields two names, the second is appended at the end of the list.
            QString &to = i == 0 ? out : added;
            if (i == 0)
                to += QStringView(m_xml).mid(at, span.start - at);
            to += open.text() + written[i].formula;
            to += close;
        }
        // An empty result drops the name but still copies the text before it.
        if (written.isEmpty())
            out += QStringView(m_xml).mid(at, span.start - at);
        at = span.end;
    }
    out += QStringView(m_xml).mid(at);
    m_xml = out;
    // The spans are found again in the rebuilt text, and added goes just before the closing tag of
    // each definedNames element.
    if (!added.isEmpty())
        for (const XmlElementSpan &names : xmlElements(m_xml, u"definedNames"))
            m_xml.insert(names.contentEnd, added);
}

void WorkbookPart::insertSheets(const QMap<int, QVector<Sheet>> &after)
{
    if (after.isEmpty())
        return;
    const QVector<XmlElementSpan> elements = xmlElements(m_xml, u"sheet");
    // New sheets are numbered on from the highest sheetId: with ids 1, 2 and 3, two inserted
    // sheets get 4 and 5.
    int maxId = 0;
    for (const XmlElementSpan &span : elements)
        maxId = qMax(maxId, startTag(m_xml, span).value(u"sheetId").toInt());
    QString out;
    qsizetype at = 0;
    // index counts sheet elements from 0, matching the keys of after; keys at or past the count
    // add nothing.
    for (int index = 0; index < elements.size(); ++index) {
        const XmlElementSpan &span = elements[index];
        out += QStringView(m_xml).mid(at, span.end - at);
        at = span.end;
        for (const Sheet &sheet : after.value(index)) {
            // Each copy is the whole original element, so it keeps any other attributes it had.
            XmlTag element(m_xml.mid(span.start, span.end - span.start));
            element.set(u"name", sheet.name);
            element.set(u"sheetId", QString::number(++maxId));
            element.set(u"id", sheet.relationshipId, true);
            out += element.text();
        }
    }
    out += QStringView(m_xml).mid(at);
    m_xml = out;
}

void WorkbookPart::renumberTabs(const std::function<int(int)> &newIndex)
{
    // Only attributes present with a numeric value are mapped; absent ones stay absent.
    m_xml = withEditedTags(m_xml, u"workbookView", [&](XmlTag &view) {
        for (const QStringView name : {QStringView(u"activeTab"), QStringView(u"firstSheet")}) {
            bool isNumber = false;
            const int tab = view.value(name).toInt(&isNumber);
            if (isNumber)
                view.set(name, QString::number(newIndex(tab)));
        }
    });
}

void WorkbookPart::requestFullCalculation()
{
    if (!xmlElements(m_xml, u"calcPr").isEmpty()) {
        m_xml = withEditedTags(m_xml, u"calcPr", [](XmlTag &tag) {
            tag.remove(u"fullCalcOnLoad");
            tag.set(u"fullCalcOnLoad", QStringLiteral("1"));
        });
        return;
    }
    // Where the schema puts it: after the defined names, or after the sheets.
    QVector<XmlElementSpan> before = xmlElements(m_xml, u"definedNames");
    if (before.isEmpty())
        before = xmlElements(m_xml, u"sheets");
    // With neither definedNames nor sheets present, nothing is inserted.
    if (!before.isEmpty())
        m_xml.insert(before.constLast().end, QStringLiteral("<calcPr fullCalcOnLoad=\"1\"/>"));
}

} // namespace rbi::output::xlsx
