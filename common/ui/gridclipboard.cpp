/*
 * Copies a rectangle of a DataGrid's cells to the clipboard as tab-separated text, and pastes such
 * text back into the grid's dataset. parseBlock and formatBlock are inverse text codecs. copy
 * reads each cell through its delegate, so the text matches what is shown. paste first converts
 * every value into a per-row list of field and value pairs, then stores the rows inside one
 * transaction through the dataset's edit, setValue and post cycle. Any refusal before storing is
 * thrown as Refusal and caught into a single warning, so nothing reaches the dataset.
 */
#include "common/ui/gridclipboard.h"

#include "common/ui/datagrid.h"
#include "common/ui/numberdelegate.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/transactionguard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>

namespace rbi::ui {

namespace {

using data::DataSet;

// True only for a non-null dataset in Edit or Insert state; the failure path uses it to decide
// whether a half-edited row must be cancelled.
bool isEditing(const DataSet *ds)
{
    return ds && (ds->state() == DataSet::State::Edit || ds->state() == DataSet::State::Insert);
}

// Refuses the whole paste with one message.
[[noreturn]] void refuse(const QString &why)
{
    throw Refusal(QStringLiteral("No se pegó ningún valor: ") + why);
}

} // namespace

// The actions are created with the grid as parent and added to it, so they live as long as the
// grid, as does this object.
GridClipboard::GridClipboard(DataGrid *grid)
    : QObject(grid)
    , m_grid(grid)
    , m_copy(new QAction(QStringLiteral("&Copiar"), grid))
    , m_paste(new QAction(QStringLiteral("&Pegar"), grid))
{
    setObjectName(QStringLiteral("portapapelesRejilla"));
    m_copy->setObjectName(QStringLiteral("actCopiar"));
    m_paste->setObjectName(QStringLiteral("actPegar"));
    m_copy->setShortcut(QKeySequence::Copy);
    m_paste->setShortcut(QKeySequence::Paste);
    // Only while the focus is in this grid; an open cell editor takes the
    // keys for its own text first.
    for (QAction *a : {m_copy, m_paste}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grid->addAction(a);
    }
    // ActionsContextMenu makes the right-click menu show the grid's actions, Copiar and Pegar
    // among them.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_copy, &QAction::triggered, this, [this] { copy(); });
    connect(m_paste, &QAction::triggered, this, [this] { paste(); });
}

// A small state machine: between an opening quote at the start of a cell and its closing quote,
// tabs and line breaks are kept as text and a doubled quote stands for one quote. Example: a, TAB,
// "b""c", CR LF gives one row with the cells a and b"c.
QList<QStringList> GridClipboard::parseBlock(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool cellStart = true;
    const auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStart = true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch != QLatin1Char('"'))
                cell += ch;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                cell += text.at(++i);
            else
                quoted = false;
            continue;
        }
        // A quote opens quoting only at the start of a cell; anywhere else it is an ordinary
        // character.
        if (ch == QLatin1Char('"') && cellStart) {
            quoted = true;
            cellStart = false;
        } else if (ch == QLatin1Char('\t')) {
            endCell();
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CR LF counts as one line break; a lone CR or LF also ends the row.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endCell();
            rows << row;
            row.clear();
        } else {
            cell += ch;
            cellStart = false;
        }
    }
    // Closes a last line that has no final break. Text ending in a break leaves cellStart true and
    // row empty, so no extra row is added. Example: "1\t2\n" and "1\t2" both give the single row
    // [1, 2].
    if (!cellStart || !row.isEmpty())
        endCell();
    if (!row.isEmpty())
        rows << row;
    return rows;
}

// Inverse of parseBlock: a cell holding a tab, CR or LF, or starting with a quote, is wrapped in
// quotes with its own quotes doubled. Every row ends with CR LF, the last one included. Example:
// a"b stays as is, while "x becomes """x".
QString GridClipboard::formatBlock(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (QString cell : row) {
            if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))
                || cell.startsWith(QLatin1Char('"')))
                cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            cells << cell;
        }
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return text;
}

