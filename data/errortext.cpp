#include "data/errortext.h"

#include "data/error.h"

namespace rbi {

QString errorText(const std::exception &e)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    return error ? error->message() : QString::fromLocal8Bit(e.what());
}

QString withoutClosingPeriod(QString message)
{
    // An ellipsis is part of what was said.
    while (message.endsWith(QLatin1Char('.')) && !message.endsWith(QLatin1String("...")))
        message.chop(1);
    return message;
}

} // namespace rbi
