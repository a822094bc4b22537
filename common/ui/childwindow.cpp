#include "common/ui/childwindow.h"

#include "common/ui/inputs/inputadapter.h"
#include "data/messages.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace rbi::ui {

ChildWindow::ChildWindow(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, silver());
    // The style's greyed text is about as light as silver: a disabled field,
    // option or caption would vanish. Greyed, but legible.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(0x50, 0x50, 0x50));
    setPalette(pal);
}

ChildWindow::~ChildWindow() = default;

QColor ChildWindow::silver()
{
    return QColor(0xC0, 0xC0, 0xC0);
}

namespace {

bool takesValue(const QWidget *w)
{
    if (!w->isEnabled())
        return false;
    const InputAdapter *adapter = inputAdapterFor(w);
    return adapter && adapter->takesInput(w);
}

} // namespace

QList<QWidget *> ChildWindow::inputFields() const
{
    QList<QWidget *> fields;
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!takesValue(w))
            continue;
        const bool inner = std::any_of(fields.cbegin(), fields.cend(),
                                       [w](const QWidget *field) { return field->isAncestorOf(w); });
        if (!inner)
            fields << w;
    }
    return fields;
}

void ChildWindow::sessionChanged()
{
    guarded([this] { onSessionChanged(); });
}

void ChildWindow::activate()
{
    guarded([this] { onActivate(); });
}

void ChildWindow::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    if (!guarded([&] { mayClose = queryClose(); }) || !mayClose) {
        event->ignore();
        return;
    }
    guarded([this] { onClose(); });
    event->accept();
    // Closing the window itself (not its frame) must also take its MDI frame
    // away, or an empty frame would stay in the window area.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        QPointer<QMdiSubWindow> f = frame;
        QTimer::singleShot(0, frame, [f] {
            if (f && !f->widget())
                f->close();
        });
    }
}

} // namespace rbi::ui
