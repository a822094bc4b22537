// The parts of a template written the way another tool may write them
// (attributes in reverse order, single quotes, extra attributes, every empty
// element with an end tag) fill the same workbook as the template's own
// form: the merged cells, defined names, print titles and areas, sheet list,
// cell styles, relationships and content types the filler edits are found
// whatever the form.

#include "testutil/testutil.h"
#include "xlsx/xlsxtestutil.h"

#include "data/atomicfile.h"
#include "output/xlsx/xlsxtemplate.h"
#include "output/xlsx/xmltag.h"
#include "output/xlsx/zipreader.h"
#include "output/xlsx/zipwriter.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace rbi::output::xlsx;

namespace {

// Escapes &, < and > everywhere, and the apostrophe only in attributes, because otherForm quotes
// attribute values with single quotes; double quotes are left as they are, since they are valid
// inside single-quoted values.
QString escaped(QStringView text, bool attribute)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (attribute && c == u'\'')
            out += QStringLiteral("&apos;");
        else
            out += c;
    }
    return out;
}

// Attributes valid on these elements that the shipped form leaves out.
QString extraAttribute(QStringView name)
{
    // Returns text with its leading space, ready to append right after the element name; any other
    // element gets an empty string.
    if (name == u"definedName")
        return QStringLiteral(" hidden='0'");
    if (name == u"sheet")
        return QStringLiteral(" state='visible'");
    if (name == u"calcPr")
        return QStringLiteral(" fullCalcOnLoad='0'");
    if (name == u"Relationship")
        return QStringLiteral(" TargetMode='Internal'");
    return {};
}

// The same XML written the other way.
QByteArray otherForm(const QByteArray &xml)
{
    // Streams the document token by token and writes each start element with an explicit end tag,
    // so empty elements are never self-closed; tokens other than the declaration, elements and
    // text are dropped.
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    QString out;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The declaration is written with single quotes as well.
            out += QStringLiteral("<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n");
            break;
        case QXmlStreamReader::StartElement: {
            out += u'<' + reader.qualifiedName().toString();
            // Namespace declarations come as attributes when namespaces are not processed.
            QStringList attributes;
            for (const auto &a : reader.attributes())
                attributes << a.qualifiedName().toString() + QStringLiteral(" = '") + escaped(a.value(), true) + u'\'';
            const QString extra = extraAttribute(reader.name());
            // The attribute name is the text before "=", with its leading space trimmed; the extra
            // attribute is added only when the element does not already carry it, and it goes
            // before the reordered ones.
            if (!extra.isEmpty() && !reader.attributes().hasAttribute(extra.section(u'=', 0, 0).trimmed()))
                out += extra;
            // Reversing the attributes makes any reader that depends on attribute order read the
            // wrong value.
            std::reverse(attributes.begin(), attributes.end());
            for (const QString &a : std::as_const(attributes))
                out += QStringLiteral("\n  ") + a;
            out += u'>';
            break;
        }
        case QXmlStreamReader::EndElement:
            out += QStringLiteral("</") + reader.qualifiedName().toString() + u'>';
            break;
        case QXmlStreamReader::Characters:
            // Character data is escaped again, since the reader returns it already unescaped.
            out += escaped(reader.text(), false);
            break;
        default:
            break;
        }
    }
    // A parse error is only logged; the text converted up to that point is still returned.
    if (reader.hasError())
        qWarning() << reader.errorString();
    return out.toUtf8();
}

// Copies every entry of the package, rewriting only .xml and .rels parts and keeping the rest byte
// for byte; the zip is finished before the commit, so the file appears at the target only when
// complete.
void writeOtherForm(const QString &from, const QString &to)
{
    rbi::data::AtomicFile file(to);
    ZipWriter zip(file);
    for (const ZipEntry &entry : readZipPackage(from)) {
        const bool xml = entry.name.endsWith(u".xml") || entry.name.endsWith(u".rels");
        zip.addFile(entry.name, xml ? otherForm(entry.data) : entry.data);
    }
    zip.finish();
    file.commit();
}

} // namespace

class TestPartForms : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Row i gets code "Ci", a name containing & and apostrophes, the amount i*10 and a January day
    // 1 + i % 28 (i = 28 gives day 1); returns the filled workbook as JSON read back by the test
    // helper.
    QJsonObject filled(const QString &templatePath, const QString &target, int rows, int rowLimit)
    {
        QVector<QVariantList> data;
        for (int i = 1; i <= rows; ++i)
            data.append({QStringLiteral("C%1").arg(i), QStringLiteral("Nombre %1 & 'Cía'").arg(i), i * 10.0,
                         QDate(2026, 1, 1 + i % 28)});
        rbi::output::XlsxTemplate xlsx;
        xlsx.setTemplateFile(templatePath);
        xlsx.setNamedValue(QStringLiteral("titulo"), QStringLiteral("Antigüedad"));
        xlsx.setNamedValue(QStringLiteral("FechaDeCorte"), QDate(2026, 1, 31));
        xlsx.addRowSource(
            QStringLiteral("qrydatos"),
            std::make_shared<rbi::test::VectorRowSource>(QStringList{"codigo", "nombre", "monto", "fecha"}, data));
        xlsx.setRowLimit(rowLimit);
        xlsx.fill(target);
        return rbi::test::readWorkbook(target);
    }

