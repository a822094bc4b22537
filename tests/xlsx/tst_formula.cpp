// Formula references: which parts of a formula are references, and where
// they land when the rows of a band are repeated.

#include "output/xlsx/formula.h"
#include "output/xlsx/sheetlayout.h"
#include "output/xlsx/xmlbuffer.h"

#include <QtTest>

using namespace rbi::output::xlsx;

class TestFormula : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a source formula with the text the writer must produce; expected strings
    // carry XML escapes (&amp;, &lt;, &gt;) because the result is written into an XmlBuffer.
    void outsideReferencesFollowTheBand_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("expected");
        // Band at template rows 5..6 filled into rows 5..104; rows below move by 98.
        QTest::newRow("single cell grows") << "SUM(C5)"
                                           << "SUM(C5:C104)";
        // A reference that touches the band's rows covers the whole filled band: the end row 6,
        // the band's last template row, becomes 104, and the $ markers do not stop it.
        QTest::newRow("area grows") << "SUM($C$5:$C$6)"
                                    << "SUM($C$5:$C$104)";
        QTest::newRow("area from above") << "SUM(C2:C6)"
                                         << "SUM(C2:C104)";
        // Worked example: D8 lies below the band, so it moves by 98 to D106; $D$9 moves to $D$107
        // even though it is absolute.
        QTest::newRow("below moves") << "D8+$D$9"
                                     << "D106+$D$107";
        // Rows 1 and 4 lie above the band and keep their numbers; only the & is escaped.
        QTest::newRow("above stays") << "A1&B4"
                                     << "A1&amp;B4";
        // Whole-row ranges follow the same rule: start row 5 is the band's first row and stays,
        // end row 8 is below the band and moves to 106.
        QTest::newRow("whole rows") << "SUM(5:8)"
                                    << "SUM(5:106)";
        QTest::newRow("columns kept") << "SUM(C:C)"
                                      << "SUM(C:C)";
        // Text inside double quotes is never read as references, so its C5 and D8 stay while the
        // C8 outside the quotes moves.
        QTest::newRow("text kept") << "\"C5 & D8\"&C8"
                                   << "\"C5 &amp; D8\"&amp;C106";
        // LOG10 and ATAN2 are letters followed by digits, but as function names before "(" they
        // are left as written.
        QTest::newRow("functions kept") << "LOG10(C8)+ATAN2(1,2)"
                                        << "LOG10(C106)+ATAN2(1,2)";
        QTest::newRow("names kept") << "qrydatos_total*IVA2"
                                    << "qrydatos_total*IVA2";
        // Qualifying a reference with the sheet's own name (index 0 in the list given to compile)
        // still places it on the band's sheet.
        QTest::newRow("own sheet by name") << "SUM(Hoja1!C5)"
                                           << "SUM(Hoja1!C5:C104)";
        // 'Otra hoja' is sheet 1, which has no band, so its C5 stays; the unqualified C8 moves.
        QTest::newRow("quoted sheet") << "'Otra hoja'!C5+C8"
                                      << "'Otra hoja'!C5+C106";
        // A sheet prefix that is not in the compile list leaves its reference untouched.
        QTest::newRow("unknown sheet") << "[1]Ext!C5+C8"
                                       << "[1]Ext!C5+C106";
        // The exponent in 1.5E+10 is not taken as a cell reference.
        QTest::newRow("numbers kept") << "1.5E+10*C8"
                                      << "1.5E+10*C106";
        // A single-cell C5 used as an operand still grows into the C5:C104 range.
        QTest::newRow("comparison") << "IF(C8<>0,C5/C8,\"\")"
                                    << "IF(C106&lt;&gt;0,C5:C104/C106,\"\")";
    }

    void outsideReferencesFollowTheBand()
    {
        QFETCH(QString, formula);
        QFETCH(QString, expected);
        // The band is built by hand: template rows 5..6 on sheet 0, marked as filled, with its
        // output rows 5..104.
        Band band;
        band.sheet = 0;
        band.first = 5;
        band.last = 6;
        band.filled = true;
        band.outStart = 5;
        band.outEnd = 104;
        // One layout per sheet name passed to compile; only sheet 0 gets the band, so sheet 1's
        // references have nothing to follow.
        QVector<SheetLayout> layouts(2);
        layouts[0].bands.append(&band);
        // The arguments are the formula text, the index of the sheet that holds the formula, and
        // the sheet names used to resolve prefixes.
        const Formula compiled = Formula::compile(formula, 0, {QStringLiteral("Hoja1"), QStringLiteral("Otra hoja")});
        OutsideRefWriter writer(layouts);
        XmlBuffer out;
        compiled.write(out, writer);
        QCOMPARE(QString::fromStdString(out.data()), expected);
    }

    void sharedFormulasMoveTheirRelativeParts()
    {
        // Traced through shifted(3, 1): rows move by 3 and columns by 1 wherever they are
        // relative, so C5 becomes D8, $D$1 stays, E$2 becomes F$2 and $F6 becomes $F9.
        const Formula master = Formula::compile(u"C5*$D$1+E$2+$F6", 0, {QStringLiteral("Hoja1")});
        const Formula moved = master.shifted(3, 1);
        // A layout with no bands, so the writer changes no reference and only the shift shows in
        // the output.
        QVector<SheetLayout> layouts(1);
        OutsideRefWriter writer(layouts);
        XmlBuffer out;
        moved.write(out, writer);
        QCOMPARE(QString::fromStdString(out.data()), QStringLiteral("D8*$D$1+F$2+$F9"));
    }
};

QTEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
