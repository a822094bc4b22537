/*
 * Makes one standalone login through the ODBC driver manager's wide-character entry points, in
 * order to collect every diagnostic record when the login fails. driverManager() resolves all
 * seven functions once, and tryOdbcLogin() gives up quietly, with available left false, unless
 * every one was found. It allocates an environment handle set to ODBC 3 and a connection handle
 * with a login time-out, then calls SQLDriverConnectW without prompting. On success it
 * disconnects; on failure it reads the diagnostic records. The connection handle is freed before
 * the environment handle.
 */
#include "data/odbclogin.h"

#include "data/odbclibrary.h"

#include <iterator>
#include <string>

namespace rbi::data {

namespace {

// The driver manager's functions (see OdbcLibrary). Wide-character
// entry points: SQLWCHAR is UTF-16 on Windows and in unixODBC.
using Handle = void *;
using SqlReturn = short;
using AllocHandle = SqlReturn (*)(short, Handle, Handle *);
using SetEnvAttr = SqlReturn (*)(Handle, int, Handle, int);
using SetConnectAttr = SqlReturn (*)(Handle, int, Handle, int);
using DriverConnect = SqlReturn (*)(Handle, Handle, const char16_t *, short, char16_t *, short, short *,
                                    unsigned short);
using GetDiagRec = SqlReturn (*)(short, Handle, short, char16_t *, int *, char16_t *, short, short *);
using Disconnect = SqlReturn (*)(Handle);
using FreeHandle = SqlReturn (*)(short, Handle);

struct DriverManager {
    AllocHandle alloc = nullptr;
    SetEnvAttr setEnv = nullptr;
    SetConnectAttr setConnect = nullptr;
    DriverConnect connect = nullptr;
    GetDiagRec diag = nullptr;
    Disconnect disconnect = nullptr;
    FreeHandle free = nullptr;

    // A login is tried only when all seven entry points resolved.
    bool valid() const { return alloc && setEnv && setConnect && connect && diag && disconnect && free; }
};

const DriverManager &driverManager()
{
    // The lambda runs once, on first use, and fills every pointer, including any that stay null.
    static const DriverManager dm = [] {
        DriverManager m;
        m.alloc = OdbcLibrary::function<AllocHandle>("SQLAllocHandle");
        m.setEnv = OdbcLibrary::function<SetEnvAttr>("SQLSetEnvAttr");
        m.setConnect = OdbcLibrary::function<SetConnectAttr>("SQLSetConnectAttrW");
        m.connect = OdbcLibrary::function<DriverConnect>("SQLDriverConnectW");
        m.diag = OdbcLibrary::function<GetDiagRec>("SQLGetDiagRecW");
        m.disconnect = OdbcLibrary::function<Disconnect>("SQLDisconnect");
        m.free = OdbcLibrary::function<FreeHandle>("SQLFreeHandle");
        return m;
    }();
    return dm;
}

constexpr short HandleEnv = 1; // SQL_HANDLE_ENV
constexpr short HandleDbc = 2; // SQL_HANDLE_DBC
constexpr int AttrOdbcVersion = 200; // SQL_ATTR_ODBC_VERSION
constexpr int AttrLoginTimeout = 103; // SQL_ATTR_LOGIN_TIMEOUT
constexpr unsigned short DriverNoPrompt = 0; // SQL_DRIVER_NOPROMPT
constexpr short Nts = -3; // SQL_NTS

bool succeeded(SqlReturn rc)
{
    // A success that carries extra information counts as success too.
    return rc == 0 || rc == 1; // SQL_SUCCESS, SQL_SUCCESS_WITH_INFO
}

QList<OdbcDiagnostic> diagnostics(const DriverManager &dm, Handle dbc)
{
    QList<OdbcDiagnostic> records;
    // Records are numbered from 1. The loop stops at the first index that does not succeed,
    // normally the end of the records, and reads at most 19.
    for (short i = 1; i < 20; ++i) {
        char16_t state[6] = {};
        int native = 0;
        char16_t text[1024] = {};
        short length = 0;
        // The buffer length is given in characters, matching the wide-character entry point.
        if (!succeeded(dm.diag(HandleDbc, dbc, i, state, &native, text, short(std::size(text)), &length)))
            break;
        // length is the full message length and can exceed the buffer when the text was cut.
        // Clamping to 0..1023 keeps the copy inside text and leaves the last slot for the
        // terminator; a 1500-character message gives 1023 characters.
        const qsizetype chars = qBound(qsizetype(0), qsizetype(length), qsizetype(std::size(text)) - 1);
        // The SQL state is always five characters; the sixth slot holds the terminator.
        records.append(OdbcDiagnostic{QString::fromUtf16(state, 5), native, QString::fromUtf16(text, chars)});
    }
    return records;
}

} // namespace

OdbcLoginResult tryOdbcLogin(const QString &connectString, int timeoutSeconds)
{
    OdbcLoginResult result;
    const DriverManager &dm = driverManager();
    if (!dm.valid())
        return result;
    Handle env = nullptr;
    if (!succeeded(dm.alloc(HandleEnv, nullptr, &env)))
        return result;
    // The result of this call is not checked.
    dm.setEnv(env, AttrOdbcVersion, reinterpret_cast<Handle>(quintptr(3)), 0); // SQL_OV_ODBC3
    Handle dbc = nullptr;
    if (succeeded(dm.alloc(HandleDbc, env, &dbc))) {
        // available turns true only once a connection handle exists.
        result.available = true;
        // A time-out of zero or less becomes one second.
        dm.setConnect(dbc, AttrLoginTimeout, reinterpret_cast<Handle>(quintptr(qMax(1, timeoutSeconds))), 0);
        // toStdU16String gives the UTF-16 text the wide entry point expects; Nts marks it as
        // null-terminated.
        const std::u16string text = connectString.toStdU16String();
        short outLength = 0;
        const SqlReturn rc = dm.connect(dbc, nullptr, text.c_str(), Nts, nullptr, 0, &outLength, DriverNoPrompt);
        result.connected = succeeded(rc);
        if (result.connected)
            dm.disconnect(dbc);
        else
            result.diagnostics = diagnostics(dm, dbc);
        dm.free(HandleDbc, dbc);
    }
    dm.free(HandleEnv, env);
    return result;
}

} // namespace rbi::data
