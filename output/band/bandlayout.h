#pragma once
// Band layouts as data: the printed lines of a band are listed, not placed.
//
// A BandCursor stands on a band at a vertical position (millimetres from the
// band's top) and moves down on its own as things are put there, so a report
// is written as the list of what it prints, in order, and nobody adds up
// millimetres by hand. Two shapes of content are covered:
//
// 1. Caption lines (summaries such as the sales operational summary): a
//    caption on the left, an amount on the right, optionally a percentage
//    printed as "(" value "%)" after the amount.
//
//      output::BandCursor c(band);                   // LineGeometry{} columns
//      c.lines({
//          {.caption = "Ventas", .variable = "vtgVentas"},
//          {.captionVariable = "lblTipoVenta", .field = "fac_neto", .bold = true},
//          {.caption = "Utilidad Bruta", .variable = "vUtilidad", .percentage = "vPorciento"},
//          {.caption = "Cantidad", .field = "cantidad", .format = "#,0"},
//      });
//      c.rule();                                      // a rule across the lines
//      c.heading("Totales Generales");                // a bold heading, full width
//      c.fit();                                       // band height = what was placed
//
//    A BandLine names its caption either fixed (caption) or as a variable the
//    band's before-print handler sets (captionVariable; the variable item is
//    named so, e.g. "lblTipoVenta"), and its amount either as a field of the
//    band's pipeline (field) or as a variable (variable, the item's name).
//    Designated initialisers must follow the member order below.
//
// 2. Column rows (tables such as the aging of collections or the ledger
//    detail): the columns are declared once, left to right, with their width,
//    alignment and display format; a row is then a list of cells, one per
//    column, placed across at the cursor.
//
//      const QList<output::BandColumn> cols{
//          {.width = 20, .format = "dd/mm/yyyy"},                        // FECHA
//          {.width = 60},                                                // CLIENTE
//          {.width = 25, .align = Qt::AlignRight, .format = "#,0.00"},   // AL DIA
//      };
//      output::BandCursor h(rep.pageHeader(), cols);
//      h.captions({"FECHA", "CLIENTE", "AL DIA"}, /*bold*/ true);
//      output::BandCursor f(group->footer(), cols);
//      f.row({output::BandCell::skip(), output::BandCell::label("Total"),
//             output::BandCell::sum("novencido", "pgrp1")});
//      f.row({{}, {}, output::BandCell::variable("vPct0").withSuffix("%")});
//
// 3. The frame every printed report shares: standardPageHeading() puts the
//    company, title, date range, filters memo and, where wanted, the print
//    date and time and page numbers at the top of every page (see
//    PageHeading below); standardPageFooter() gives a report without a page
//    footer of its own one with the print date and time on the left and
//    "Página n de m" on the right; the memo `memFiltros` (kFiltersMemo, in
//    the heading or through BandCursor::filters()) is filled by the report
//    window with the filters the report was run with before printing.
//
// Every item the cursor creates is an ordinary band item: the window finds
// the named ones with BandReport::itemAs<>() and sets variables in its
// before-print handlers exactly as before.

#include "output/band/band.h"
#include "output/band/bandreport.h"

#include <QList>
#include <QString>

namespace rbi::output {

// The display formats the reports use most.
inline const QString kAmountFormat = QStringLiteral("#,0.00");
inline const QString kCountFormat = QStringLiteral("#,0");
// The name of the heading memo that shows the filters a report ran with.
inline const QString kFiltersMemo = QStringLiteral("memFiltros");
// The print date and time of the standard page footer.
inline const QString kPrintedFormat = QStringLiteral("\"Impreso el \"dd/mm/yyyy hh:nn");

// Where the parts of a caption line go (millimetres from the band's left).
struct LineGeometry {
    qreal captionLeft = 12;
    qreal captionWidth = 100;
    qreal amountWidth = 40; // right after the caption, right-aligned
    qreal percentWidth = 16; // the percentage value between "(" and "%)"
    qreal lineHeight = 5;
};

// One caption line (see the header comment). Member order matters for
// designated initialisers: caption, captionVariable, field, variable,
// format, bold, percentage.
struct BandLine {
    QString caption; // fixed caption ...
    QString captionVariable; // ... or a variable set by the band handler
    QString field; // amount from the band's pipeline ...
    QString variable; // ... or from a variable set by the band handler
    QString format = kAmountFormat;
    bool bold = false;
    QString percentage; // a variable printed "(" value "%)" after the amount
};

// A column of a table-like band (see the header comment).
struct BandColumn {
    qreal width = 20;
    Qt::Alignment align = Qt::AlignLeft;
    QString format; // the display format of values in this column
    qreal gap = 1; // blank space after the column
    qreal fontSize = 0; // points; 0: the report's (a cell's or cursor's size comes first)
};

// One cell of a column row.
struct BandCell {
    enum class Kind { Skip, Label, Field, Sum, Count, Variable, System };
    Kind kind = Kind::Skip;
    QString text; // label caption, field name, variable name
    QString resetGroup; // Sum/Count: the group whose break resets it
    QString format; // overrides the column's format when set
    QString name; // item name (a variable's name is its text)
    QString suffix; // a fixed text printed right after the value ("%")
    bool bold = false;
    SystemField::Value system = SystemField::Value::PageNumber;
    int span = 1; // columns the cell spreads over
    qreal fontSize = 0; // points; 0: the cursor's, else the column's size

