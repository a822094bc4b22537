#include "app/parametrosventana.h"

#include "app/automation.h"
#include "app/menuprincipal.h"
#include "common/report/reportwindow.h"
#include "common/session.h"
#include "common/ui/checklistbox.h"
#include "common/ui/childwindow.h"
#include "common/ui/datagrid.h"
#include "common/ui/radiogroup.h"
#include "data/error.h"
#include "data/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <memory>

namespace rbi {

namespace {

// The value of one input as --set takes it; a null string when the input
// has none worth keeping.
QString valorDe(QWidget *widget)
{
    if (qobject_cast<ui::DataGrid *>(widget))
        return {};
    if (auto *rg = qobject_cast<ui::RadioGroup *>(widget))
        return rg->itemIndex() >= 0 ? QString::number(rg->itemIndex()) : QString();
    if (auto *lista = qobject_cast<ui::CheckListBox *>(widget))
        return lista->checkedCodes().join(QLatin1Char(','));
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentIndex() >= 0 || combo->isEditable() ? combo->currentText() : QString();
    if (auto *fecha = qobject_cast<QDateEdit *>(widget))
        return fecha->date().toString(QStringLiteral("dd/MM/yyyy"));
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        return memo->isReadOnly() ? QString() : memo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (auto *memo = qobject_cast<QTextEdit *>(widget))
        return memo->isReadOnly() ? QString() : memo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->isReadOnly() ? QString() : edit->text();
    if (auto *check = qobject_cast<QCheckBox *>(widget))
        return check->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        return QString::number(spin->value());
    return {};
}

QList<QWidget *> entradas(QWidget *window)
{
    if (auto *hija = qobject_cast<ui::ChildWindow *>(window))
        return hija->inputFields();
    return {};
}

void guardar(QWidget *window)
{
    if (!memoria::activa() || !window)
        return;
    QString error;
    if (!memoria::guardarValores(session().UsuarioActual, window->objectName(), valoresDeVentana(window), &error)) {
        if (auto *principal = TFMenuPrincipal::instance())
            principal->aviso(QStringLiteral("No se guardaron los valores de la ventana: ") + error);
    }
}

// Remembers the window's values when it closes.
class AlCerrar : public QObject {
public:
    explicit AlCerrar(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == parent())
            guardar(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

memoria::Valores valoresDeVentana(QWidget *window)
{
    memoria::Valores valores;
    for (QWidget *widget : entradas(window)) {
        if (widget->objectName().isEmpty() || !widget->isEnabled())
            continue;
        const QString valor = valorDe(widget);
        if (!valor.isNull())
            valores.append({widget->objectName(), valor});
    }
    return valores;
}

int reponerValores(QWidget *window, const memoria::Valores &valores)
{
    const QList<QWidget *> campos = entradas(window);
    int repuestos = 0;
    QuietMessages sinMensajes;
    for (const auto &par : valores) {
        QWidget *widget = nullptr;
        for (QWidget *campo : campos)
            if (campo->objectName() == par.first)
                widget = campo;
        if (!widget || valorDe(widget) == par.second)
            continue;
        try {
            if (asignarValor(widget, par.second))
                ++repuestos;
        } catch (const ErrorUso &) {
            // A value the window no longer offers: the default stays.
        } catch (const Error &) { }
    }
    return repuestos;
}

void recordarParametros(QWidget *window)
{
    if (!memoria::activa() || !qobject_cast<ui::ChildWindow *>(window))
        return;
    const memoria::ValoresVentana guardados = memoria::valoresVentana(session().UsuarioActual, window->objectName());
    const memoria::Valores iniciales = valoresDeVentana(window);
    auto *reporte = qobject_cast<report::ReportWindow *>(window);
    if (guardados.cuando.isValid() && reponerValores(window, guardados.valores) > 0) {
        if (auto *principal = TFMenuPrincipal::instance())
            principal->aviso(QStringLiteral("Valores de la última vez (%1); «Limpiar» vuelve a los iniciales.")
                                 .arg(guardados.cuando.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
        // The first "Limpiar" after that returns every parameter to the
        // window's defaults (those of a first opening); later ones do what
        // the window's "Limpiar" does.
        if (reporte && reporte->btnLimpiar) {
            auto una = std::make_shared<QMetaObject::Connection>();
            *una = QObject::connect(reporte->btnLimpiar, &QPushButton::clicked, window, [window, iniciales, una] {
                QObject::disconnect(*una);
                reponerValores(window, iniciales);
            });
        }
    }
    new AlCerrar(window);
    if (reporte) {
        QPointer<QWidget> ventana = window;
        QObject::connect(reporte->btnImprimir, &QPushButton::clicked, window, [ventana] { guardar(ventana); });
    }
}

} // namespace rbi
