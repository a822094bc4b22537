#include "data/sqlbrowser.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace rbi::data {

namespace {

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
    QHostAddress address(host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
                                 || host == QLatin1String(".")
                                 || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("127.0.0.1")
                             : host);
    if (address.isNull()) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.addresses().isEmpty())
            return result;
        address = info.addresses().constFirst();
    }
    QUdpSocket socket;
    // CLNT_UCAST_INST: 0x04 followed by the instance name.
    const QByteArray request = QByteArray(1, char(0x04)) + instance.toLatin1() + QByteArray(1, '\0');
    const int port = browserPort();
    // Asked again every second: a datagram may be lost.
    while (!deadline.hasExpired()) {
        if (socket.writeDatagram(request, address, quint16(port)) < 0)
            return result;
        const QDeadlineTimer retry(qMin<qint64>(1000, deadline.remainingTime()));
        while (!retry.hasExpired()) {
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(int(retry.remainingTime())))
                break;
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = socket.receiveDatagram();
                result.answered = true;
                result.port = portInReply(datagram.data(), instance);
                if (result.port > 0)
                    return result;
            }
        }
    }
    return result;
}

} // namespace rbi::data
