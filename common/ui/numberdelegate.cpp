/*
 * Parses and checks the numbers typed into grid cells, and keeps an editor from closing on a
 * refused text. montoTecleado checks a typed amount's form, strips the thousands commas and hands
 * the number to montoValido, which checks range and decimals and returns the value rounded to
 * cents. diasHabilesTecleados checks a day count against the month. NumberDelegate edits each cell
 * in a frameless QLineEdit and records which cell each open editor belongs to. It runs the
 * column's rule on commit and, through its event filter, whenever the user tries to leave the
 * editor.
 */
#include "common/ui/numberdelegate.h"

#include "data/error.h"
#include "data/messages.h"

#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace rbi::ui {

namespace {

// The largest amount a budget cell takes: twelve integer digits.
constexpr double kMontoMaximo = 1e12;

// Example: 1234.5 becomes "1234.500000" and then "1234.5"; 3.0 ends as "3" because the point is
// chopped too. At most six decimals survive.
QString sinDecimalesSobrantes(double valor)
{
    // The value as the user would type it again: no grouping, no exponent.
    QString texto = QString::number(valor, 'f', 6);
    while (texto.contains(QLatin1Char('.')) && (texto.endsWith(QLatin1Char('0')) || texto.endsWith(QLatin1Char('.'))))
        texto.chop(1);
    return texto;
}

// Example: "Monto" gives "Monto: ", so messages read "Monto: el monto …"; an empty column name
// adds nothing.
QString prefijo(const QString &columna)
{
    return columna.isEmpty() ? QString() : columna + QStringLiteral(": ");
}

} // namespace

double montoValido(double monto, const QString &columna)
{
    const QString p = prefijo(columna);
    // NaN is checked first because every comparison with NaN is false, so it would pass both range
    // tests below.
    if (!std::isfinite(monto))
        throw Refusal(p + QStringLiteral("el monto no es un número válido."));
    if (monto < 0)
        throw Refusal(p + QStringLiteral("el monto no puede ser negativo: %1").arg(sinDecimalesSobrantes(monto)));
    if (monto >= kMontoMaximo)
        throw Refusal(p + QStringLiteral("el monto %1 es demasiado grande.").arg(sinDecimalesSobrantes(monto)));
    // Two decimals: the stored amounts are decimals with two places.
    const double centavos = monto * 100.0;
    // The tolerance grows with the amount to absorb binary rounding. Example: 12.34 * 100 is
    // 1233.9999999999998, which passes and rounds back to 12.34. 12.345 * 100 is 1234.5, half a
    // cent off, and is refused.
    if (std::abs(centavos - std::round(centavos)) > 1e-6 * std::max(1.0, centavos))
        throw Refusal(p + QStringLiteral("el monto %1 tiene más de dos decimales.").arg(sinDecimalesSobrantes(monto)));
    return std::round(centavos) / 100.0;
}

double montoTecleado(const QString &texto, const QString &columna)
{
    const QString p = prefijo(columna);
    const QString t = texto.trimmed();
    // An empty cell is no amount: 0, as the column cannot be left empty.
    if (t.isEmpty())
        return 0.0;
    // The sign is tested before the form, so "-5" gets the negative-amount message rather than the
    // form message.
    if (t.startsWith(QLatin1Char('-')))
        throw Refusal(p + QStringLiteral("el monto no puede ser negativo: %1").arg(t));
    // Digits with a decimal point; commas only between groups of three.
    static const QRegularExpression forma(QStringLiteral("^(?:\\d{1,3}(?:,\\d{3})+|\\d+)?(?:\\.\\d*)?$"));
    // Both parts of the pattern are optional, so a lone "." would match and is excluded here.
    // "12." and ".5" are accepted; "1,23" and "1234,567" are not.
    if (!forma.match(t).hasMatch() || t == QLatin1String("."))
        throw Refusal(p
                      + QStringLiteral("\"%1\" no es un monto válido: escriba solo números, con punto para los "
                                       "decimales y, si desea, coma para los miles (por ejemplo 1,234.56).")
                            .arg(t));
    QString limpio = t;
    limpio.remove(QLatin1Char(','));
    // Zeros after the second decimal are allowed: "1.230" passes, while "1.231" and "1.2301" are
    // refused.
    static const QRegularExpression masDeDosDecimales(QStringLiteral("\\.\\d\\d\\d*[1-9]"));
    if (masDeDosDecimales.match(limpio).hasMatch())
        throw Refusal(p + QStringLiteral("el monto %1 tiene más de dos decimales.").arg(t));
    bool ok = false;
    const double valor = limpio.toDouble(&ok);
    // The pattern allows any number of digits, so an amount with thirteen or more integer digits
    // is refused here as too big.
    if (!ok || !std::isfinite(valor) || valor >= kMontoMaximo)
        throw Refusal(p + QStringLiteral("el monto %1 es demasiado grande.").arg(t));
    return montoValido(valor, columna);
}

