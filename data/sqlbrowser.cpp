#include "data/sqlbrowser.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QStringList>

// The system's sockets rather than Qt's networking, which not every Qt
// build has (the Windows build's has none).
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace rbi::data {

namespace {

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
void closeSocket(Socket s)
{
    ::closesocket(s);
}
// Waits until s has a datagram or ms pass.
bool readable(Socket s, int ms)
{
    WSAPOLLFD p{};
    p.fd = s;
    p.events = POLLRDNORM;
    return ::WSAPoll(&p, 1, ms) > 0;
}
// Winsock is started once for the program (and never stopped: it lives
// until the process ends).
bool socketsReady()
{
    static const bool ready = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
void closeSocket(Socket s)
{
    ::close(s);
}
bool readable(Socket s, int ms)
{
    pollfd p{};
    p.fd = s;
    p.events = POLLIN;
    return ::poll(&p, 1, ms) > 0;
}
bool socketsReady()
{
    return true;
}
#endif

// A UDP socket that closes itself.
struct UdpSocket {
    Socket s = kNoSocket;
    UdpSocket() = default;
    UdpSocket(const UdpSocket &) = delete;
    UdpSocket &operator=(const UdpSocket &) = delete;
    ~UdpSocket()
    {
        if (s != kNoSocket)
            closeSocket(s);
    }
};

int browserPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("REPORTERIA_SQL_BROWSER_PORT", &ok);
    return ok && port > 0 && port < 65536 ? port : 1434;
}

// "ServerName;S;InstanceName;I;IsClustered;No;Version;15.0;tcp;1433;;" (one
// such list per instance): the tcp port of the instance named.
int portInReply(const QByteArray &datagram, const QString &instance)
{
    // SVR_RESP: 0x05, a 16-bit length, then the text.
    if (datagram.size() < 3 || static_cast<unsigned char>(datagram.at(0)) != 0x05)
        return 0;
    const QStringList fields = QString::fromLatin1(datagram.mid(3)).split(QLatin1Char(';'));
    bool ours = false;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString &key = fields.at(i);
        if (key.compare(QLatin1String("InstanceName"), Qt::CaseInsensitive) == 0)
            ours = fields.at(i + 1).compare(instance, Qt::CaseInsensitive) == 0;
        else if (ours && key.compare(QLatin1String("tcp"), Qt::CaseInsensitive) == 0)
            return fields.at(i + 1).toInt();
        else if (key.isEmpty())
            --i; // the empty field between two instances' lists
    }
    return 0;
}

} // namespace

InstancePort lookUpInstancePort(const QString &host, const QString &instance, int timeoutMs)
{
    InstancePort result;
    const QDeadlineTimer deadline(timeoutMs);
    if (!socketsReady())
        return result;
    const bool local = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String(".")
        || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
    const QByteArray name = local ? QByteArray("127.0.0.1") : host.toUtf8();
    const QByteArray service = QByteArray::number(browserPort());
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0 || !found)
        return result;
    UdpSocket socket;
    socket.s = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    const QByteArray address(reinterpret_cast<const char *>(found->ai_addr), qsizetype(found->ai_addrlen));
    ::freeaddrinfo(found);
    if (socket.s == kNoSocket)
        return result;
    // CLNT_UCAST_INST: 0x04 followed by the instance name.
    const QByteArray request = QByteArray(1, char(0x04)) + instance.toLatin1() + QByteArray(1, '\0');
    // Asked again every second: a datagram may be lost.
    while (!deadline.hasExpired()) {
        if (::sendto(socket.s, request.constData(), int(request.size()), 0,
                     reinterpret_cast<const sockaddr *>(address.constData()), socklen_t(address.size()))
            < 0)
            return result;
        const QDeadlineTimer retry(qMin<qint64>(1000, deadline.remainingTime()));
        while (!retry.hasExpired() && readable(socket.s, int(retry.remainingTime()))) {
            char reply[65536];
            const auto size = ::recv(socket.s, reply, int(sizeof reply), 0);
            if (size < 0)
                break;
            result.answered = true;
            result.port = portInReply(QByteArray(reply, qsizetype(size)), instance);
            if (result.port > 0)
                return result;
        }
    }
    return result;
}

} // namespace rbi::data
