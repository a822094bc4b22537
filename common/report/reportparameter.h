#pragma once
// A parameter of a report window: an object that owns its widgets and knows
//  - the widgets it shows, in the order the keyboard reaches them;
//  - what "Limpiar" does to it (reset());
//  - the check it makes before any SQL is sent (check(): raises rbi::Refusal
//    after taking the focus back, or rbi::Abort when the window's rule is
//    "focus only");
//  - what it does when the window becomes active (activate()) and when the
//    session's company changes (sessionChanged());
//  - what it adds to the description of its widgets (describeInput()).
//
// A report window lists its parameters in screen order (ReportWindow::
// layoutParameters); that order is also the tab order.

#include <QList>
#include <QString>

class QJsonObject;
class QWidget;

namespace rbi::report {

class ReportParameter {
public:
    virtual ~ReportParameter() = default;

    // The widgets of the parameter in keyboard order (the first one takes the
    // label's buddy). A description box that takes no focus may follow.
    virtual QList<QWidget *> widgets() const = 0;
    virtual void reset() { }
    virtual void check() const { }
    virtual void activate() { }
    // The session's company or location changed (reload session lists).
    virtual void sessionChanged() { }
    // What the parameter restricts, for the heading of the output
    // ("Compañía: 01 Comercial del Caribe"); "" when it restricts nothing.
    // label is the parameter's label on screen.
    virtual QString describe(const QString &label) const
    {
        (void)label;
        return {};
    }
    // What the parameter adds to the description of its widget number
    // widgetIndex (in widgets() order), over what the widget's input adapter
    // says (--describe and the tooltips): the precise kind ("código",
    // "rango de fechas"), whether a value is required, what refuses one.
    virtual void describeInput(int widgetIndex, QJsonObject &description) const
    {
        (void)widgetIndex;
        (void)description;
    }
};

} // namespace rbi::report
