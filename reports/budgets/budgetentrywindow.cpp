#include "reports/budgets/budgetentrywindow.h"

#include "common/datamodulo.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/formatdelegate.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/navigator.h"
#include "common/ui/numberdelegate.h"
#include "common/ui/pendingedit.h"
#include "data/dataset.h"
#include "data/errortext.h"
#include "data/messages.h"
#include "data/sqlsplice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rbi::budget {

namespace {

const QStringList kMeses = {QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
                            QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
                            QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
                            QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};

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

    m_qrycompanias = query(
        QStringLiteral("qrycompanias"),
        {QStringLiteral("select *"), QStringLiteral("from companias"), QStringLiteral("order by cia_codigo")});

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pnl1"));
    m_panel->setAutoFillBackground(true);
    QPalette pal = m_panel->palette();
    pal.setColor(QPalette::Window, QColor(0xC8, 0xDC, 0xF0));
    m_panel->setPalette(pal);
    auto *campos = new QGridLayout(m_panel);

    m_cbbMes = new QComboBox(m_panel);
    m_cbbMes->setObjectName(QStringLiteral("cbbMes"));
    m_cbbMes->addItems(kMeses);
    m_cbbMes->setCurrentIndex(-1);
    m_editano = new QLineEdit(m_panel);
    m_editano->setObjectName(QStringLiteral("editano"));
    m_editano->setMaxLength(4);
    m_editano->setMaximumWidth(70);
    m_dblcompania = new ui::LookupComboBox(m_panel);
    m_dblcompania->setObjectName(QStringLiteral("dblcompania"));
    m_dblcompania->setMinimumWidth(260);

    campos->addWidget(new QLabel(QStringLiteral("Mes"), m_panel), 0, 0);
    campos->addWidget(m_cbbMes, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Año"), m_panel), 0, 2);
    campos->addWidget(m_editano, 0, 3);
    campos->addWidget(new QLabel(QStringLiteral("Compañía"), m_panel), 0, 4);
    campos->addWidget(m_dblcompania, 0, 5);
    campos->setColumnStretch(6, 1);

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

    // FormCreate: the current year, every company.
    m_editano->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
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
    QList<QPair<QString, QString>> montos;
    for (const BudgetColumn &c : columns)
        if (c.amount && !c.readOnly)
            montos.append({c.field, c.header});
    // The amounts as they were read when the row entered editing: a value
    // stored by another program (three decimals, say) is not the user's
    // typing, and saving another column keeps it as it is.
    ds->addBeforeEdit([this, montos](data::DataSet &row) {
        m_readAmounts.clear();
        for (const auto &monto : montos)
            m_readAmounts.insert(monto.first, row.value(monto.first));
    });
    ds->addBeforePost([this, montos](data::DataSet &row) {
        // The preparation stores zeros and amounts read from the database.
        if (m_preparing)
            return;
        for (const auto &[campo, titulo] : montos) {
            const QVariant v = row.value(campo);
            if (row.state() == data::DataSet::State::Edit && m_readAmounts.contains(campo)
                && m_readAmounts.value(campo) == v)
                continue;
            bool numero = v.isNull();
            const double monto = v.isNull() ? 0.0 : v.toDouble(&numero);
            if (!numero)
                throw Error(QStringLiteral("%1: \"%2\" no es un monto válido.").arg(titulo, v.toString()));
            const double valido = ui::montoValido(monto, titulo);
            if (v.isNull() || valido != monto)
                row.setValue(campo, valido);
        }
    });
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

    QVector<data::GridColumn> gridColumns;
    for (const BudgetColumn &c : columns)
        gridColumns.append({c.field, c.header, c.readOnly});
    m_dbg1->setDataSet(ds, gridColumns);
    for (int i = 0; i < columns.size(); ++i) {
        const BudgetColumn &c = columns.at(i);
        if (c.amount && !c.readOnly)
            // Amounts are typed as numbers: a text that is not one is refused.
            m_dbg1->setItemDelegateForColumn(i,
                                             new ui::NumberDelegate(
                                                 QStringLiteral("#,0.00"),
                                                 [titulo = c.header](const QString &texto, const QModelIndex &) {
                                                     return QVariant(ui::montoTecleado(texto, titulo));
                                                 },
                                                 m_dbg1));
        else
            m_dbg1->setItemDelegateForColumn(
                i, new ui::FormatDelegate(c.amount ? QStringLiteral("#,0.00") : QString(), c.readOnly, m_dbg1));
        m_dbg1->setColumnWidth(i, c.width);
        m_gridWidth += c.width;
    }
    resize(sizeHint());
}

void BudgetEntryWindow::rewriteRowTotal(data::DataSet &row, const QString &table, const QString &sum)
{
    data::DataSet &q = dm().AdoqryUtility;
    q.close();
    q.setSql({QStringLiteral("update ") + table, QStringLiteral("set total_presupuesto_localidad = ") + sum,
              QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("and div_codigo = :div_codigo"),
              QStringLiteral("and loc_codigo = :loc_codigo"), QStringLiteral("and ano = :ano"),
              QStringLiteral("and mes = :mes")});
    q.clearParams();
    for (const char *key : {"cia_codigo", "div_codigo", "loc_codigo", "ano", "mes"}) {
        const QString k = QString::fromLatin1(key);
        q.setParam(k, row.value(k));
    }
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
    if (m_loaded.isValid()) {
        m_dblcompania->setKeyValue(m_loaded.company);
        m_cbbMes->setCurrentIndex(m_loaded.month - 1);
        m_editano->setText(m_loaded.yearText);
    }
    if (m_dbg1->isVisible())
        m_dbg1->setFocus(Qt::OtherFocusReason);
}

BudgetEntryWindow::MonthChange BudgetEntryWindow::settleMonthChange()
{
    const BudgetMonth &m = m_loaded;
    if (m.isValid() && m_cbbMes->currentIndex() + 1 == m.month && m_editano->text().trimmed() == m.yearText)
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
    if (m_dblcompania->view() && m_dblcompania->view()->window()->isVisible())
        return;
    // A pending edit is settled before the grid is loaded again.
    if (!settlePending()) {
        restoreLoadedFields();
        return;
    }

    BudgetMonth m;
    const QVariant compania = m_dblcompania->keyValue();
    if (compania.isNull() || compania.toString().trimmed().isEmpty()) {
        showMessage(QStringLiteral("Debe seleccionar una compañía."));
        return;
    }
    if (m_cbbMes->currentIndex() < 0) {
        showMessage(QStringLiteral("Debe seleccionar un mes."));
        return;
    }
    try {
        m.yearText = sql::year(m_editano->text());
        // A budget's year is one of the calendar a company can plan in.
        if (m.yearText.toInt() < 1900 || m.yearText.toInt() > 2999)
            throw Refusal(QStringLiteral("El año debe estar entre 1900 y 2999."));
    } catch (const Refusal &e) {
        showMessage(e.message());
        return;
    }
    m.company = compania.toString();
    m.year = m.yearText.toInt();
    m.month = m_cbbMes->currentIndex() + 1;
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
