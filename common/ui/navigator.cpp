/*
 * Builds a row of ten record-navigation tool buttons and binds them to one data set at a time.
 * Each button is driven by a QAction whose trigger calls press(). setDataSet connects the data
 * set's reset, row, state, insert, remove and destroyed signals to updateButtons, which sets every
 * action's enabled flag from the data set's state and position. press first commits or discards
 * open grid editors of the data set, then runs the operation through guarded, refreshes the
 * buttons and emits pressed. A file-level QPointer holds the main window's navigator for
 * navegador(), which otherwise returns a hidden one it creates on demand.
 */
#include "common/ui/navigator.h"

#include "common/ui/datagrid.h"
#include "data/dataset.h"
#include "data/messages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace rbi::ui {

using data::DataSet;

namespace {

// Object name given to both the action and its tool button, and the text used as the action's text
// and tooltip.
struct ButtonSpec {
    const char *name;
    const char *hint;
};

// Object names and hints of the ten buttons, in order.
const ButtonSpec Specs[Navigator::ButtonCount] = {
    {"nbFirst", "Primer Registro"},   {"nbPrior", "Registro Anterior"},  {"nbNext", "Siguiente Registro"},
    {"nbLast", "Ultimo Registro"},    {"nbInsert", "Insertar Registro"}, {"nbDelete", "Borrar Registro"},
    {"nbEdit", "Modificar Registro"}, {"nbPost", "Grabar Registro"},     {"nbCancel", "Cancelar Edición"},
    {"nbRefresh", "Refrescar Datos"},
};

// The glyph of each button, drawn so that the program ships no image files.
QIcon glyph(Navigator::Button button)
{
    // Glyphs are drawn in a 16x16 transparent pixmap; each triangle below is 5 pixels wide from x
    // and spans y 3 to 13, pointing left or right.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dark(0x20, 0x20, 0x20);
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    auto triangle = [&](qreal x, bool left) {
        QPainterPath path;
        if (left) {
            path.moveTo(x + 5, 3);
            path.lineTo(x, 8);
            path.lineTo(x + 5, 13);
        } else {
            path.moveTo(x, 3);
            path.lineTo(x + 5, 8);
            path.lineTo(x, 13);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (button) {
    // First puts a bar at x 3 to 5 before a left triangle from x 6 to 11; Last mirrors it with the
    // triangle at 5 to 10 and the bar at 11 to 13.
    case Navigator::First:
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle(6, true);
        break;
    case Navigator::Prior:
        triangle(5, true);
        break;
    case Navigator::Next:
        triangle(6, false);
        break;
    case Navigator::Last:
        triangle(5, false);
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case Navigator::Insert:
        p.drawRect(QRectF(3, 7, 10, 2));
        p.drawRect(QRectF(7, 3, 2, 10));
        break;
    case Navigator::Delete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case Navigator::Edit: {
        QPainterPath path;
        path.moveTo(3, 11);
        path.lineTo(8, 4);
        path.lineTo(13, 11);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Navigator::Post:
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2.2));
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case Navigator::Cancel:
        p.setPen(QPen(QColor(0xA0, 0x00, 0x00), 2.2));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Navigator::Refresh:
        p.setPen(QPen(dark, 1.8));
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps 270°
        // counterclockwise, leaving the top-right quarter open for the arrowhead drawn next.
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(11.5, 3), QPointF(8, 5.5)}));
        break;
    }
    return QIcon(pm);
}

} // namespace

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gbl_Toolbar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        const auto b = Button(i);
        auto *action = new QAction(glyph(b), QString::fromUtf8(Specs[i].hint), this);
        action->setObjectName(QLatin1String(Specs[i].name));
        action->setToolTip(QString::fromUtf8(Specs[i].hint));
        // Fired by a click on the tool button or by triggering the action directly; either way
        // press gets the button the action was made for.
        connect(action, &QAction::triggered, this, [this, b] { press(b); });
        auto *tb = new QToolButton(this);
        tb->setObjectName(QLatin1String(Specs[i].name));
        tb->setDefaultAction(action);
        tb->setAutoRaise(true);
        // With NoFocus, a click on a button leaves the keyboard focus where it was, for example in
        // an open cell editor.
        tb->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(tb);
        m_actions.append(action);
        m_buttons.append(tb);
    }
    // No data set is bound yet, so all ten actions start disabled.
    updateButtons();
}

Navigator::~Navigator()
{
    for (const auto &c : m_connections)
        disconnect(c);
}

