#pragma once
// Edits that turn what is typed into upper case (the login fields, the
// profile window's group and module codes). Text set from code is converted
// too, so a value filled in by the automation mode reads as typed.

class QLineEdit;

namespace rbi {

void convertirAMayusculas(QLineEdit *edit);

} // namespace rbi