private slots:
    void initTestCase()
    {
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        QVERIFY(m_dir.isValid());
        QVERIFY2(rbi::test::makeFixture(QStringLiteral("basic"), path(QStringLiteral("basic.xlsx"))),
                 "openpyxl (python3-openpyxl) is needed for these tests");
        // The other form is made once from the generated fixture and shared by every test below.
        writeOtherForm(path(QStringLiteral("basic.xlsx")), path(QStringLiteral("basic-other.xlsx")));
    }

    // The reader and the tag editor on their own: any order, quoting and
    // prefix; the rest of the tag as written.
    void tagEditing()
    {
        // A prefixed tag with a doubled space, spaces around "=", single quotes and an escaped
        // value.
        XmlTag tag(QStringLiteral("<x:mergeCell  extra = 'a&amp;b' ref='A1:B2'/>"));
        QCOMPARE(tag.localName(), QStringView(u"mergeCell"));
        QCOMPARE(tag.value(u"ref"), QStringLiteral("A1:B2"));
        // The value is returned unescaped.
        QCOMPARE(tag.value(u"extra"), QStringLiteral("a&b"));
        tag.set(u"ref", QStringLiteral("A5:B6"));
        // Setting an existing attribute replaces only its value and keeps its quoting and spacing.
        QCOMPARE(tag.text(), QStringLiteral("<x:mergeCell  extra = 'a&amp;b' ref='A5:B6'/>"));
        tag.set(u"count", QStringLiteral("1"));
        // A new attribute is appended before "/>" in double quotes.
        QCOMPARE(tag.text(), QStringLiteral("<x:mergeCell  extra = 'a&amp;b' ref='A5:B6' count=\"1\"/>"));
        tag.remove(u"extra");
        // Removing an attribute also takes away the whitespace before it, leaving a single space
        // after the element name.
        QCOMPARE(tag.text(), QStringLiteral("<x:mergeCell ref='A5:B6' count=\"1\"/>"));

        XmlTag sheet(QStringLiteral("<sheet r:id=\"rId1\" name=\"Hoja\" sheetId=\"1\"/>"));
        // With the last argument true, the local name "id" matches the prefixed r:id.
        sheet.set(u"id", QStringLiteral("rId9"), true);
        QCOMPARE(sheet.text(), QStringLiteral("<sheet r:id=\"rId9\" name=\"Hoja\" sheetId=\"1\"/>"));

        const QString xml = QStringLiteral(
            "<mergeCells><mergeCell ref='A1:B1'></mergeCell><mergeCell ref=\"C1:D1\"/></mergeCells>");
        // Both the end-tag form and the self-closing form are found; each span gives the start and
        // end offsets into the text.
        const QVector<XmlElementSpan> cells = xmlElements(xml, u"mergeCell");
        QCOMPARE(cells.size(), 2);
        QCOMPARE(xml.mid(cells[0].start, cells[0].end - cells[0].start),
                 QStringLiteral("<mergeCell ref='A1:B1'></mergeCell>"));
        QCOMPARE(xml.mid(cells[1].start, cells[1].end - cells[1].start), QStringLiteral("<mergeCell ref=\"C1:D1\"/>"));
        // The tail of a worksheet: undeclared prefixes, an end tag without its start.
        const QString tail = QStringLiteral("<pageMargins left='1'/><extLst><x14:ext a='1'/></extLst></worksheet>");
        // With no name and the flag set, the three elements that start in the tail are returned,
        // and the unmatched </worksheet> adds none.
        QCOMPARE(xmlElements(tail, {}, true).size(), 3);
    }

    void sameWorkbook_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowLimit");
        // 1048576 is the worksheet row maximum, so three rows stay on one worksheet; 40 rows with
        // a limit of 20 need copies.
        QTest::newRow("one worksheet") << 3 << 1048576;
        QTest::newRow("continued on copies") << 40 << 20;
    }

    void sameWorkbook()
    {
        QFETCH(int, rows);
        QFETCH(int, rowLimit);
        const QJsonObject shipped = filled(path(QStringLiteral("basic.xlsx")),
                                           path(QStringLiteral("shipped-%1.xlsx").arg(rows)), rows, rowLimit);
        const QJsonObject other = filled(path(QStringLiteral("basic-other.xlsx")),
                                         path(QStringLiteral("other-%1.xlsx").arg(rows)), rows, rowLimit);
        QVERIFY(!shipped.isEmpty());
        QVERIFY(!shipped["sheets"].toObject().isEmpty());
        // On a mismatch, both workbooks are dumped as JSON and diffed, so the log shows where they
        // differ before the test fails.
        if (shipped != other) {
            QFile a(path(QStringLiteral("a.json"))), b(path(QStringLiteral("b.json")));
            QVERIFY(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
            a.write(QJsonDocument(shipped).toJson());
            b.write(QJsonDocument(other).toJson());
            a.close();
            b.close();
            QProcess::execute(QStringLiteral("diff"), {a.fileName(), b.fileName()});
            QFAIL("the other form filled another workbook");
        }
        // Every sheet but Resumen must have merged cells, so the comparison covers the merge edits
        // rather than passing on empty lists.
        for (const QString &sheet : shipped["sheets"].toObject().keys())
            QVERIFY2(!shipped["sheets"][sheet]["merged"].toArray().isEmpty() || sheet == u"Resumen", qPrintable(sheet));
    }
};

QTEST_MAIN(TestPartForms)
#include "tst_partforms.moc"
