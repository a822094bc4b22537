#pragma once
// NumberDelegate: a grid column whose cells are typed as numbers. The cell is
// edited as plain text; when the edit is committed the text is read by the
// column's rule, and a text the rule refuses is not stored: the user gets
// the rule's Spanish message, the cell keeps its value, and the editor stays
// open on that cell with the typed text selected (Enter, Tab, a click
// elsewhere or a move of the grid do not leave it). Nothing typed is ever
// silently changed into another number.
//
// The rules are plain functions, also used to check values that reach the
// data set by other ways (the automation mode, a value stored before a save):
//  - montoTecleado: an amount typed in the column `columna`: zero or more,
//    at most two decimals, with a decimal point and, if wanted, commas
//    between groups of three digits ("1,234.56"); an empty text is 0;
//  - montoValido: the same rule for a number already in a row (finite, not
//    negative, at most two decimals, below the largest amount);
//  - diasHabilesTecleados: the business days of a month, a whole number from
//    0 to the days the month can have (February 29).
// All throw rbi::Refusal with the message for the user, naming the column.

#include "common/ui/formatdelegate.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>

class QLineEdit;

namespace rbi::ui {

double montoTecleado(const QString &texto, const QString &columna = {});
double montoValido(double monto, const QString &columna = {});
int diasHabilesTecleados(const QString &texto, int mes);

class NumberDelegate : public FormatDelegate {
    Q_OBJECT
public:
    // rule turns the typed text into the value to store, or throws
    // rbi::Refusal; index is the cell being edited.
    using Rule = std::function<QVariant(const QString &texto, const QModelIndex &index)>;
    NumberDelegate(const QString &displayFormat, Rule rule, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The value the column's rule makes of a text typed into the cell at
    // index; raises rbi::Refusal with the rule's message when it refuses it.
    QVariant valueOf(const QString &texto, const QModelIndex &index) const;

    // What setModelData does with a text typed into the cell: true when the
    // value was stored, false when the rule refused it (after the message).
    bool commitText(const QString &texto, QAbstractItemModel *model, const QModelIndex &index) const;

    // Whether the text in an open editor of this delegate is one the rule
    // takes. When not, the user is told (once for the same text), the editor
    // keeps the focus and its text is selected.
    bool editorAccepts(QWidget *editor) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    Rule m_rule;
    mutable QHash<const QObject *, QPersistentModelIndex> m_cells; // open editor -> its cell
    // The last refusal told to the user, so that one refusal is one message.
    mutable QPointer<QWidget> m_refusedEditor;
    mutable QString m_refusedText;
    mutable bool m_telling = false;
};

} // namespace rbi::ui
