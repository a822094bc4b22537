#pragma once
// GridClipboard: copying and pasting blocks of cells between a DataGrid and
// a spreadsheet. Every DataGrid has one: the actions "Copiar" (Ctrl+C) and
// "Pegar" (Ctrl+V) act on the grid and make up its context menu. While a
// cell editor is open, Ctrl+C and Ctrl+V act on the editor's text instead.
//
// A block is text as spreadsheets put it on the clipboard: cells separated
// by tabs, rows by line breaks (a cell holding either comes between double
// quotes, with its quotes doubled).
//
// Pasting puts the block with its top-left corner on the grid's current
// cell, over the rows and columns that follow. Every value goes through the
// rule its column uses for typing (NumberDelegate: an amount is an amount as
// typed in the cell) before anything is stored. When one value is refused,
// or the block does not fit the grid's rows or editable columns, nothing is
// pasted and the user gets one message naming the cell. A block that is
// taken is saved row by row, as if typed, in one transaction: all its rows
// or none (a failed save is undone and the grid shows what is stored).

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;

namespace rbi::ui {

class DataGrid;

class GridClipboard : public QObject {
    Q_OBJECT
public:
    explicit GridClipboard(DataGrid *grid);

    QAction *copyAction() const { return m_copy; }
    QAction *pasteAction() const { return m_paste; }

    // The rows of cells of a block of text (see above); an empty last line
    // is no row.
    static QList<QStringList> parseBlock(const QString &text);
    // The block of the cells given as rows of texts.
    static QString formatBlock(const QList<QStringList> &rows);

    // Puts the selected cells (or the current one) on the clipboard, as
    // shown.
    void copy();
    // Pastes text, or the clipboard's; true when the block was stored. What
    // was refused has been told to the user.
    bool paste(const QString &text);
    bool paste();

private:
    DataGrid *m_grid;
    QAction *m_copy;
    QAction *m_paste;
};

} // namespace rbi::ui
