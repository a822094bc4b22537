#include "common/report/codefield.h"

#include "common/ui/fieldhooks.h"
#include "common/validadores.h"
#include "data/error.h"
#include "data/messages.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPalette>

namespace rbi::report {

CodeField::CodeField(QWidget *window, const QString &column, const QString &descriptionName, Lookup lookup, Miss miss)
    : m_edit(new QLineEdit(window))
    , m_description(new QLineEdit(window))
{
    m_edit->setObjectName(QStringLiteral("edit") + column);
    ui::setSearchMarker(m_edit);

    m_description->setObjectName(descriptionName);
    m_description->setReadOnly(true);
    m_description->setFocusPolicy(Qt::NoFocus);
    m_description->setMinimumWidth(260);
    QPalette shaded = m_description->palette();
    shaded.setColor(QPalette::Base, shaded.color(QPalette::Window));
    m_description->setPalette(shaded);
    // A long name shows its beginning ("Muebles y Electrodomésticos ..."),
    // not the end where setText() leaves the cursor; the whole name is in
    // the tooltip.
    QLineEdit *shown = m_description;
    QObject::connect(m_description, &QLineEdit::textChanged, m_description, [shown](const QString &text) {
        if (shown->isReadOnly()) {
            shown->setCursorPosition(0);
            shown->setToolTip(text);
        }
    });

    QLineEdit *edit = m_edit;
    QLineEdit *description = m_description;
    ui::setOnExit(m_edit, [edit, description, lookup, miss] {
        description->clear();
        if (edit->text().trimmed().isEmpty() || !lookup)
            return;
        if (miss == Miss::TakeFocusBack) {
            description->setText(lookup(edit->text()));
            return;
        }
        // Only a code that was not found is cleared; a database that failed
        // during the lookup is reported as such by the field's handler.
        try {
            description->setText(lookup(edit->text()));
        } catch (const Refusal &e) {
            edit->clear();
            showMessage(e.message());
        }
    });
}

QList<QWidget *> CodeField::widgets() const
{
    return {m_edit, m_description};
}

QString CodeField::describe(const QString &label) const
{
    if (!isFilled())
        return {};
    const QString shown = m_description ? m_description->text().trimmed() : QString();
    return label + QStringLiteral(": ") + text().trimmed() + (shown.isEmpty() ? QString() : QLatin1Char(' ') + shown);
}

QString CodeField::text() const
{
    return m_edit ? m_edit->text() : QString();
}

bool CodeField::isFilled() const
{
    return !text().trimmed().isEmpty();
}

QString CodeField::column() const
{
    return m_edit ? m_edit->objectName().mid(4) : QString();
}

void CodeField::clear()
{
    if (m_edit)
        m_edit->clear();
    if (m_description)
        m_description->clear();
}

CodeField::Lookup companyCheck()
{
    return [](const QString &code) {
        const QString description = DescripcionCompania(code);
        if (description.isEmpty())
            throw Refusal(QStringLiteral("Compañía no encontrada."));
        return description;
    };
}

void CodeField::describeInput(int widgetIndex, QJsonObject &d) const
{
    if (widgetIndex > 0) {
        // The box beside the code that the window lets the user type into
        // (current inventory's article): the code's description, or a text
        // the report searches for in it.
        d[QStringLiteral("tipo")] = QStringLiteral("texto");
        d[QStringLiteral("uso")] = QStringLiteral("descripción de %1, o un texto a buscar en ella").arg(column());
        return;
    }
    d[QStringLiteral("tipo")] = QStringLiteral("código");
    d[QStringLiteral("busqueda")] = QJsonObject{
        {QStringLiteral("columna"), column()},
        {QStringLiteral("descripcion"), description() ? description()->objectName() : QString()}};
    d[QStringLiteral("rechaza")] = QStringLiteral("un código que no existe (se dice al salir del campo)");
}

} // namespace rbi::report
