/*
 * Adds one row to the running value: one for a count, otherwise the field read as a number; a
 * non-number adds nothing.
 */
#include "output/band/calcfield.h"

#include "output/band/displayformat.h"

namespace rbi::output {

void CalcField::accumulate(const QVariant &fieldValue)
{
    if (m_function == Function::Count) {
        m_value += 1;
        return;
    }
    double number = 0;
    if (DisplayFormat::toNumber(fieldValue, &number))
        m_value += number;
}

} // namespace rbi::output
