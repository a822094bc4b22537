/*
 * Keeps each item's code in its own data role beside the visible caption and reports every change
 * of the checks through one checkedChanged signal. The bulk operations (filling, checking a set of
 * codes, checking all) block the item signals while they work and emit checkedChanged once at the
 * end, so listeners run once per operation rather than once per item.
 */
#include "common/ui/checklistbox.h"

#include "data/dataset.h"

#include <QSet>

namespace rbi::ui {

namespace {
constexpr int CodeRole = Qt::UserRole + 1;
}

CheckListBox::CheckListBox(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *) { emit checkedChanged(); });
}

void CheckListBox::addEntry(const QString &code, const QString &caption)
{
    auto *item = new QListWidgetItem(caption.isEmpty() ? code : caption);
    item->setData(CodeRole, code);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    addItem(item);
}

void CheckListBox::fillFrom(data::DataSet &dataSet, const QString &codeField, const QString &captionField)
{
    QSignalBlocker blocker(this);
    clear();
    if (dataSet.isActive() && !dataSet.isEmpty()) {
        const int codeColumn = dataSet.columnIndex(codeField);
        // With no caption field the caption column is the code column, so each item shows its
        // code.
        const int captionColumn = captionField.isEmpty() ? codeColumn : dataSet.columnIndex(captionField);
        // fieldByName is called only for the error it raises; a missing column stops the fill with
        // the list already cleared and no checkedChanged emitted.
        if (codeColumn < 0)
            (void)dataSet.fieldByName(codeField); // raises the missing column's error
        if (captionColumn < 0)
            (void)dataSet.fieldByName(captionField);
        // Codes and captions are trimmed; a caption that trims to empty shows the code instead, as
        // addEntry does.
        const int rows = dataSet.recordCount();
        for (int row = 0; row < rows; ++row)
            addEntry(dataSet.valueAt(row, codeColumn).toString().trimmed(),
                     dataSet.valueAt(row, captionColumn).toString().trimmed());
    }
    blocker.unblock();
    emit checkedChanged();
}

QString CheckListBox::code(int row) const
{
    const auto *it = item(row);
    return it ? it->data(CodeRole).toString() : QString();
}

QStringList CheckListBox::codes() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << code(i);
    return out;
}

bool CheckListBox::isChecked(int row) const
{
    const auto *it = item(row);
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int row, bool checked)
{
    if (auto *it = item(row))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckListBox::checkedCodes() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            out << code(i);
    return out;
}

QStringList CheckListBox::setCheckedCodes(const QStringList &wanted)
{
    QSet<QString> remaining;
    for (const auto &c : wanted)
        if (!c.trimmed().isEmpty())
            remaining.insert(c.trimmed());
    QStringList unknown;
    // Unknown codes are trimmed and listed once each in the order given, and blank entries are
    // ignored. For example {"A", " B ", "A", "Z"} against items A and B checks both and returns
    // {"Z"}.
    for (const auto &c : wanted)
        if (!c.trimmed().isEmpty() && !codes().contains(c.trimmed()) && !unknown.contains(c.trimmed()))
            unknown << c.trimmed();
    {
        const QSignalBlocker blocker(this);
        for (int i = 0; i < count(); ++i)
            setChecked(i, remaining.contains(code(i)));
    }
    emit checkedChanged();
    return unknown;
}

void CheckListBox::checkAll(bool checked)
{
    {
        const QSignalBlocker blocker(this);
        for (int i = 0; i < count(); ++i)
            setChecked(i, checked);
    }
    emit checkedChanged();
}

} // namespace rbi::ui