void Navigator::setDataSet(DataSet *dataSet)
{
    // Rebinding the same data set returns here, so its signals are never connected twice.
    if (dataSet == m_dataSet)
        return;
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        auto update = [this] { updateButtons(); };
        // Every change of position, state or rows recomputes the enabled flags; the connections
        // are kept so they can be broken when another data set is bound.
        m_connections << connect(dataSet, &DataSet::reset, this, update)
                      << connect(dataSet, &DataSet::currentRowChanged, this, update)
                      << connect(dataSet, &DataSet::stateChanged, this, update)
                      << connect(dataSet, &DataSet::rowInserted, this, update)
                      << connect(dataSet, &DataSet::rowRemoved, this, update)
                      << connect(dataSet, &QObject::destroyed, this, [this] {
                             // When the bound data set is destroyed, the pointer is cleared and
                             // the buttons are disabled.
                             m_dataSet = nullptr;
                             updateButtons();
                         });
    }
    updateButtons();
}

DataSet *Navigator::dataSet() const
{
    return m_dataSet;
}

QAction *Navigator::action(Button button) const
{
    // QList::value returns nullptr for an index outside 0 to 9.
    return m_actions.value(button);
}
QToolButton *Navigator::button(Button button) const
{
    return m_buttons.value(button);
}

QString Navigator::deleteQuestion()
{
    return QStringLiteral("¿Borrar registro?");
}

void Navigator::press(Button button)
{
    // The raw pointer is what the operation lambda captures; m_dataSet is kept for the check after
    // the editors are handled.
    DataSet *ds = m_dataSet;
    if (!ds)
        return;
    // A value still in a cell editor belongs to the edit: saved with it,
    // abandoned with it, never left behind by a move.
    if (button == Cancel) {
        // Cancel throws away editor text; any other button first stores it, and stops with the
        // buttons refreshed when a column's rule refuses the text.
        DataGrid::discardEditorsOf(ds);
    } else if (!DataGrid::commitEditorsOf(ds)) {
        updateButtons();
        return;
    }
    // m_dataSet is a QPointer, so it is null here if storing or discarding editor text destroyed
    // the data set, in which case ds must not be used.
    if (!m_dataSet)
        return;
    guarded([ds, button] {
        switch (button) {
        case First:
            ds->first();
            break;
        case Prior:
            ds->prior();
            break;
        case Next:
            ds->next();
            break;
        case Last:
            ds->last();
            break;
        case Insert:
            ds->insert();
            break;
        case Delete:
            // The record is deleted only when the user answers yes to deleteQuestion().
            if (askYesNo(deleteQuestion()))
                ds->deleteRecord();
            break;
        case Edit:
            ds->edit();
            break;
        case Post:
            ds->post();
            break;
        case Cancel:
            ds->cancel();
            break;
        case Refresh:
            ds->refresh();
            break;
        }
    });
    // The flags are recomputed after every press, whether or not a signal of the data set fired,
    // before listeners learn which button was pressed.
    updateButtons();
    emit pressed(button);
}

void Navigator::updateButtons()
{
    DataSet *ds = m_dataSet;
    const bool active = ds && ds->isActive();
    const bool editing = active && (ds->state() == DataSet::State::Edit || ds->state() == DataSet::State::Insert);
    const bool empty = !active || ds->isEmpty();
    bool atFirst = true;
    bool atLast = true;
    if (active && !empty) {
        const int row = ds->recNo();
        atFirst = row <= 0;
        // Example: recNo 0 of 3 rows gives atFirst true and atLast false, so first and prior are
        // off and next and last are on. A unidirectional data set decides the end by eof() instead
        // of by the count. With no rows both flags stay true and all four moves are off.
        atLast = ds->uniDirectional() ? ds->eof() : row >= ds->recordCount() - 1;
    }
    const bool enabled[ButtonCount] = {
        active && !atFirst, // first
        active && !atFirst, // prior
        active && !atLast, // next
        active && !atLast, // last
        active && !editing, // insert
        active && !empty, // delete
        active && !editing && !empty, // edit
        editing, // post
        editing, // cancel
        active && !editing, // refresh
    };
    // enabled is in Button order, the same order as m_actions; disabling an action also disables
    // the tool button that uses it as its default action.
    for (int i = 0; i < ButtonCount; ++i)
        m_actions.at(i)->setEnabled(enabled[i]);
}

} // namespace rbi::ui

namespace rbi {

namespace {
// Because this is a QPointer, navegador() falls back to its own hidden navigator once the
// installed one is destroyed.
QPointer<ui::Navigator> g_navegador;
}

ui::Navigator *navegador()
{
    if (!g_navegador) {
        // Stand-in until the main window installs its own; never shown.
        static QPointer<ui::Navigator> standIn;
        // Created on first need without a parent, and created again if it was deleted, so callers
        // always get a navigator.
        if (!standIn)
            standIn = new ui::Navigator;
        return standIn;
    }
    return g_navegador;
}

void setNavegador(ui::Navigator *navigator)
{
    // Passing nullptr makes navegador() return the hidden navigator again.
    g_navegador = navigator;
}

} // namespace rbi
