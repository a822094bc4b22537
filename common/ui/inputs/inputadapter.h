#pragma once
// InputAdapter: what the program knows of one kind of input widget (a line
// edit, a memo, a radio group, a data grid ...) apart from the windows that
// show it:
//
//  - its kind, as --describe names it ("texto", "memo", "grupo de opciones");
//  - how a value written as text is given to it, as a user would give it
//    (the automation mode's --set, the memory of the last values);
//  - its description as JSON (--describe and the inputs' tooltips);
//  - its value read back as text, in the form setText() takes.
//
// The automation mode, the window description, the remembered values and
// the tests that walk every input of every window find a widget's adapter
// with inputAdapterFor() and ask it; none of them switches over widget
// classes. A new kind of input is one adapter class and one line in
// inputadapters.cpp.

#include <QList>
#include <QString>
#include <QStringList>

class QJsonObject;
class QWidget;

namespace rbi::ui {

class InputAdapter {
public:
    // How a person gives the widget a value: typing it, typing lines, or
    // choosing among what it offers.
    enum class Entry { Typed, Lines, Choice };

    // What giving a value came to.
    struct Outcome {
        enum Kind {
            Given, // the widget holds the value; leaving it runs its exit handler
            Editing, // the value waits in an edit of the widget's own (a grid's row), which is not left
            Unfit, // the widget has no such value: a fault of the caller (no item, no date)
            Refused, // the widget refused it as it refuses typing, and said so
        };
        Kind kind = Given;
        QString unfit; // Unfit: the part of the value the widget does not have

        static Outcome given() { return {}; }
        static Outcome editing() { return {Editing, {}}; }
        static Outcome unfitValue(const QString &value) { return {Unfit, value}; }
        static Outcome refused() { return {Refused, {}}; }
    };

    virtual ~InputAdapter() = default;

    // Whether this adapter is the one for widget.
    virtual bool handles(const QWidget *widget) const = 0;
    // The kind's name, in the user's words.
    virtual QString kind() const = 0;
    virtual Entry entry(const QWidget *widget) const = 0;

    // Whether the description of a window lists the widget (and --set may
    // try it); a read-only text field is not listed.
    virtual bool listed(const QWidget *widget) const;
    // Whether a person gives the widget values as the window stands: not
    // read-only, reached by the keyboard (the caller checks it is enabled).
    virtual bool takesInput(const QWidget *widget) const;

    // Gives the widget value (its exit handler is the caller's).
    virtual Outcome setText(QWidget *widget, const QString &value) const = 0;
    // Adds "tipo" and what the widget itself tells: its value, choices,
    // format and what it refuses.
    virtual void describe(const QWidget *widget, QJsonObject &description) const = 0;
    // The widget's value as setText() takes it; a null string when it holds
    // none worth giving back (a grid, a read-only field, no item chosen).
    virtual QString text(const QWidget *widget) const = 0;
    // A few values the widget offers, as setText() takes them, spread over
    // what it offers (its first, middle and last item ...); empty for a
    // widget that is typed into or offers nothing fixed.
    virtual QStringList examples(const QWidget *widget) const;
};

// Every adapter, most specific first.
const QList<const InputAdapter *> &inputAdapters();

// The adapter of widget; nullptr for a widget that takes no value.
const InputAdapter *inputAdapterFor(const QWidget *widget);

} // namespace rbi::ui
