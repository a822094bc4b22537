#include "common/ui/fieldhooks.h"

#include "common/ui/childwindow.h"

#include "data/messages.h"

#include "data/error.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>

namespace rbi::ui {

namespace {

const char *const TagProperty = "tag";
const char *const HookName = "rbi_onExitHook";

// Holds a field's exit handler and runs it when the field loses the focus to
// another control. Focus lost to another window (a message box, a popup, the
// application losing activation) is not an exit, as in the original toolkit.
class ExitHook : public QObject {
public:
    ExitHook(QWidget *field, std::function<void()> handler)
        : QObject(field)
        , m_field(field)
        , m_class(field->metaObject())
        , m_handler(std::move(handler))
    {
        setObjectName(QLatin1String(HookName));
        field->installEventFilter(this);
    }

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

    bool run()
    {
        if (!m_handler || m_running)
            return true;
        m_running = true;
        const bool ok = guarded([this] {
            checkTypedText(m_field);
            m_handler();
        });
        m_running = false;
        if (!ok && m_field) {
            // A field that refuses its value takes the focus back.
            QPointer<QWidget> field = m_field;
            QTimer::singleShot(0, field, [field] {
                if (field && field->isVisible())
                    field->setFocus(Qt::OtherFocusReason);
            });
        }
        return ok;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field)
            return false;
        switch (event->type()) {
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || tornDown())
                break;
            if (m_leftAlready) {
                m_leftAlready = false;
                break;
            }
            run();
            break;
        }
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
                || reason == Qt::ShortcutFocusReason)
                m_leftAlready = false;
            break;
        }
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            m_leftAlready = false;
            break;
        default:
            break;
        }
        return false;
    }

public:
    // runOnExit(): the field counts as left. The focus leaving it later,
    // before a person comes back to it or types, is no second exit: the
    // check already ran (and said what it had to say) for this value.
    void markLeft() { m_leftAlready = true; }

private:
    // Focus lost because the field's window is closing (hidden, with the
    // field in it), because the window or the field is being destroyed (the
    // focus then goes nowhere) is no exit: the handler would check a value
    // nobody can correct any more, and it would reach into a window whose
    // members may be gone already. While a widget is destroyed its dynamic
    // class has fallen back to QWidget: it no longer inherits the class it
    // was created as.
    bool tornDown() const
    {
        if (!m_field || !m_field->metaObject()->inherits(m_class) || !QApplication::focusWidget())
            return true;
        // The window the field belongs to: its child window, or its dialog.
        // (A field on a hidden tab page of a shown window still exits.)
        const QWidget *window = m_field;
        while (window->parentWidget() && !window->isWindow() && !qobject_cast<const ChildWindow *>(window))
            window = window->parentWidget();
        return !window->isVisible();
    }

    QPointer<QWidget> m_field;
    const QMetaObject *m_class;
    std::function<void()> m_handler;
    bool m_running = false;
    bool m_leftAlready = false;
};

ExitHook *hookOf(const QWidget *field)
{
    return field ? field->findChild<ExitHook *>(QLatin1String(HookName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void setOnExit(QWidget *field, std::function<void()> handler)
{
    if (!field)
        return;
    if (auto *hook = hookOf(field))
        hook->setHandler(std::move(handler));
    else
        new ExitHook(field, std::move(handler));
}

bool hasOnExit(const QWidget *field)
{
    return hookOf(field) != nullptr;
}

bool runOnExit(QWidget *field)
{
    auto *hook = hookOf(field);
    if (!hook)
        return true;
    hook->markLeft();
    return hook->run();
}

QString fieldLabel(const QWidget *field)
{
    if (!field)
        return {};
    if (const QWidget *window = field->window()) {
        const auto labels = window->findChildren<QLabel *>();
        for (const QLabel *label : labels) {
            if (label->buddy() != field)
                continue;
            QString text = label->text().remove(QLatin1Char('&')).trimmed();
            if (text.endsWith(QLatin1Char(':')))
                text.chop(1);
            if (!text.isEmpty())
                return text;
        }
    }
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    return field->objectName();
}

QString typedText(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->toPlainText();
    if (const auto *memo = qobject_cast<const QTextEdit *>(field))
        return memo->toPlainText();
    if (const auto *combo = qobject_cast<const QComboBox *>(field); combo && combo->isEditable())
        return combo->currentText();
    return {};
}

// Besides C0 and DEL, the C1 controls and the line and paragraph
// separators are refused: each is a line break to some reader.
void checkTypedText(const QWidget *field)
{
    const bool memo = qobject_cast<const QPlainTextEdit *>(field) || qobject_cast<const QTextEdit *>(field);
    const QString text = typedText(field);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
        if (!control)
            continue;
        if (memo && (u == u'\n' || u == u'\r' || u == u'\t'))
            continue;
        throw Refusal(QStringLiteral("El campo \"%1\" contiene caracteres de control (saltos de línea u otros "
                                     "caracteres invisibles), que no se admiten: escriba el valor de nuevo.")
                          .arg(fieldLabel(field)));
    }
}

int tag(const QWidget *widget)
{
    return widget ? widget->property(TagProperty).toInt() : 0;
}

void setTag(QWidget *widget, int value)
{
    if (widget)
        widget->setProperty(TagProperty, value);
}

void setSearchMarker(QWidget *field)
{
    setTag(field, SearchMarkerTag);
}

bool hasSearchMarker(const QWidget *field)
{
    return tag(field) == SearchMarkerTag;
}

void setDataField(QWidget *edit, const QString &field)
{
    if (edit)
        edit->setProperty("dataField", field);
}

QString dataField(const QWidget *edit)
{
    return edit ? edit->property("dataField").toString() : QString();
}

} // namespace rbi::ui

namespace rbi::ui {

void setOwnsEnter(QWidget *control)
{
    control->setProperty("enterPropio", true);
}

bool ownsEnter(const QWidget *control)
{
    return control->property("enterPropio").toBool();
}

} // namespace rbi::ui
