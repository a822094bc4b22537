#pragma once
// The TCP port of a named SQL Server instance, asked of the SQL Server
// Browser service (UDP port 1434) within a time limit: the drivers' own
// lookup waits far longer than the configured connect time-out when no
// browser answers.

#include <QString>

namespace rbi::data {

struct InstancePort {
    int port = 0; // 0: not found
    bool answered = false; // the browser answered (without the instance when port is 0)
};

// Asks host's browser for instance, waiting at most timeoutMs.
// REPORTERIA_SQL_BROWSER_PORT changes the UDP port (for tests).
InstancePort lookUpInstancePort(const QString &host, const QString &instance, int timeoutMs);

} // namespace rbi::data
