/*
 * Builds a group whose header and footer bands take the group's name plus "_header" or "_footer".
 */
#include "output/band/bandgroup.h"

namespace rbi::output {

BandGroup::BandGroup(const QString &name, const QString &breakField)
    : m_name(name)
    , m_breakField(breakField)
    , m_header(Band::Type::GroupHeader, name + QStringLiteral("_header"))
    , m_footer(Band::Type::GroupFooter, name + QStringLiteral("_footer"))
{ }

} // namespace rbi::output
