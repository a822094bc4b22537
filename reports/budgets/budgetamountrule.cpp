#include "reports/budgets/budgetamountrule.h"

#include "common/ui/datagrid.h"
#include "common/ui/formatdelegate.h"
#include "common/ui/numberdelegate.h"
#include "data/dataset.h"
#include "data/error.h"

namespace rbi::budget {

BudgetAmountRule::BudgetAmountRule(const QList<BudgetColumn> &columns)
    : m_columns(columns)
{
    for (const BudgetColumn &c : columns)
        if (c.amount && !c.readOnly)
            m_amounts.append({c.field, c.header});
}

void BudgetAmountRule::install(data::DataSet &ds, std::function<bool()> preparing)
{
    // The amounts as they were read when the row entered editing: a value
    // stored by another program (three decimals, say) is not the user's
    // typing, and saving another column keeps it as it is.
    ds.addBeforeEdit([this](data::DataSet &row) {
        m_read.clear();
        for (const auto &monto : m_amounts)
            m_read.insert(monto.first, row.value(monto.first));
    });
    ds.addBeforePost([this, preparing = std::move(preparing)](data::DataSet &row) {
        // The preparation stores zeros and amounts read from the database.
        if (preparing())
            return;
        for (const auto &[campo, titulo] : m_amounts) {
            const QVariant v = row.value(campo);
            if (row.state() == data::DataSet::State::Edit && m_read.contains(campo) && m_read.value(campo) == v)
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
}

int BudgetAmountRule::setColumns(ui::DataGrid &grid, data::DataSet *ds) const
{
    QVector<data::GridColumn> gridColumns;
    for (const BudgetColumn &c : m_columns)
        gridColumns.append({c.field, c.header, c.readOnly});
    grid.setDataSet(ds, gridColumns);
    int width = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        const BudgetColumn &c = m_columns.at(i);
        if (c.amount && !c.readOnly)
            // Amounts are typed as numbers: a text that is not one is refused.
            grid.setItemDelegateForColumn(i,
                                          new ui::NumberDelegate(
                                              QStringLiteral("#,0.00"),
                                              [titulo = c.header](const QString &texto, const QModelIndex &) {
                                                  return QVariant(ui::montoTecleado(texto, titulo));
                                              },
                                              &grid));
        else
            grid.setItemDelegateForColumn(
                i, new ui::FormatDelegate(c.amount ? QStringLiteral("#,0.00") : QString(), c.readOnly, &grid));
        grid.setColumnWidth(i, c.width);
        width += c.width;
    }
    return width;
}

} // namespace rbi::budget
