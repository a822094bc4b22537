/*
 * Holds one lazily built process-wide Session; reset() overwrites it with default values.
 */
#include "common/session.h"

namespace rbi {

Session &Session::instance()
{
    static Session s;
    return s;
}

void Session::reset()
{
    *this = Session();
}

} // namespace rbi
