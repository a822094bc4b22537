#pragma once
// FormatDelegate: shows a grid column's values under a display format
// ("#,0.00") right-aligned, and optionally on the button-face colour that
// marks a column the user cannot type in. Editing still works on the raw
// value.

#include <QStyledItemDelegate>

namespace rbi::ui {

class FormatDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FormatDelegate(const QString &displayFormat, bool readOnlyColour, QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString m_format;
    bool m_readOnlyColour;
};

} // namespace rbi::ui
