#include "common/fechas.h"

#include "common/datamodulo.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/sqlsplice.h"

#include <QDate>
#include <QStringList>

namespace rbi {

namespace {

// The workstation's short date format: day/month/four-digit year, with or
// without leading zeros.
QDate fechaDeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate fecha = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid())
        fecha = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!fecha.isValid())
        throw Refusal(QStringLiteral("'%1' no es una fecha válida.").arg(texto));
    return fecha;
}

// Opens the rates of one currency pair on or before the date, oldest first.
// The two key lines come in the order given (direct or inverse lookup).
bool abrirTasas(data::DataSet &q, const QString &condicion, const QString &yCondicion, const QDate &fecha)
{
    q.close();
    q.setSql({QStringLiteral("select *"), QStringLiteral("  from monedas_conversion"),
              QStringLiteral(" where ") + condicion, QStringLiteral("   and ") + yCondicion,
              QStringLiteral("   and fecha <= :mon_fecha"),
              QStringLiteral(" order by mon_codigo,mon_codigo_base,fecha")});
    q.setParam(QStringLiteral("mon_fecha"), fecha);
    q.open();
    return !q.eof();
}

QString igualA(const char *columna, const QString &codigo)
{
    return QString::fromLatin1(columna) + QStringLiteral(" = '") + sql::text(codigo) + QLatin1Char('\'');
}

} // namespace

QString FechaServidor()
{
    data::DataSet &q = dm().adoqryutility1;
    q.close();
    q.setSql({QStringLiteral("select convert(varchar(10),getdate(),103) fecha")});
    q.open();
    return q.fieldByName(QStringLiteral("fecha")).asString();
}

QString NombreMes(int mes)
{
    static const char *const nombres[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                          "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromLatin1(nombres[mes - 1]);
}

double TextoANumero(const QString &texto)
{
    QString numero;
    for (const QChar c : texto)
        if (c == QLatin1Char('-') || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            numero += c;
    if (numero.isEmpty())
        return 0;
    bool ok = false;
    const double valor = numero.toDouble(&ok);
    if (!ok)
        throw Refusal(QStringLiteral("'%1' no es un valor numérico válido.").arg(numero));
    return valor;
}

double TasaCambio(const QString &moneda, const QString &monedaBase, const QString &fecha)
{
    const QDate dia = fecha.trimmed().isEmpty() ? QDate::currentDate() : fechaDeTexto(fecha);
    data::DataSet &q = dm().AdoqryUtility;

    // The rate in force on the date: the latest that took effect by then.
    if (abrirTasas(q, igualA("mon_codigo", moneda), igualA("mon_codigo_base", monedaBase), dia)) {
        q.last();
        return q.fieldByName(QStringLiteral("mon_tasa")).asFloat();
    }
    // Only the opposite pair: its stored rate, as it is (not inverted).
    if (abrirTasas(q, igualA("mon_codigo_base", moneda), igualA("mon_codigo", monedaBase), dia))
        return q.fieldByName(QStringLiteral("mon_tasa")).asFloat();

    showMessage(QStringLiteral("Conversion de Moneda no encontrada. Por favor verifique."));
    return 0;
}

double TasaConversion(const QString &moneda, const QString &monedaBase, const QString &fecha, bool *inverted)
{
    if (inverted)
        *inverted = false;
    if (moneda.trimmed().compare(monedaBase.trimmed(), Qt::CaseInsensitive) == 0)
        return 1;
    const QDate dia = fecha.trimmed().isEmpty() ? QDate::currentDate() : fechaDeTexto(fecha);
    data::DataSet &q = dm().AdoqryUtility;

    if (abrirTasas(q, igualA("mon_codigo", moneda), igualA("mon_codigo_base", monedaBase), dia)) {
        q.last();
        const double tasa = q.fieldByName(QStringLiteral("mon_tasa")).asFloat();
        if (tasa > 0)
            return tasa;
    } else if (abrirTasas(q, igualA("mon_codigo_base", moneda), igualA("mon_codigo", monedaBase), dia)) {
        // The opposite pair expresses the base in the currency: its latest
        // rate in force, inverted.
        q.last();
        const double tasa = q.fieldByName(QStringLiteral("mon_tasa")).asFloat();
        if (tasa > 0) {
            if (inverted)
                *inverted = true;
            return 1.0 / tasa;
        }
    }
    showMessage(QStringLiteral("Conversion de Moneda no encontrada. Por favor verifique."));
    return 0;
}

double DiasHabilesMes(const QString &mes)
{
    // The month goes into the statement unquoted: only a whole number may.
    const QString numero = sql::number(mes, QStringLiteral("mes"));
    data::DataSet q(QStringLiteral("qryDiasHabiles"), &dm().vizEziraruvav);
    q.setSql({QStringLiteral("select * from dias_habiles_mes where mes = ") + numero});
    q.open();
    if (q.eof())
        return 24;
    return q.fieldByName(QStringLiteral("dias")).asFloat();
}

} // namespace rbi
