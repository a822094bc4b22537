#include "reports/budgets/budgetentrywindow.h"

#include "common/datamodulo.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/navigator.h"
#include "common/ui/pendingedit.h"
#include "data/dataset.h"
#include "data/errortext.h"
#include "data/messages.h"
#include "reports/budgets/budgetentrysql.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rbi::budget {

namespace {

bool editing(const data::DataSet *ds)
{
    return ds && ds->isActive()
        && (ds->state() == data::DataSet::State::Edit || ds->state() == data::DataSet::State::Insert);
}

} // namespace

BudgetEntryWindow::BudgetEntryWindow(const QString &objectName, const QString &caption, QWidget *parent)
    : ui::ChildWindow(parent)
    , m_edit(dm().vizEziraruvav)
{
    setObjectName(objectName);
    setWindowTitle(caption);

    m_qrycompanias = query(QStringLiteral("qrycompanias"), companiesLines());

    m_panel = new BudgetMonthPanel(this);
    m_cbbMes = m_panel->cbbMes();
    m_editano = m_panel->editano();
    m_dblcompania = m_panel->dblcompania();

    m_dbg1 = new ui::DataGrid(this);
    m_dbg1->setObjectName(QStringLiteral("dbg1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    layout->addWidget(m_dbg1, 1);
    setTabOrder(m_cbbMes, m_editano);
    setTabOrder(m_editano, m_dblcompania);

    ui::setOnExit(m_dblcompania, [this] { dblcompaniaExit(); });
    ui::setOnExit(m_editano, [this] { editanoExit(); });
    ui::setOnExit(m_cbbMes, [this] { cbbMesExit(); });

    // FormCreate: every company (the panel shows the current year).
    m_qrycompanias->close();
    m_qrycompanias->open();
    m_dblcompania->setLookup(m_qrycompanias, QStringLiteral("CIA_CODIGO"), QStringLiteral("CIA_DESCRIPCION"));
    m_dblcompania->setKeyValue(QVariant());
}

BudgetEntryWindow::~BudgetEntryWindow()
{
    if (m_dbg1)
        m_dbg1->setDataSet(nullptr);
    if (m_grid && navegador()->dataSet() == m_grid)
        navegador()->setDataSet(nullptr);
}

data::Connection &BudgetEntryWindow::connection() const
{
    return dm().vizEziraruvav;
}

data::DataSet *BudgetEntryWindow::query(const QString &name, const QStringList &sql)
{
    auto *ds = new data::DataSet(name, &dm().vizEziraruvav, this);
    ds->setSql(sql);
    return ds;
}

QString BudgetEntryWindow::insertRefusedMessage()
{
    return QStringLiteral("Las localidades se agregan al preparar el mes; no se pueden insertar en esta pantalla.");
}

QSize BudgetEntryWindow::sizeHint() const
{
    const int ancho = m_gridWidth + m_dbg1->verticalHeader()->sizeHint().width()
        + m_dbg1->verticalScrollBar()->sizeHint().width() + 2 * m_dbg1->frameWidth() + 8;
    return {qMax(ancho, m_panel ? m_panel->sizeHint().width() : 0), 460};
}

QString BudgetEntryWindow::errorText(const std::exception &e)
{
    return rbi::errorText(e);
}

void BudgetEntryWindow::setGrid(data::DataSet *ds, const QList<BudgetColumn> &columns)
{
    m_grid = ds;

    // A row enters editing (or is deleted) inside the window's own transaction.
    ds->addBeforeEdit([this](data::DataSet &) { m_edit.begin(); });
    ds->addBeforeDelete([this](data::DataSet &row) {
        m_edit.begin();
        rowDeleting(row);
    });
    // A save retried after a failed one runs in a new transaction.
    ds->addBeforePost([this](data::DataSet &) {
        if (!m_preparing)
            m_edit.begin();
    });
    // Whatever way an amount reached the row (typed, pasted, the automation
    // mode), only a valid one is stored; an empty amount is 0.
    m_amounts = std::make_unique<BudgetAmountRule>(columns);
    m_amounts->install(*ds, [this] { return m_preparing; });
    // Rows come from the preparation only.
    ds->addOnNewRecord([this](data::DataSet &row) {
        if (m_preparing)
            return;
        row.cancel();
        showMessage(insertRefusedMessage());
        throw Abort();
    });
    ds->addAfterPost([this](data::DataSet &row) {
        if (m_preparing)
            return;
        try {
            rowSaved(row);
            m_edit.commit();
        } catch (const Interruption &) {
            m_edit.rollback();
            reloadGrid();
            throw;
        } catch (const std::exception &e) {
            m_edit.rollback();
            reloadGrid();
            throw Error(QStringLiteral("No se guardaron los cambios: %1. Se deshizo la transacción; "
                                       "la localidad conserva sus montos anteriores.")
                            .arg(withoutClosingPeriod(errorText(e))));
        }
    });
    ds->addOnPostError([this](data::DataSet &) {
        if (m_preparing)
            return;
        m_edit.rollback();
        try {
            throw;
        } catch (const Interruption &) {
            throw;
        } catch (const ConcurrencyError &) {
            // Another user saved this row since it was read: the edit cannot
            // be applied over values nobody saw. The data set reads the
            // stored rows again.
            throw;
        } catch (const std::exception &e) {
            throw Error(QStringLiteral("No se guardaron los cambios: %1. Se deshizo la transacción; "
                                       "corrija el valor o pulse Escape para descartarlo.")
                            .arg(withoutClosingPeriod(errorText(e))));
        }
    });
    ds->addAfterDelete([this](data::DataSet &row) {
        try {
            rowDeleted(row);
            m_edit.commit();
        } catch (const std::exception &e) {
            m_edit.rollback();
            reloadGrid();
            throw Error(QStringLiteral("No se eliminó la localidad: %1. Se deshizo la transacción.")
                            .arg(withoutClosingPeriod(errorText(e))));
        }
    });
    ds->addOnDeleteError([this](data::DataSet &) {
        m_edit.rollback();
        try {
            throw;
        } catch (const ConcurrencyError &) {
            throw;
        } catch (const std::exception &e) {
            throw Error(QStringLiteral("No se eliminó la localidad: %1. Se deshizo la transacción.")
                            .arg(withoutClosingPeriod(errorText(e))));
        }
    });
    ds->addAfterCancel([this](data::DataSet &) {
        if (!m_preparing)
            m_edit.rollback();
    });

    m_gridWidth += m_amounts->setColumns(*m_dbg1, ds);
    resize(sizeHint());
}

void BudgetEntryWindow::rewriteRowTotal(data::DataSet &row, const QString &table, const QString &sum)
{
    data::DataSet &q = dm().AdoqryUtility;
    q.close();
    q.setSql(rowTotalLines(table, sum));
    q.clearParams();
    for (const QString &k : rowTotalKey())
        q.setParam(k, row.value(k));
    q.execSql();
}

void BudgetEntryWindow::reloadGrid()
{
    if (!m_grid || !m_grid->isActive())
        return;
    // What the grid shows must be what is stored once the changes are undone.
    try {
        m_grid->refresh();
    } catch (const std::exception &) {
        m_grid->close();
    }
}

void BudgetEntryWindow::postPending()
{
    if (editing(m_grid))
        m_grid->post();
}

bool BudgetEntryWindow::discardPending()
{
    if (!editing(m_grid)) {
        m_edit.rollback();
        return false;
    }
    m_grid->cancel();
    m_edit.rollback();
    return true;
}

bool BudgetEntryWindow::settlePending()
{
    return ui::settlePendingEdit(m_grid, [this] { discardPending(); });
}

void BudgetEntryWindow::restoreLoadedFields()
{
    if (m_loaded.isValid())
        m_panel->showMonth(m_loaded);
    if (m_dbg1->isVisible())
        m_dbg1->setFocus(Qt::OtherFocusReason);
}

BudgetEntryWindow::MonthChange BudgetEntryWindow::settleMonthChange()
{
    if (m_panel->names(m_loaded))
        return MonthChange::None;
    if (!settlePending()) {
        restoreLoadedFields();
        return MonthChange::Kept;
    }
    return MonthChange::Settled;
}

void BudgetEntryWindow::dblcompaniaExit()
{
    // Closing the window takes the focus from the list: that prepares
    // nothing and must not stop the window from closing.
    if (m_closing)
        return;
    // Opening the list itself takes the focus into its drop-down: the user
    // is choosing a company, not leaving the field.
    if (m_panel->choosingCompany())
        return;
    // A pending edit is settled before the grid is loaded again.
    if (!settlePending()) {
        restoreLoadedFields();
        return;
    }

    BudgetMonth m;
    try {
        m = m_panel->chosen();
    } catch (const Refusal &e) {
        showMessage(e.message());
        return;
    }
    prepare(m);
}

void BudgetEntryWindow::onActivate()
{
    navegador()->setDataSet(m_grid);
}

bool BudgetEntryWindow::queryClose()
{
    return settlePending();
}

void BudgetEntryWindow::onClose()
{
    m_closing = true;
    if (navegador()->dataSet() == m_grid)
        navegador()->setDataSet(nullptr);
    // Settled by queryClose(); whatever is left (a window destroyed without
    // being asked) is undone, never half-written.
    discardPending();
}

} // namespace rbi::budget
