/*
 * A QGroupBox whose radio buttons sit in a grid layout and belong to an exclusive QButtonGroup.
 * Each button's id equals its position, so the group's checked id is the chosen index. The group's
 * id signals drive clicked and itemIndexChanged. setItems and setColumns rebuild the layout, and
 * each change of choice moves the single Tab stop to the chosen button.
 */
#include "common/ui/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace rbi::ui {

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { emit clicked(id); });
    // A change of choice toggles two buttons, the old one off and the new one on; only the on
    // toggle moves the tab stop and is reported.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) {
            fixTabStop();
            emit itemIndexChanged(id);
        }
    });
}

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : RadioGroup(parent)
{
    setTitle(caption);
    setItems(items);
}

void RadioGroup::setItems(const QStringList &items)
{
    // Read before the old buttons are deleted, because the new buttons all start unchecked; -1 is
    // emitted only if something was chosen before.
    const bool hadChoice = itemIndex() >= 0;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_group->addButton(button, i);
        m_buttons.append(button);
    }
    relayout();
    fixTabStop();
    if (hadChoice)
        emit itemIndexChanged(-1);
}

void RadioGroup::fixTabStop()
{
    // Tab enters the group at the chosen item (at the first when none is
    // chosen) and leaves it from there; the arrow keys move between items.
    // The toolkit itself keeps Tab only on the item that last had the focus.
    const int stop = qMax(0, itemIndex());
    for (int i = 0; i < count(); ++i) {
        QRadioButton *b = m_buttons.at(i);
        b->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (auto *b : m_buttons)
        out << b->text();
    return out;
}

int RadioGroup::count() const
{
    return int(m_buttons.size());
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    relayout();
}

int RadioGroup::columns() const
{
    return m_columns;
}

void RadioGroup::relayout()
{
    for (auto *b : m_buttons)
        m_layout->removeWidget(b);
    const int n = int(m_buttons.size());
    // Items fill columns top to bottom. Example: 5 items in 2 columns give 3 rows; item 3 goes to
    // row 0 of column 1 and item 4 to row 1. With no items rows is 0 and nothing is added.
    const int rows = (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i)
        m_layout->addWidget(m_buttons.at(i), rows ? i % rows : 0, rows ? i / rows : 0);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index == itemIndex())
        return;
    if (index < 0 || index >= count()) {
        // An exclusive group cannot uncheck its checked button directly.
        m_group->setExclusive(false);
        // With only an off toggle there, the idToggled handler does nothing, so the tab stop and
        // the -1 signal are handled here.
        if (auto *b = m_group->checkedButton())
            b->setChecked(false);
        m_group->setExclusive(true);
        fixTabStop();
        emit itemIndexChanged(-1);
        return;
    }
    // The resulting idToggled moves the tab stop and emits itemIndexChanged; setChecked does not
    // emit clicked.
    m_buttons.at(index)->setChecked(true);
}

QString RadioGroup::currentText() const
{
    const int i = itemIndex();
    return i >= 0 ? m_buttons.at(i)->text() : QString();
}

int RadioGroup::indexOf(const QString &caption) const
{
    // Ampersands and surrounding spaces are dropped on both sides, so "&Sí" matches "Sí".
    auto plain = [](QString s) { return s.remove(QLatin1Char('&')).trimmed(); };
    const QString wanted = plain(caption);
    for (int i = 0; i < count(); ++i)
        if (plain(m_buttons.at(i)->text()) == wanted)
            return i;
    return -1;
}

QRadioButton *RadioGroup::button(int index) const
{
    return index >= 0 && index < count() ? m_buttons.at(index) : nullptr;
}

} // namespace rbi::ui
