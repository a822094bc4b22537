#pragma once
// The underlined letters (mnemonics) of a window's own controls.
//
// In the main window the child windows live under the menu bar, and the
// toolkit would give Alt+letter to whichever of them registered the letter
// (the menu's "Salir" before a window's "Limpiar"). The main window asks
// here first: when the window that has the focus underlines that letter, the
// key is the window's, as in any Windows dialog:
//  - a push or tool button is pressed;
//  - a check box is toggled and a radio button chosen (each takes the focus);
//  - a label gives the focus to its field (its buddy), a group box to its
//    first control (the chosen radio button of an option group);
//  - when several controls underline the same letter, each press moves the
//    focus to the next of them and presses nothing.
// Only visible and enabled controls count.

#include <QList>
#include <QWidget>

class QKeyEvent;

namespace rbi::ui {

// The letter a text underlines ("&Imprimir" -> 'i'), lower case; a null
// QChar when it has none ("&&" is a literal ampersand).
QChar mnemonicLetter(const QString &text);

// The controls of scope that underline letter, in the order the keyboard
// reaches them.
QList<QWidget *> mnemonicTargets(QWidget *scope, QChar letter);

// Every letter that a control of scope underlines, once each.
QList<QChar> mnemonicLetters(QWidget *scope);

// The letter of an Alt+letter key (no other modifier), else a null QChar.
QChar altLetter(const QKeyEvent *event);

// Does what Alt+letter does in scope (see above). False when no control of
// scope underlines letter: the key is then the menu's.
bool activateMnemonic(QWidget *scope, QChar letter);

} // namespace rbi::ui
