#pragma once
// NumberDelegate: a grid column whose cells are typed as numbers. The cell is
// edited as plain text; when the edit is committed the text is read by the
// column's rule, and a text the rule refuses is not stored: the user gets
// the rule's Spanish message and the cell keeps its value. Nothing typed is
// ever silently changed into another number.
//
// The rules are plain functions, also used to check values that reach the
// data set by other ways:
//  - montoTecleado: an amount, zero or more, with a decimal point and, if
//    wanted, commas between groups of three digits ("1,234.56");
//  - diasHabilesTecleados: the business days of a month, a whole number from
//    0 to the days the month can have (February 29).
// Both throw rbi::Error with the message for the user.

#include "common/ui/formatdelegate.h"

#include <functional>

namespace rbi::ui {

double montoTecleado(const QString &texto);
int diasHabilesTecleados(const QString &texto, int mes);

class NumberDelegate : public FormatDelegate {
    Q_OBJECT
public:
    // rule turns the typed text into the value to store, or throws
    // rbi::Error; index is the cell being edited.
    using Rule = std::function<QVariant(const QString &texto, const QModelIndex &index)>;
    NumberDelegate(const QString &displayFormat, Rule rule, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // What setModelData does with a text typed into the cell: true when the
    // value was stored, false when the rule refused it (after the message).
    bool commitText(const QString &texto, QAbstractItemModel *model, const QModelIndex &index) const;

private:
    Rule m_rule;
};

} // namespace rbi::ui
