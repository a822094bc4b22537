#pragma once
// A window's parameters remembered between sessions (see memoriatrabajo.h):
// what the user last gave each input of a window, offered again the next
// time the window opens. "Limpiar" still returns every parameter to the
// window's own defaults, and a window opened for the first time starts from
// them.

#include "app/memoriatrabajo.h"

class QWidget;

namespace rbi {

// The values of the window's inputs (ChildWindow::inputFields(); data
// grids and read-only fields left out), each as the automation mode's
// --set takes it (asignarValor), in screen order.
memoria::Valores valoresDeVentana(QWidget *window);

// Gives the window the values as a user would, in order, each input's exit
// handler included, without a word: a value the window no longer takes (a
// code the company does not have, an item it does not offer) is left out
// and the input keeps its default. Returns how many were given.
int reponerValores(QWidget *window, const memoria::Valores &valores);

// When the memory is on: gives a newly opened window the values the
// session's user last left in it (saying so in the main window's status
// bar), and remembers them again whenever the user prints from it or
// closes it.
void recordarParametros(QWidget *window);

} // namespace rbi
