#include "output/band/pipeline.h"

namespace rbi::output {

// A pipeline without indexes of its own numbers the names it is asked for
// and reads them by name.
int Pipeline::fieldIndex(const QString &field) const
{
    if (!hasField(field))
        return -1;
    for (int i = 0; i < m_indexedFields.size(); ++i)
        if (m_indexedFields.at(i) == field)
            return i;
    m_indexedFields.append(field);
    return int(m_indexedFields.size()) - 1;
}

QVariant Pipeline::value(int index) const
{
    return value(m_indexedFields.value(index));
}

} // namespace rbi::output