int diasHabilesTecleados(const QString &texto, int mes)
{
    const QString t = texto.trimmed();
    // February can have 29 days; the table keeps one value per month.
    const int maximo = mes >= 1 && mes <= 12 ? QDate(2000, mes, 1).daysInMonth() : 31;
    static const QRegularExpression entero(QStringLiteral("^\\d{1,3}$"));
    const QString regla = QStringLiteral("Los días hábiles deben ser un número entero entre 0 y %1.").arg(maximo);
    if (t.isEmpty())
        throw Refusal(QStringLiteral("Debe digitar los días hábiles del mes. ") + regla);
    // Only one to three digits pass, so "-1", "1.5" and "1000" get the invalid-number message.
    // "045" reads as 45 and is then checked against the month.
    if (!entero.match(t).hasMatch())
        throw Refusal(QStringLiteral("\"%1\" no es un número de días válido. ").arg(t) + regla);
    const int dias = t.toInt();
    if (dias > maximo)
        throw Refusal(QStringLiteral("El mes no tiene %1 días. ").arg(dias) + regla);
    return dias;
}

NumberDelegate::NumberDelegate(const QString &displayFormat, Rule rule, QObject *parent)
    : FormatDelegate(displayFormat, false, parent)
    , m_rule(std::move(rule))
{ }

QWidget *NumberDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // editorAccepts receives only the editor, so this map lets it pass the rule the right cell;
    // the entry is removed when the editor is destroyed.
    m_cells.insert(editor, QPersistentModelIndex(index));
    connect(editor, &QObject::destroyed, this, [this](QObject *o) { m_cells.remove(o); });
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
    // A number is shown as plain digits, e.g. 1234.5 as "1234.5", so committing the unchanged text
    // gives the same number. A null value gives an empty editor.
    edit->setText(valor.isNull() ? QString() : numero ? sinDecimalesSobrantes(d) : valor.toString());
}

void NumberDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        commitText(edit->text(), model, index);
}

QVariant NumberDelegate::valueOf(const QString &texto, const QModelIndex &index) const
{
    return m_rule(texto, index);
}

bool NumberDelegate::commitText(const QString &texto, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant valor;
    try {
        // On a refusal the model is not touched and the cell keeps its old value.
        valor = m_rule(texto, index);
    } catch (const Refusal &e) {
        showMessage(e.message(), MessageKind::Warning);
        return false;
    }
    // Storing may post the row being left, which can fail: shown, not thrown
    // through the view.
    bool guardado = false;
    guarded([&] { guardado = model->setData(index, valor, Qt::EditRole); });
    return guardado;
}

bool NumberDelegate::editorAccepts(QWidget *editor) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return true;
    const QString texto = edit->text();
    try {
        // For an editor this delegate did not create, m_cells.value gives an invalid index.
        m_rule(texto, m_cells.value(editor));
        return true;
    } catch (const Refusal &e) {
        // The same editor with the same text is reported once. Example: pressing Enter and then
        // clicking elsewhere with "abc" in the editor shows one message; editing the text lets the
        // next refusal show again.
        if (m_refusedEditor != editor || m_refusedText != texto) {
            m_refusedEditor = editor;
            m_refusedText = texto;
            // The message box takes the focus while it is shown; m_telling lets eventFilter
            // swallow that focus-out.
            m_telling = true;
            showMessage(e.message(), MessageKind::Warning);
            m_telling = false;
        }
        // Focus is given back only to a visible editor; the text is selected either way, so typing
        // replaces it.
        if (edit->isVisible())
            edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return false;
    }
}

bool NumberDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && m_cells.contains(editor)) {
        // The message box of a refusal takes the focus: that is no exit.
        if (m_telling && event->type() == QEvent::FocusOut)
            return true;
        bool leaving = false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            leaving = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A popup such as a context menu, or a switch to another window, does not count as
            // leaving the cell.
            leaving = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        }
        // Returning true consumes the key or focus-out, so FormatDelegate::eventFilter never sees
        // it and the editor stays open.
        if (leaving && !editorAccepts(editor))
            return true;
    }
    return FormatDelegate::eventFilter(object, event);
}

} // namespace rbi::ui