    static BandCell skip() { return {}; }
    static BandCell label(const QString &caption) { return make(Kind::Label, caption); }
    static BandCell field(const QString &field) { return make(Kind::Field, field); }
    static BandCell sum(const QString &field, const QString &resetGroup = {})
    {
        return make(Kind::Sum, field, resetGroup);
    }
    static BandCell count(const QString &field, const QString &resetGroup = {})
    {
        return make(Kind::Count, field, resetGroup);
    }
    static BandCell variable(const QString &name) { return make(Kind::Variable, name); }
    static BandCell systemValue(SystemField::Value what)
    {
        BandCell cell = make(Kind::System);
        cell.system = what;
        return cell;
    }
    static BandCell make(Kind kind, const QString &text = {}, const QString &resetGroup = {})
    {
        BandCell cell;
        cell.kind = kind;
        cell.text = text;
        cell.resetGroup = resetGroup;
        return cell;
    }

    BandCell withFormat(const QString &f) const
    {
        BandCell c = *this;
        c.format = f;
        return c;
    }
    BandCell withName(const QString &n) const
    {
        BandCell c = *this;
        c.name = n;
        return c;
    }
    BandCell withSuffix(const QString &s) const
    {
        BandCell c = *this;
        c.suffix = s;
        return c;
    }
    BandCell withSpan(int n) const
    {
        BandCell c = *this;
        c.span = n;
        return c;
    }
    BandCell inBold(bool b = true) const
    {
        BandCell c = *this;
        c.bold = b;
        return c;
    }
    BandCell withFontSize(qreal points) const
    {
        BandCell c = *this;
        c.fontSize = points;
        return c;
    }
};

class BandCursor {
public:
    // Caption lines on band, starting at top.
    explicit BandCursor(Band &band, const LineGeometry &geometry = {}, qreal top = 1);
    // Column rows on band, starting at top; the first column starts at left.
    BandCursor(Band &band, const QList<BandColumn> &columns, qreal top = 0, qreal left = 0);

    // --- caption lines ---------------------------------------------------
    // Places one line at the cursor and moves down one line height.
    // Returns the amount's item.
    TextItem *line(const BandLine &line);
    void lines(const QList<BandLine> &lines);

    // --- column rows ---------------------------------------------------------
    // One row of cells (one per column, in order; missing cells are empty)
    // at the cursor; moves down one row height. Returns the items made. A
    // cell prints in its own font size, else in the cursor's (setFontSize),
    // else in its column's, else in the report's; a suffix as its cell.
    QList<TextItem *> row(const QList<BandCell> &cells, qreal height = 0);
    // A row of fixed captions, aligned as their columns.
    QList<TextItem *> captions(const QStringList &captions, bool bold = false, qreal height = 0);
    // The left edge and width of column i (for items a window places itself).
    qreal columnLeft(int column) const;
    qreal columnWidth(int column) const;

