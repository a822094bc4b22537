/*
 * Places a report window's parameters on a three-column grid, one row per call: label in column 0,
 * field in column 1, description box in column 2. m_row is the next free row, so calls must come
 * in screen order.
 */
#include "common/report/parameterform.h"

#include "common/report/codefield.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace rbi::report {

ParameterForm::ParameterForm(QWidget *window)
    : m_window(window)
    , m_grid(new QGridLayout(window))
{
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    // Column 2 takes all spare width, so descriptions and spanning fields grow while labels and
    // codes keep their size.
    m_grid->setColumnStretch(2, 1);
}

QLabel *ParameterForm::addRow(const QString &label, QWidget *field, QWidget *description)
{
    auto *caption = new QLabel(label, m_window);
    caption->setBuddy(field);
    m_grid->addWidget(caption, m_row, 0, Qt::AlignLeft | Qt::AlignTop);
    if (description) {
        m_grid->addWidget(field, m_row, 1);
        m_grid->addWidget(description, m_row, 2);
    } else {
        // Without a description box the field spans columns 1 and 2.
        m_grid->addWidget(field, m_row, 1, 1, 2);
    }
    ++m_row;
    return caption;
}

QLabel *ParameterForm::addRow(const QString &label, const CodeField &field)
{
    field.edit()->setMaximumWidth(110);
    return addRow(label, field.edit(), field.description());
}

void ParameterForm::addStrip(const QList<QWidget *> &widgets)
{
    auto *strip = new QHBoxLayout;
    for (QWidget *widget : widgets)
        strip->addWidget(widget);
    strip->addStretch(1);
    m_grid->addLayout(strip, m_row++, 0, 1, 3);
}

void ParameterForm::addButtons(const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    m_grid->addLayout(row, m_row++, 0, 1, 3);
    // m_row already points past the buttons, so an empty row below them stretches and keeps the
    // form packed at the top.
    m_grid->setRowStretch(m_row, 1);
}

} // namespace rbi::report
