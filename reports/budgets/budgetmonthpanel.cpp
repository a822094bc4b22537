/*
 * Builds the month, year and company panel and turns its fields into a BudgetMonth. chosen()
 * checks the company, then the month, then the year, so the first missing one decides the message
 * shown. names() compares only the month and year with a month already shown, and showMonth()
 * writes such a month back into all three fields.
 */
#include "reports/budgets/budgetmonthpanel.h"

#include "common/ui/lookupcombo.h"
#include "data/error.h"
#include "data/sqlsplice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace rbi::budget {

namespace {

// Index i of this list is month i + 1, which both chosen() and showMonth() rely on.
const QStringList kMeses = {QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
                            QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
                            QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
                            QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};

} // namespace

BudgetMonthPanel::BudgetMonthPanel(QWidget *parent)
    : QFrame(parent)
    , m_cbbMes(new QComboBox(this))
    , m_editano(new QLineEdit(this))
    , m_dblcompania(new ui::LookupComboBox(this))
{
    setObjectName(QStringLiteral("pnl1"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC8, 0xDC, 0xF0));
    setPalette(pal);
    auto *campos = new QGridLayout(this);

    m_cbbMes->setObjectName(QStringLiteral("cbbMes"));
    m_cbbMes->addItems(kMeses);
    // No month is selected at first, so chosen() refuses until the user picks one.
    m_cbbMes->setCurrentIndex(-1);
    m_editano->setObjectName(QStringLiteral("editano"));
    m_editano->setMaxLength(4);
    m_editano->setMaximumWidth(70);
    m_dblcompania->setObjectName(QStringLiteral("dblcompania"));
    m_dblcompania->setMinimumWidth(260);

    campos->addWidget(new QLabel(QStringLiteral("Mes"), this), 0, 0);
    campos->addWidget(m_cbbMes, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Año"), this), 0, 2);
    campos->addWidget(m_editano, 0, 3);
    campos->addWidget(new QLabel(QStringLiteral("Compañía"), this), 0, 4);
    campos->addWidget(m_dblcompania, 0, 5);
    campos->setColumnStretch(6, 1);

    // The year field starts at the current calendar year, within the four characters it allows.
    m_editano->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
}

BudgetMonth BudgetMonthPanel::chosen() const
{
    BudgetMonth m;
    const QVariant compania = m_dblcompania->keyValue();
    // A key that is null or holds only blanks counts as no company.
    if (compania.isNull() || compania.toString().trimmed().isEmpty())
        throw Refusal(QStringLiteral("Debe seleccionar una compañía."));
    if (m_cbbMes->currentIndex() < 0)
        throw Refusal(QStringLiteral("Debe seleccionar un mes."));
    // The year text comes from sql::year; the range check below then reads it as a number, so a
    // well-formed "1899" is still refused here.
    m.yearText = sql::year(m_editano->text());
    // A budget's year is one of the calendar a company can plan in.
    if (m.yearText.toInt() < 1900 || m.yearText.toInt() > 2999)
        throw Refusal(QStringLiteral("El año debe estar entre 1900 y 2999."));
    m.company = compania.toString();
    m.year = m.yearText.toInt();
    // Index 0 (Enero) becomes month 1, Diciembre month 12.
    m.month = m_cbbMes->currentIndex() + 1;
    return m;
}

bool BudgetMonthPanel::names(const BudgetMonth &m) const
{
    // The company is not compared: another company with the same month and year still counts as
    // naming m. The typed year is trimmed before it is compared with m.yearText.
    return m.isValid() && m_cbbMes->currentIndex() + 1 == m.month && m_editano->text().trimmed() == m.yearText;
}

void BudgetMonthPanel::showMonth(const BudgetMonth &m)
{
    m_dblcompania->setKeyValue(m.company);
    // m.month is at least 1 for a valid month, so the index is 0..11.
    m_cbbMes->setCurrentIndex(m.month - 1);
    m_editano->setText(m.yearText);
}

bool BudgetMonthPanel::choosingCompany() const
{
    // The drop-down counts as open while the top-level window of the list's view is visible.
    return m_dblcompania->view() && m_dblcompania->view()->window()->isVisible();
}

} // namespace rbi::budget