// Copies the bounding rectangle of the selected cells, so cells lying between two separate
// selections are copied too. With no selection, only the current cell is copied.
void GridClipboard::copy()
{
    const QAbstractItemModel *model = m_grid->model();
    if (!model)
        return;
    QModelIndexList cells = m_grid->selectionModel() ? m_grid->selectionModel()->selectedIndexes() : QModelIndexList();
    if (cells.isEmpty() && m_grid->currentIndex().isValid())
        cells << m_grid->currentIndex();
    if (cells.isEmpty())
        return;
    // Example: the selected cells (2,1) and (4,3) give rows 2 to 4 and columns 1 to 3, nine cells
    // in all.
    int top = cells.constFirst().row(), bottom = top, left = cells.constFirst().column(), right = left;
    for (const QModelIndex &i : std::as_const(cells)) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QList<QStringList> rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList row;
        for (int c = left; c <= right; ++c) {
            const QModelIndex i = model->index(r, c);
            const QVariant value = i.data(Qt::DisplayRole);
            // As the cell shows it (an amount with its thousands and cents).
            const auto *delegate = qobject_cast<const QStyledItemDelegate *>(m_grid->itemDelegateForIndex(i));
            // A null value becomes an empty cell through toString without passing through the
            // delegate. A delegate that is not a QStyledItemDelegate also yields the raw display
            // text.
            row << (delegate && !value.isNull() ? delegate->displayText(value, m_grid->locale()) : value.toString());
        }
        rows << row;
    }
    QApplication::clipboard()->setText(formatBlock(rows));
}

bool GridClipboard::paste()
{
    return paste(QApplication::clipboard()->text());
}

