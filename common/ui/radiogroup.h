#pragma once
// RadioGroup: a captioned frame with a column of mutually exclusive choices
// (the "rg..." components). Exactly one item or none is chosen; itemIndex()
// is -1 when none is. Tab reaches the group at its chosen item.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace rbi::ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);
    RadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    // Replaces the items; no item is chosen afterwards.
    void setItems(const QStringList &items);
    QStringList items() const;
    int count() const;

    // Items are laid out top to bottom in this many columns (default 1).
    void setColumns(int columns);
    int columns() const;

    int itemIndex() const;
    // Chooses item index (-1 or out of range: none). Emits itemIndexChanged
    // when the choice changes, not clicked.
    void setItemIndex(int index);
    // The caption of the chosen item ("" when none).
    QString currentText() const;
    // The index of the item with this caption (the "&" accelerators ignored), -1 when none.
    int indexOf(const QString &caption) const;

    QRadioButton *button(int index) const;

signals:
    // The user chose item index (the Delphi OnClick).
    void clicked(int index);
    // The choice changed, by the user or by setItemIndex().
    void itemIndexChanged(int index);

private:
    void relayout();
    void fixTabStop();
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QList<QRadioButton *> m_buttons;
    int m_columns = 1;
};

} // namespace rbi::ui
