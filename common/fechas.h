#pragma once
// Date, number, exchange-rate and business-day helpers shared by the report
// and planning windows.

#include <QString>

namespace rbi {

// The database server's current date as "dd/mm/yyyy".
QString FechaServidor();

// "Enero" .. "Diciembre" ("Septiembre") for 1 to 12; empty text otherwise.
// The names are also the suffixes of the monthly columns of the suite's views.
QString NombreMes(int mes);

// The number in a text typed with currency signs, thousands commas or
// parentheses: only "-", "." and the digits are kept, in order ("RD$1,234.50"
// gives 1234.5, "(25)" gives 25). An empty result gives 0; a result that is
// not a number ("1.2.3", "-") raises rbi::Error.
double TextoANumero(const QString &texto);

// The exchange rate of moneda expressed in base on the date fecha
// ("dd/mm/yyyy"; empty means today): the latest rate of the pair that took
// effect on or before that date. Without one, the rate stored for the
// opposite pair is returned unchanged (its earliest on or before the date).
// Without either: the notice "Conversion de Moneda no encontrada. Por favor
// verifique." and 0. A date that is not a date raises rbi::Error.
double TasaCambio(const QString &moneda, const QString &monedaBase, const QString &fecha);

// The factor that converts an amount in monedaBase into moneda on the date
// fecha (as TasaCambio: "dd/mm/yyyy", empty means today): amount / rate.
//  - the same currency (trimmed, any case) is 1 without reading any rate;
//  - the latest rate of the pair in force on the date, as stored;
//  - otherwise the latest rate of the opposite pair in force on the date,
//    inverted (1 / rate), since it expresses monedaBase in moneda;
//  - without either, or with a stored rate of 0: the notice "Conversion de
//    Moneda no encontrada. Por favor verifique." and 0.
// `inverted` (when given) tells whether the opposite pair was used.
double TasaConversion(const QString &moneda, const QString &monedaBase, const QString &fecha, bool *inverted = nullptr);

// The business days of a month ("1".."12") from dias_habiles_mes; 24 when the
// month has no row. A month that is not a whole number raises rbi::Error.
double DiasHabilesMes(const QString &mes);

} // namespace rbi
