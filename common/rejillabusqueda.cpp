/*
 * A read-only results grid over a data set. The constructor wraps the data set in a DataSetModel
 * with the given columns, turns off editing, allows one whole row to be selected, and moves to the
 * first row after each model reset. filaElegida and valorElegido read the chosen row back from the
 * data set itself, so any of its columns can be asked for, shown or not. Enter clicks the button
 * given by setBotonAceptar.
 */
#include "common/rejillabusqueda.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace rbi {

namespace {

// Shows numbers with thousands separators and two decimals.
class DelegadoMonto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        if (value.isNull() || !value.isValid())
            return {};
        bool ok = false;
        // A value that does not convert, such as text, is shown as it is. Numbers use a fixed US
        // locale whatever the system's, so 1234.5 shows as "1,234.50".
        const double numero = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        static const QLocale formato(QLocale::English, QLocale::UnitedStates);
        return formato.toString(numero, 'f', 2);
    }
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

RejillaBusqueda::RejillaBusqueda(data::DataSet *dataSet, const QVector<data::GridColumn> &columnas, QWidget *parent)
    : QTableView(parent)
    , m_dataSet(dataSet)
    , m_modelo(new data::DataSetModel(dataSet, columnas, this))
{
    setModel(m_modelo);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // A fresh result starts on its first row, as the data set does.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        if (m_modelo->rowCount() > 0)
            setCurrentIndex(m_modelo->index(0, 0));
    });
}

void RejillaBusqueda::setBotonAceptar(QPushButton *boton)
{
    m_botonAceptar = boton;
}

void RejillaBusqueda::setColumnasMonto(const QStringList &campos)
{
    const auto &columnas = m_modelo->columns();
    // Field names are matched against the model's columns without regard to case. A name that
    // matches no column gets no delegate.
    for (int i = 0; i < columnas.size(); ++i)
        if (campos.contains(columnas[i].field, Qt::CaseInsensitive))
            setItemDelegateForColumn(i, new DelegadoMonto(this));
}

int RejillaBusqueda::filaElegida() const
{
    if (!m_dataSet->isActive() || m_modelo->rowCount() == 0)
        return -1;
    const QModelIndex actual = currentIndex();
    // When rows exist but none is current, the first row counts as chosen. So -1 means only an
    // inactive or empty result.
    return actual.isValid() ? actual.row() : 0;
}

QVariant RejillaBusqueda::valorElegido(const QString &campo) const
{
    const int fila = filaElegida();
    const int columna = m_dataSet->columnIndex(campo);
    if (fila < 0 || columna < 0)
        return {};
    return m_dataSet->valueAt(fila, columna);
}

void RejillaBusqueda::keyPressEvent(QKeyEvent *event)
{
    // Enter chooses the current row, as OK does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_botonAceptar) {
        // Enter on an empty grid is still consumed but clicks nothing. Without a button, Enter
        // falls through to the table view.
        if (model() && model()->rowCount() > 0)
            m_botonAceptar->click();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace rbi