    // --- both ----------------------------------------------------------------------
    // A horizontal rule half a line below the cursor, across the lines (or
    // the given width from the given left); moves down by its spacing.
    LineItem *rule(const QString &name = {}, qreal left = -1, qreal width = -1);
    // A heading across the band's width (bold, fontSize points); moves down
    // by gapBefore + its height.
    Label *heading(const QString &caption, qreal fontSize = 11, qreal gapBefore = 4, qreal height = 6);
    // A memo across the given width (full band when width < 0), one line high
    // at design; it grows with its lines in a growing band.
    Memo *memo(const QString &name, qreal height = 4, qreal width = -1);
    // The memo `memFiltros` across the band (8 pt): the filters the report
    // ran with (see fillFilters); filled by the report window when it
    // prints (fillFilters). It grows with its lines.
    Memo *filters(qreal height = 4);
    // A sub-report across the band; moves down by its design height.
    SubReportItem *subReport(const QString &name, qreal height = 1);
    // Blank space.
    void space(qreal mm) { m_top += mm; }

    qreal top() const { return m_top; }
    void moveTo(qreal top) { m_top = top; }
    // The font size (points) of the rows this cursor places, where the cell
    // names none; 0: the column's, else the report's.
    void setFontSize(qreal points) { m_fontSize = points; }
    // The band's width: the report's content width, set by the window
    // (defaults to Letter portrait between the usual margins).
    void setBandWidth(qreal width) { m_bandWidth = width; }
    qreal bandWidth() const { return m_bandWidth; }

    // Sets the band's design height to the cursor plus bottomPadding.
    void fit(qreal bottomPadding = 3);

private:
    qreal lineRight() const;

    Band &m_band;
    LineGeometry m_geometry;
    QList<BandColumn> m_columns;
    qreal m_left = 0;
    qreal m_top;
    qreal m_bandWidth = 195.9;
    qreal m_fontSize = 0;
};

// The heading at the top of every page of a report: the company line, the
// title, the date range, the filters the report ran with, and where the
// report wants them the print date and time and the page numbers. Each line
// has its fixed place, so the windows list what they print and nobody adds
// up millimetres by hand:
//
//   const output::PageHeadingItems h = output::standardPageHeading(rep, {
//       .company = "cia_descripcion", .title = "Antiguedad de los Cobros",
//       .range = "lblfecha", .stamp = output::PageHeading::Stamp::DateAndPages});
//   output::BandCursor c(rep.pageHeader(), columns, h.bottom);   // the column captions
//
// The company line, title and range are centred between the sides (`side`
// millimetres kept free at the left and right for the filters and the
// stamp). The stamp prints at the top right in stampSize points:
//   Pages         "Página n de m";
//   DateAndPages  the print date and time, "Página n de m" below;
//   Labelled      "Fecha:" date, "Hora:" time, "Pagina:" n, the last on the
//                 title's line.
// The filters memo goes below the range (Below) or in the free left side
// (Left); the window or the report window's printing fills it.
struct PageHeading {
    enum class Stamp { None, Pages, DateAndPages, Labelled };
    enum class FiltersAt { Below, Left };
    QString company; // the company line: a field of the report's pipeline ...
    QString companyVariable; // ... or a variable the window sets (setVariable)
    qreal companySize = 13;
    QString title;
    qreal titleSize = 12;
    QString range; // the name of the range label (the window sets its caption)
    QString filters; // the name of the filters memo (kFiltersMemo: filled when printed); empty: none
    FiltersAt filtersAt = FiltersAt::Below;
    qreal filtersSize = 8;
    Stamp stamp = Stamp::None;
    qreal stampSize = 8;
    qreal side = 0;
};

// The items standardPageHeading made (null where the heading has none) and
// the top of what follows it in the page header.
struct PageHeadingItems {
    TextItem *company = nullptr;
    Label *title = nullptr;
    Label *range = nullptr;
    Memo *filters = nullptr;
    qreal bottom = 0;
};

// Places the heading in the report's page header (see PageHeading).
PageHeadingItems standardPageHeading(BandReport &report, const PageHeading &heading);

// Gives the report the standard page footer (a rule, "Impreso el
// dd/mm/yyyy hh:mm" on the left, "Página n de m" on the right, 8 pt) unless
// its page footer already holds items of its own. Returns whether it did.
bool standardPageFooter(BandReport &report);

// Fills the report's `memFiltros` memo, when it has one, with the filters,
// as the spreadsheets show them: "Filtros: a; b" (wrapping over lines as
// needed), or "Sin filtros". Returns whether it had one.
bool fillFilters(BandReport &report, const QStringList &filters);

} // namespace rbi::output
