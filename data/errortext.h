#pragma once
// The text of a failure, for a message that tells it inside a sentence of
// its own ("No se guardaron los cambios: TEXT. Se deshizo la transacción.").

#include <QString>
#include <exception>

namespace rbi {

// The Spanish message of an rbi::Error, or what() of any other exception.
QString errorText(const std::exception &e);

// The message without its closing period, so that the sentence it is put
// into does not end in two.
QString withoutClosingPeriod(QString message);

} // namespace rbi
