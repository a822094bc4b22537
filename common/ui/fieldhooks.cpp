#include "common/ui/fieldhooks.h"

#include "data/messages.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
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
        : QObject(field), m_field(field), m_handler(std::move(handler))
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
        const bool ok = guarded(m_handler);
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
        if (watched == m_field && event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                run();
        }
        return false;
    }

private:
    QPointer<QWidget> m_field;
    std::function<void()> m_handler;
    bool m_running = false;
};

ExitHook *hookOf(const QWidget *field)
{
    return field ? field->findChild<ExitHook *>(QLatin1String(HookName), Qt::FindDirectChildrenOnly)
                 : nullptr;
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
    return hook ? hook->run() : true;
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
