#pragma once
// CheckListBox: a list of (code, caption) items, each with a check box, used
// to choose several codes (for example the user's locations). The caption is
// shown; the code is what the windows put into their SQL.

#include <QListWidget>
#include <QStringList>

namespace rbi::data {
class DataSet;
}

namespace rbi::ui {

class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget *parent = nullptr);

    // Appends one unchecked item.
    void addEntry(const QString &code, const QString &caption);
    // Replaces the items by the rows of an open data set: code from
    // codeField, caption from captionField (or the code when empty). The data
    // set's current row does not move.
    void fillFrom(rbi::data::DataSet &dataSet, const QString &codeField, const QString &captionField = {});

    QString code(int row) const;
    QStringList codes() const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

    // The codes of the checked items, in list order.
    QStringList checkedCodes() const;
    // Checks exactly the items whose code is in codes; all others unchecked.
    // Returns the codes that matched no item (the caller may refuse them).
    QStringList setCheckedCodes(const QStringList &codes);
    // Checks (true) or unchecks (false) every item.
    void checkAll(bool checked = true);

signals:
    void checkedChanged();
};

} // namespace rbi::ui
