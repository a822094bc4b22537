#include "common/ui/numberdelegate.h"

#include "data/error.h"
#include "data/messages.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace rbi::ui {

namespace {

// The largest amount a budget cell takes: twelve integer digits.
constexpr double kMontoMaximo = 1e12;

QString sinDecimalesSobrantes(double valor)
{
    // The value as the user would type it again: no grouping, no exponent.
    QString texto = QString::number(valor, 'f', 6);
    while (texto.contains(QLatin1Char('.')) && (texto.endsWith(QLatin1Char('0')) || texto.endsWith(QLatin1Char('.'))))
        texto.chop(1);
    return texto;
}

} // namespace

double montoTecleado(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        throw Error(QStringLiteral("Debe digitar un monto (0 si no hay)."));
    if (t.startsWith(QLatin1Char('-')))
        throw Error(QStringLiteral("El monto no puede ser negativo: %1").arg(t));
    // Digits with a decimal point; commas only between groups of three.
    static const QRegularExpression forma(QStringLiteral(
        "^(?:\\d{1,3}(?:,\\d{3})+|\\d+)?(?:\\.\\d*)?$"));
    if (!forma.match(t).hasMatch() || t == QLatin1String("."))
        throw Error(QStringLiteral("\"%1\" no es un monto válido: escriba solo números, con punto para los "
                                   "decimales y, si desea, coma para los miles (por ejemplo 1,234.56).")
                        .arg(t));
    QString limpio = t;
    limpio.remove(QLatin1Char(','));
    bool ok = false;
    const double valor = limpio.toDouble(&ok);
    if (!ok || !std::isfinite(valor) || valor >= kMontoMaximo)
        throw Error(QStringLiteral("El monto %1 es demasiado grande.").arg(t));
    return valor;
}

int diasHabilesTecleados(const QString &texto, int mes)
{
    const QString t = texto.trimmed();
    // February can have 29 days; the table keeps one value per month.
    const int maximo = mes >= 1 && mes <= 12 ? QDate(2000, mes, 1).daysInMonth() : 31;
    static const QRegularExpression entero(QStringLiteral("^\\d{1,3}$"));
    const QString regla = QStringLiteral("Los días hábiles deben ser un número entero entre 0 y %1.").arg(maximo);
    if (t.isEmpty())
        throw Error(QStringLiteral("Debe digitar los días hábiles del mes. ") + regla);
    if (!entero.match(t).hasMatch())
        throw Error(QStringLiteral("\"%1\" no es un número de días válido. ").arg(t) + regla);
    const int dias = t.toInt();
    if (dias > maximo)
        throw Error(QStringLiteral("El mes no tiene %1 días. ").arg(dias) + regla);
    return dias;
}

NumberDelegate::NumberDelegate(const QString &displayFormat, Rule rule, QObject *parent)
    : FormatDelegate(displayFormat, false, parent)
    , m_rule(std::move(rule))
{
}

QWidget *NumberDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return editor;
}

void NumberDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    const QVariant valor = index.data(Qt::EditRole);
    bool numero = false;
    const double d = valor.toDouble(&numero);
    edit->setText(valor.isNull() ? QString() : numero ? sinDecimalesSobrantes(d) : valor.toString());
}

void NumberDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        commitText(edit->text(), model, index);
}

bool NumberDelegate::commitText(const QString &texto, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant valor;
    try {
        valor = m_rule(texto, index);
    } catch (const Error &e) {
        showMessage(e.message(), MessageKind::Warning);
        return false;
    }
    // Storing may post the row being left, which can fail: shown, not thrown
    // through the view.
    bool guardado = false;
    guarded([&] { guardado = model->setData(index, valor, Qt::EditRole); });
    return guardado;
}

} // namespace rbi::ui
