#pragma once
// ChildWindow: the base of every window that the main menu opens as an MDI
// child. It frees itself when closed, has the silver background of the
// program's windows and offers the hooks of the window's life:
//
//  - onActivate(): each time the window becomes the active child (the
//    planning windows bind the record navigator there);
//  - queryClose(): before the window closes (its close box, Ctrl+F4, the
//    program's exit); false keeps it open. The planning windows ask there
//    whether to save a pending edit. An error raised there keeps it open too;
//  - onClose(): when the window closes, before it is freed (they unbind it).
//
// Errors raised by either hook are shown in the standard error box.
// field<T>(name) finds a child widget by its component (object) name;
// inputFields() lists the fields that take a value.

#include <QWidget>

namespace rbi::ui {

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget *parent = nullptr);
    ~ChildWindow() override;

    // The child of this window with this object name and type, or nullptr.
    template<typename T = QWidget> T *field(const QString &name) const { return findChild<T *>(name); }

    // The fields the user gives values to, in screen order: the enabled
    // widgets whose input adapter (common/ui/inputs/) says they take input
    // now (line edits and memos that are not read-only, spin and date boxes,
    // combo boxes, check boxes, radio groups, check lists and editable data
    // grids; a widget inside one of these is part of it). A window that
    // declares its fields (the report windows) gives those.
    virtual QList<QWidget *> inputFields() const;

    // Called by the main window when this window becomes the active child.
    void activate();
    // Called by the main window after the session's company or location
    // changed: a window reloads what it took from the session.
    void sessionChanged();

    // The background colour of the program's child windows (silver).
    static QColor silver();

protected:
    virtual void onActivate() { }
    virtual bool queryClose() { return true; }
    virtual void onClose() { }
    virtual void onSessionChanged() { }
    void closeEvent(QCloseEvent *event) override;
};

} // namespace rbi::ui
