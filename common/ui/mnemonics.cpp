/*
 * Finds and triggers Alt+letter mnemonics within a scope widget. mnemonicLetter() reads the letter
 * after a single "&". mnemonicTargets() collects the reachable buttons, labels with a buddy and
 * group boxes that carry that letter. activateMnemonic() activates a target that is alone; when
 * several share the letter, it moves the focus to the one after the control that holds the focus.
 * Activating a label or group box focuses the buddy or the box's control. A check box or radio
 * button is focused and clicked, and any other button is clicked. altLetter() turns a key event
 * into the letter these functions take.
 */
#include "common/ui/mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace rbi::ui {

namespace {

// The text whose mnemonic a control answers to: a button's caption, a
// label's (only one that names a field) or a group box's title.
QString mnemonicText(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->buddy() ? label->text() : QString();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    return {};
}

bool reachable(const QWidget *widget, const QWidget *scope)
{
    // isVisibleTo(scope) judges visibility relative to the scope, so a control on a hidden page
    // does not count, even while the scope itself is not yet shown.
    return widget->isVisibleTo(scope) && widget->isEnabled();
}

// The control of a group box that takes the focus: its chosen radio
// button, else its first control that takes the focus.
QWidget *firstControl(QWidget *group)
{
    QWidget *first = nullptr;
    for (QWidget *child : group->findChildren<QWidget *>()) {
        // Children are visited in findChildren() order, and a chosen radio button wins over
        // controls found before it. A line edit followed by a chosen radio button therefore
        // focuses the radio button.
        if (!reachable(child, group) || !(child->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto *radio = qobject_cast<QRadioButton *>(child); radio && radio->isChecked())
            return radio;
        if (!first)
            first = child;
    }
    return first;
}

void activate(QWidget *target)
{
    if (auto *label = qobject_cast<QLabel *>(target)) {
        QWidget *buddy = label->buddy();
        // A label whose buddy is a group box sends the focus to a control inside the box.
        if (qobject_cast<QGroupBox *>(buddy))
            buddy = firstControl(buddy);
        if (buddy)
            buddy->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (auto *group = qobject_cast<QGroupBox *>(target)) {
        if (QWidget *first = firstControl(group))
            first->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    auto *button = qobject_cast<QAbstractButton *>(target);
    if (!button)
        return;
    // A check box toggles, and a radio button that is not chosen becomes chosen.
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
        button->setFocus(Qt::ShortcutFocusReason);
        // A chosen radio button stays chosen.
        if (!(qobject_cast<QRadioButton *>(button) && button->isChecked()))
            button->click();
        return;
    }
    button->click();
}

} // namespace

QChar mnemonicLetter(const QString &text)
{
    // The bound i + 1 < size ignores a trailing "&", and "&&" is skipped as a literal ampersand.
    // "Guardar && &salir" gives 's', while "Fin&" gives a null QChar. The letter is lowercased.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

QList<QWidget *> mnemonicTargets(QWidget *scope, QChar letter)
{
    QList<QWidget *> targets;
    if (!scope || letter.isNull())
        return targets;
    // Lowercased to match the lowercase letters that mnemonicLetter() returns.
    const QChar wanted = letter.toLower();
    for (QWidget *widget : scope->findChildren<QWidget *>()) {
        if (reachable(widget, scope) && mnemonicLetter(mnemonicText(widget)) == wanted)
            targets << widget;
    }
    return targets;
}

QList<QChar> mnemonicLetters(QWidget *scope)
{
    QList<QChar> letters;
    if (!scope)
        return letters;
    for (QWidget *widget : scope->findChildren<QWidget *>()) {
        const QChar letter = mnemonicLetter(mnemonicText(widget));
        // Each letter is listed once, in findChildren() order, and only for reachable controls.
        if (!letter.isNull() && reachable(widget, scope) && !letters.contains(letter))
            letters << letter;
    }
    return letters;
}

QChar altLetter(const QKeyEvent *event)
{
    // Only Alt alone counts, although the keypad flag is allowed: Alt+Shift+A and Ctrl+Alt+A give
    // a null QChar. The Qt key codes for A–Z and 0–9 equal the characters' codes, so QChar(key) is
    // the uppercase letter or the digit, and it is then lowercased.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return {};
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key).toLower();
    return {};
}

bool activateMnemonic(QWidget *scope, QChar letter)
{
    const QList<QWidget *> targets = mnemonicTargets(scope, letter);
    if (targets.isEmpty())
        return false;
    if (targets.size() == 1) {
        activate(targets.first());
        return true;
    }
    // Several controls share the letter: the focus moves to the next one.
    QWidget *focus = QApplication::focusWidget();
    // A label stands for its buddy. A target that holds the focus, or contains the widget that
    // holds it, is the current one; if several do, the last of them counts.
    int current = -1;
    for (int i = 0; i < targets.size(); ++i) {
        QWidget *target = targets.at(i);
        if (auto *label = qobject_cast<QLabel *>(target))
            target = label->buddy();
        if (target && focus && (focus == target || target->isAncestorOf(focus)))
            current = i;
    }
    // The choice wraps around: with three targets and the focus in the second, the third is next.
    // Focus in the third leads to the first, and no current target (-1) also leads to the first. A
    // button only gets the focus here and is not clicked, so a letter shared by several controls
    // never presses a button.
    QWidget *next = targets.at((current + 1) % targets.size());
    if (auto *label = qobject_cast<QLabel *>(next))
        activate(label);
    else if (qobject_cast<QGroupBox *>(next))
        activate(next);
    else
        next->setFocus(Qt::ShortcutFocusReason);
    return true;
}

} // namespace rbi::ui