// Works in three steps. First, checks on the grid and the block show a message and return false.
// Second, every cell is converted, and a refusal throws before anything is stored. Third, storing
// runs under guarded in one transaction, and guarded's result is returned.
bool GridClipboard::paste(const QString &text)
{
    DataSet *ds = m_grid->dataSet();
    data::DataSetModel *model = m_grid->dataSetModel();
    if (!ds || !model || !ds->isActive() || ds->isEmpty()) {
        showMessage(QStringLiteral("La rejilla no tiene filas en las que pegar."));
        return false;
    }
    if (m_grid->isReadOnly()) {
        showMessage(QStringLiteral("Esta rejilla es de solo consulta: no se puede pegar en ella."));
        return false;
    }
    const QList<QStringList> block = parseBlock(text);
    if (block.isEmpty()) {
        showMessage(QStringLiteral("El portapapeles no tiene valores para pegar."));
        return false;
    }
    const QModelIndex start = m_grid->currentIndex();
    if (!start.isValid()) {
        showMessage(QStringLiteral("Seleccione la celda donde debe empezar lo que pega."));
        return false;
    }
    // A value still in a cell editor, or a row still in editing, is saved
    // first: it is not part of the block.
    if (!m_grid->commitEditor() || !m_grid->postPending())
        return false;

    const QVector<data::GridColumn> &columns = model->columns();
    const int rowCount = ds->recordCount();
    // Every value is checked before anything is stored.
    QList<QList<QPair<QString, QVariant>>> values;
    try {
        // The width is the longest row of the block; shorter rows simply fill fewer columns.
        const int width = int(std::max_element(block.cbegin(), block.cend(), [](const auto &a, const auto &b) {
                                  return a.size() < b.size();
                              })->size());
        // Example: a 3-row block pasted at row index 8 of a 10-row grid gives 8 + 3 > 10. It is
        // refused, saying only 2 rows remain from row 9.
        if (start.row() + block.size() > rowCount)
            refuse(QStringLiteral("lo copiado tiene %1 filas y desde la fila %2 la rejilla solo tiene %3.")
                       .arg(block.size())
                       .arg(start.row() + 1)
                       .arg(rowCount - start.row()));
        if (start.column() + width > columns.size())
            refuse(QStringLiteral("lo copiado tiene %1 columnas y desde la columna «%2» la rejilla solo tiene %3.")
                       .arg(width)
                       .arg(columns.at(start.column()).header)
                       .arg(columns.size() - start.column()));
        for (int r = 0; r < block.size(); ++r) {
            const int row = start.row() + r;
            // The 1-based row number and the first column's text let the message name the row the
            // user sees.
            const QString rowName
                = QStringLiteral("fila %1 (%2)").arg(row + 1).arg(model->index(row, 0).data().toString());
            QList<QPair<QString, QVariant>> rowValues;
            for (int c = 0; c < block.at(r).size(); ++c) {
                const QModelIndex index = model->index(row, start.column() + c);
                const data::GridColumn &column = columns.at(index.column());
                // A read-only column anywhere under the block refuses the whole paste.
                if (!(model->flags(index) & Qt::ItemIsEditable))
                    refuse(QStringLiteral("%1, la columna «%2» no se puede modificar.").arg(rowName, column.header));
                // When the column has no NumberDelegate, the clipboard text is stored as it is.
                QVariant value = block.at(r).at(c);
                if (auto *numbers = qobject_cast<NumberDelegate *>(m_grid->itemDelegateForColumn(index.column()))) {
                    try {
                        // The delegate turns the text into the value the cell would take when
                        // typed, or throws Refusal.
                        value = numbers->valueOf(block.at(r).at(c), index);
                    } catch (const Refusal &e) {
                        // The rule names the column; a rule that does not is
                        // given its name here.
                        QString why = e.message();
                        if (!why.startsWith(column.header + QLatin1Char(':')))
                            why = column.header + QStringLiteral(": ") + why;
                        refuse(rowName + QStringLiteral(", ") + why);
                    }
                }
                rowValues.append({column.field, value});
            }
            values << rowValues;
        }
    } catch (const Refusal &e) {
        // As a refused typed value: a warning, the grid as it was.
        showMessage(e.message(), MessageKind::Warning);
        return false;
    }

    // Stored row by row, as typed, all in one transaction.
    data::Connection *connection = ds->connection();
    // Without a connection, the rows are still posted one by one, but with no transaction around
    // them.
    std::unique_ptr<data::TransactionGuard> transaction;
    if (connection)
        transaction = std::make_unique<data::TransactionGuard>(*connection);
    // began records whether a transaction was actually opened, so rollback and refresh run only in
    // that case.
    bool began = false;
    return guarded([&] {
        // Busy while storing; back to normal before a failure is shown.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        try {
            if (transaction)
                began = transaction->begin();
            for (int r = 0; r < values.size(); ++r) {
                // Row r of the block goes to grid row start.row() + r; each row is moved to,
                // edited, filled and posted in turn.
                ds->moveTo(start.row() + r);
                ds->edit();
                for (const auto &[field, value] : values.at(r))
                    ds->setValue(field, value);
                ds->post();
            }
            if (transaction)
                transaction->commit();
        } catch (...) {
            // A row left in Edit or Insert by the failure is cancelled before the rollback.
            if (ds->isActive() && isEditing(ds))
                ds->cancel();
            if (began) {
                // A failed commit has ended the transaction already.
                transaction->rollback();
                // The rows saved before the failure were undone with it.
                try {
                    // Reloads what is stored after the rollback; if even that throws, the dataset
                    // is closed instead.
                    ds->refresh();
                } catch (const std::exception &) {
                    ds->close();
                }
            }
            // Rethrown so that guarded reports the error and paste returns its result.
            throw;
        }
        // After a successful paste, the current row goes back to where the paste began, if that
        // row still exists.
        if (ds->isActive() && start.row() < ds->recordCount())
            ds->moveTo(start.row());
    });
}

} // namespace rbi::ui
