#pragma once
// Lays out the parameters of a report window top to bottom: one row per
// field with its label on the left, the field, and the description box of a
// code field on its right; below them the option groups side by side and the
// buttons at the bottom right.

#include <QList>
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace rbi::report {

class CodeField;

class ParameterForm {
public:
    // Installs the form's layout on window.
    explicit ParameterForm(QWidget *window);

    QLabel *addRow(const QString &label, QWidget *field, QWidget *description = nullptr);
    QLabel *addRow(const QString &label, const CodeField &field);
    // Widgets side by side across the whole width (e.g. radio groups).
    void addStrip(const QList<QWidget *> &widgets);
    // The buttons, right-aligned on the last row.
    void addButtons(const QList<QWidget *> &buttons);

    QGridLayout *layout() const { return m_grid; }

private:
    QWidget *m_window;
    QGridLayout *m_grid;
    int m_row = 0;
};

} // namespace rbi::report
