/*
 * Shows the dias_habiles_mes table as a two-column grid where only the number of business days of
 * each month can be changed. Rules hooked onto the data set refuse new rows and deletions, and a
 * hook before each post checks the typed days against the row's month, the same check the days
 * column's delegate makes while typing. The shared navigator is bound to the data set when the
 * window is activated and released on close and on destruction, and closing first settles any
 * pending edit.
 */
#include "common/udiashabilesmes.h"

#include "common/datamodulo.h"
#include "common/ui/datagrid.h"
#include "common/ui/navigator.h"
#include "common/ui/numberdelegate.h"
#include "common/ui/pendingedit.h"
#include "data/dataset.h"
#include "data/messages.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace rbi {

namespace {

// Paints the cells of a read-only column grey, as the month column is shown.
class ColumnaGris : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The grey background is set after the base options, so it replaces whatever background
        // the base class chose.
        option->backgroundBrush = QColor(Qt::lightGray);
    }
};

} // namespace

struct Tfdiashabilesmes::Private {
    // The data set is created with the window as parent and is held here only as a pointer.
    data::DataSet *qrydias = nullptr;
    ui::DataGrid *dbgrd1 = nullptr;
};

ui::WindowIdentity Tfdiashabilesmes::windowIdentity()
{
    // The menu entry and the saved table dias_habiles_mes are declared here; the constructor takes
    // the object name and caption from the same identity.
    return ui::WindowIdentity(QStringLiteral("mniDasHabiles1"), QStringLiteral("Tfdiashabilesmes"),
                              QStringLiteral("fdiashabilesmes"), QStringLiteral("Días Habiles por mes"))
        .inMenu(QStringLiteral("Definicin1"), 20, QStringLiteral("Días Habiles"))
        .saves({QStringLiteral("dias_habiles_mes")});
}

Tfdiashabilesmes::Tfdiashabilesmes(QWidget *parent)
    : ui::ChildWindow(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(windowIdentity().objectName);
    setWindowTitle(windowIdentity().caption);

    d->qrydias = new data::DataSet(QStringLiteral("qrydias"), &dm().vizEziraruvav, this);
    d->qrydias->setSql(
        {QStringLiteral("select *"), QStringLiteral("from dias_habiles_mes"), QStringLiteral("order by mes")});
    // Changes are written back to dias_habiles_mes using mes as the key; mes is also read-only, so
    // the key itself never changes.
    d->qrydias->setUpdateTable(QStringLiteral("dias_habiles_mes"), {QStringLiteral("mes")});
    d->qrydias->setReadOnlyColumn(QStringLiteral("mes"));

    // The months are fixed: adding one is undone at once.
    d->qrydias->addOnNewRecord([](data::DataSet &ds) {
        ds.cancel();
        showMessage(QStringLiteral("STOP!!! No se puede adicionar ningun registro en esta pantalla."));
    });
    // Whatever way the days reach the row, no other value is stored.
    d->qrydias->addBeforePost([](data::DataSet &ds) {
        ui::diasHabilesTecleados(ds.value(QStringLiteral("dias")).toString(), ds.value(QStringLiteral("mes")).toInt());
    });
    // Deleting one is abandoned after the notice, without a further error box.
    d->qrydias->addBeforeDelete([](data::DataSet &ds) {
        ds.cancel();
        showMessage(QStringLiteral("STOP!!! No se puede borrar ningun registro en esta pantalla."));
        throw Abort();
    });

    d->dbgrd1 = new ui::DataGrid(this);
    d->dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    d->dbgrd1->setItemDelegateForColumn(0, new ColumnaGris(d->dbgrd1));
    // Business days are typed as a whole number the month can hold.
    d->dbgrd1->setItemDelegateForColumn(
        1,
        new ui::NumberDelegate(
            QString(),
            [](const QString &texto, const QModelIndex &index) {
                // The month is read from column 0 of the same row through its edit value, so the
                // check uses the row's month number.
                return QVariant(ui::diasHabilesTecleados(texto, index.siblingAtColumn(0).data(Qt::EditRole).toInt()));
            },
            d->dbgrd1));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->dbgrd1);
    // The data set is opened before the grid is bound to it.
    FormCreate();
    d->dbgrd1->setDataSet(d->qrydias,
                          {{QStringLiteral("mes"), QStringLiteral("Mes"), true},
                           {QStringLiteral("dias"), QStringLiteral("Días"), false}});
}

Tfdiashabilesmes::~Tfdiashabilesmes()
{
    // The grid must let go of the months before they are destroyed.
    d->dbgrd1->setDataSet(nullptr);
    // The navigator is released only if it still points at these months, so another window's
    // binding is kept.
    if (navegador()->dataSet() == d->qrydias)
        navegador()->setDataSet(nullptr);
}

QSize Tfdiashabilesmes::sizeHint() const
{
    // Room for 13 row heights plus the frame and a margin: rows of 20 with a frame of 1 give 260 +
    // 4 + 8 = 272.
    const int alto = 13 * d->dbgrd1->verticalHeader()->defaultSectionSize() + 4 * d->dbgrd1->frameWidth() + 8;
    return {280, alto};
}

data::DataSet *Tfdiashabilesmes::qrydias() const
{
    return d->qrydias;
}
ui::DataGrid *Tfdiashabilesmes::dbgrd1() const
{
    return d->dbgrd1;
}

void Tfdiashabilesmes::FormCreate()
{
    // Closing first makes a second call reload the months instead of keeping the open rows.
    d->qrydias->close();
    d->qrydias->open();
}

void Tfdiashabilesmes::onActivate()
{
    navegador()->setDataSet(d->qrydias);
}

bool Tfdiashabilesmes::queryClose()
{
    // The window may close only when settlePendingEdit returns true for the months' pending edit.
    return ui::settlePendingEdit(d->qrydias);
}

void Tfdiashabilesmes::onClose()
{
    navegador()->setDataSet(nullptr);
}

} // namespace rbi
