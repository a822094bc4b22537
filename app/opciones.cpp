/*
 * Holds the command-line options table, the parser that turns the arguments into a mode plus an
 * ordered list of arguments, and the --help text and troff manual page. opciones() is one static
 * list. leerLineaDeOrdenes looks each argument up in it and then checks every argument against the
 * chosen mode. textoAyuda and paginaManual both render secciones(), whose OPCIONES section is
 * generated from that same list, so the parser, the help and the manual page list the same options
 * in the same order.
 */
#include "app/opciones.h"

#include <algorithm>

namespace rbi::cli {

namespace {

// The modes in which the session options (--user, --password, --company, --location) are accepted.
// It is a bit mask, so the parser's test `modos & modo` is a membership check; --sql-log adds
// Programa to it.
constexpr unsigned kSesion = Automatizacion | Lista | Descripcion;

// The source literals are UTF-8 (COMPAÑÍA, DESCRIPCIÓN), so they go through fromUtf8 rather than a
// Latin-1 conversion.
QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

// One entry of a section of the help: a term (an option, a status, a
// variable) and its explanation, or a plain line when the term is empty.
struct Entrada {
    QString termino;
    QString texto;
};

struct Seccion {
    QString titulo;
    QList<Entrada> entradas;
    bool colgante = false; // plain lines continue further in (command lines)
};

// With an alias and an argument the term reads e.g. "-h, --help" or "--set NOMBRE=VALOR"; an
// option with neither is just its long name.
QString terminoDe(const Opcion &o)
{
    QString t = o.nombre;
    if (!o.alias.isEmpty())
        t = o.alias + QStringLiteral(", ") + t;
    if (!o.argumento.isEmpty())
        t += QLatin1Char(' ') + o.argumento;
    return t;
}

// The content of --help and of the manual page.
QList<Seccion> secciones()
{
    // Rebuilt on every call. USO is the only hanging section, so its wrapped usage lines continue
    // six spaces in instead of two.
    QList<Seccion> s;
    s.append(
        {u("USO"),
         {{{}, u("reporteria-bi [--sql-log ARCHIVO]")},
          {{},
           u("reporteria-bi --batch [--user USUARIO --password CLAVE] [--company COMPAÑÍA] [--location LOCALIDAD] "
             "[--sql-log ARCHIVO] [--documents CARPETA] --open OPCION_DE_MENU [--set NOMBRE=VALOR]... "
             "[--click NOMBRE]... [--open OPCION_DE_MENU [--set NOMBRE=VALOR]... [--click NOMBRE]...]...")},
          {{}, u("reporteria-bi --list --user USUARIO --password CLAVE [--company COMPAÑÍA] [--json]")},
          {{},
           u("reporteria-bi --describe OPCION_DE_MENU [--user USUARIO --password CLAVE] [--company COMPAÑÍA] [--json]")},
          {{}, u("reporteria-bi --make-demo [--invoice-lines N] [--server]")},
          {{}, u("reporteria-bi --help | --version")}},
         true});
    s.append(
        {u("DESCRIPCIÓN"),
         {{{},
           u("Cliente de reportes e inteligencia de negocios para la base de datos de la suite. Sin opciones abre la "
             "ventana principal; con --batch ejecuta una ventana del menú sin mostrarla (corridas programadas); "
             "--list y --describe dicen qué ventanas puede abrir un usuario y qué parámetros recibe cada una.")}}});
    // One entry per option in table order, so an option added to opciones() appears here and in
    // the manual page without further change.
    Seccion lista{u("OPCIONES"), {}};
    for (const Opcion &o : opciones())
        lista.entradas.append({terminoDe(o), o.ayuda});
    s.append(lista);
    s.append(
        {u("ESTADO DE SALIDA"),
         {{u("0"), u("sin errores (en --batch: ningún error mostrado)")},
          {u("1"), u("se mostró un error (línea \"error: TEXTO\"); el proceso se detiene en el primero")},
          {u("2"),
           u("error de uso: opción, opción de menú o control desconocido, valor que el control no admite, "
             "carpeta de documentos en la que no se puede escribir")},
          {u("3"),
           u("solo --batch: se mostró un aviso (línea \"mensaje: TEXTO\") y el informe en que se mostró no "
             "escribió ningún archivo (los informes siguientes se ejecutan)")},
          {{},
           u("En --batch cada aviso escribe una línea \"mensaje: TEXTO\" o \"error: TEXTO\" y cada archivo escrito "
             "una línea \"archivo: RUTA\" en la salida estándar; los errores de uso van a la salida de errores "
             "como \"uso: TEXTO\".")}}});
    s.append(
        {u("VARIABLES DE ENTORNO"),
         {{u("DUVUVOD_HOME"),
           u("carpeta base (por omisión $HOME/duvuvod, C:\\duvuvod en Windows): archivos de "
             "conexión, documentos/, template/ y demo.db")},
          {u("REPORTERIA_ODBC_DRIVER"),
           u("controlador ODBC para SQL Server (por omisión FreeTDS en Linux, "
             "\"SQL Server\" en Windows)")},
          {u("REPORTERIA_SQL_LOG"), u("archivo donde se anexa cada sentencia SQL enviada, como --sql-log")},
          {u("REPORTERIA_SQLITE_MMAP_MB"), u("megabytes de E/S mapeada en memoria de la base SQLite (por omisión 0)")},
          {u("REPORTERIA_SQLITE_CACHE_MB"), u("megabytes de caché de páginas de la base SQLite (por omisión 2)")},
          {u("REPORTERIA_XLSX_THREADS"),
           u("1: las filas de los libros se comprimen en el mismo hilo que las escribe (por omisión, en un "
             "segundo hilo cuando hay más de un núcleo)")},
          {u("REPORTERIA_SQL_THREADS"),
           u("1: las filas de un resultado largo de SQLite se leen en el mismo hilo que las escribe (por "
             "omisión, en un segundo hilo)")},
          {u("QT_QPA_PLATFORM"),
           u("plataforma gráfica; --batch, --list y --describe usan offscreen si no está "
             "definida")}}});
    s.append({u("VÉASE TAMBIÉN"),
              {{{},
                u("README.md (instalado en /usr/share/doc/reporteria-bi/): puesta en marcha, archivos de conexión, "
                  "modo de automatización y corridas programadas; demo/README.md: la base de demostración y sus "
                  "usuarios.")}}});
    return s;
}

// Breaks text into lines of at most width characters (words are not cut).
QStringList partir(const QString &texto, int ancho)
{
    QStringList lineas;
    QString actual;
    // SkipEmptyParts collapses runs of spaces, so the output never holds empty words or doubled
    // spaces.
    for (const QString &palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A line is only broken when it already holds a word, so a word longer than ancho stands
        // alone on an over-long line. Example with ancho 4 and "a bb ccc": "a bb" is 4 characters
        // and fits; adding "ccc" would make 8, so "a bb" is emitted and "ccc" starts the next
        // line.
        if (!actual.isEmpty() && actual.size() + 1 + palabra.size() > ancho) {
            lineas << actual;
            actual.clear();
        }
        actual += (actual.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
    }
    // Empty or all-space text yields an empty list, so the caller writes no line for it.
    if (!actual.isEmpty())
        lineas << actual;
    return lineas;
}

// Text for troff: backslashes doubled, hyphens as minus signs (so that
// options can be copied), a leading dot or quote protected.
QString troff(const QString &texto)
{
    QString t = texto;
    // Backslashes must be replaced before hyphens; in the other order the backslash of each
    // inserted "\-" would itself become "\e".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    t.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A line starting with '.' or '\'' would be read by troff as a request; the zero-width "\&"
    // makes it plain text.
    if (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1Char('\'')))
        t.prepend(QStringLiteral("\\&"));
    return t;
}

} // namespace

// A function-local static is built once on first use. It is returned by reference, so the Opcion
// pointers the parser stores stay valid for the rest of the program. The fifth field is the modes
// the option is allowed in; the sixth is nonzero only for the options that choose the mode.
const QList<Opcion> &opciones()
{
    static const QList<Opcion> lista = {
        {u("--help"), u("-h"), {}, u("muestra esta ayuda y termina"), Ayuda, Ayuda},
        {u("--version"), {}, {}, u("muestra la versión del programa, de Qt y de SQLite y termina"), Version, Version},
        {u("--batch"),
         {},
         {},
         u("modo de automatización: abre OPCION_DE_MENU sin mostrar ventanas"),
         Automatizacion,
         Automatizacion},
        {u("--list"), {}, {}, u("lista las opciones del menú que el usuario puede abrir en la compañía"), Lista, Lista},
        {u("--describe"),
         {},
         u("OPCION_DE_MENU"),
         u("describe los parámetros de la ventana en orden de pantalla y los botones que escriben archivos"),
         Descripcion,
         Descripcion},
        {u("--make-demo"),
         {},
         {},
         u("crea la base de datos de demostración y sus archivos de conexión en la carpeta base"),
         Demo,
         Demo},
        {u("--user"), {}, u("USUARIO"), u("usuario con el que se inicia la sesión"), kSesion, {}},
        {u("--password"), {}, u("CLAVE"), u("clave del usuario"), kSesion, {}},
        {u("--company"),
         {},
         u("COMPAÑÍA"),
         u("código de la compañía de la sesión (por omisión, la del usuario)"),
         kSesion,
         {}},
        {u("--location"), {}, u("LOCALIDAD"), u("código de la localidad de la sesión"), kSesion, {}},
        {u("--open"),
         {},
         u("OPCION_DE_MENU"),
         u("la opción del menú que se abre, por su nombre de componente (p. ej. mniAntiguedaddeSaldos1); "
           "repetible: cada --open es un informe con los --set y --click que le siguen, todos en la misma "
           "sesión y en orden"),
         Automatizacion,
         {}},
        {u("--set"),
         {},
         u("NOMBRE=VALOR"),
         u("da VALOR al control NOMBRE y ejecuta su validación de salida (repetible, en orden)"),
         Automatizacion,
         {}},
        {u("--click"), {}, u("NOMBRE"), u("pulsa el botón NOMBRE (repetible, en orden con --set)"), Automatizacion, {}},
        {u("--documents"),
         {},
         u("CARPETA"),
         u("escribe los archivos de esta corrida en CARPETA (se crea si falta) en lugar de documentos/"),
         Automatizacion,
         {}},
        {u("--json"),
         {},
         {},
         u("con --list y --describe: la respuesta en JSON en lugar de texto"),
         Lista | Descripcion,
         {}},
        {u("--sql-log"),
         {},
         u("ARCHIVO"),
         u("anexa al ARCHIVO cada sentencia SQL enviada, con sus parámetros"),
         Programa | kSesion,
         {}},
        {u("--invoice-lines"),
         {},
         u("N"),
         u("con --make-demo: líneas de factura del histórico (por omisión 24000)"),
         Demo,
         {}},
        {u("--server"),
         {},
         {},
         u("con --make-demo: carga la demostración, por lotes, en la base de datos vacía que nombran los archivos de "
           "conexión (SQL Server por ODBC)"),
         Demo,
         {}},
    };
    return lista;
}

// Matches the long name only. The stored Opcion pointer still identifies an option given by its
// alias, e.g. "-h" is found as "--help".
bool LineaDeOrdenes::tiene(const QString &nombre) const
{
    for (const Argumento &a : argumentos)
        if (a.opcion->nombre == nombre)
            return true;
    return false;
}

// The last occurrence wins for a repeated option. The result is empty both when the option is
// absent and when it takes no value, so tiene() is what tells those cases apart.
QString LineaDeOrdenes::valor(const QString &nombre) const
{
    QString v;
    for (const Argumento &a : argumentos)
        if (a.opcion->nombre == nombre)
            v = a.valor;
    return v;
}

LineaDeOrdenes leerLineaDeOrdenes(const QStringList &args)
{
    LineaDeOrdenes linea;
    // The mode-choosing option seen so far; used to reject two different ones and to word the mode
    // error.
    const Opcion *eligio = nullptr;
    for (int i = 0; i < args.size(); ++i) {
        QString nombre = args.at(i);
        QString valor;
        bool conIgual = false;
        // Splits at the first '=', so "--set=A=B" gives name --set and value "A=B". Only arguments
        // starting with "--" are split, so "-h=x" is looked up whole and is unknown.
        if (nombre.startsWith(QLatin1String("--")) && nombre.contains(QLatin1Char('='))) {
            const int igual = int(nombre.indexOf(QLatin1Char('=')));
            valor = nombre.mid(igual + 1);
            nombre = nombre.left(igual);
            conIgual = true;
        }
        const Opcion *opcion = nullptr;
        for (const Opcion &o : opciones())
            if (o.nombre == nombre || (!o.alias.isEmpty() && o.alias == nombre))
                opcion = &o;
        // The error quotes the original argument, "=value" included.
        if (!opcion)
            throw ErrorUso{QStringLiteral("opción desconocida: %1").arg(args.at(i))};
        // --help and --version answer whatever else was given.
        if (opcion->elige == Ayuda || opcion->elige == Version) {
            linea.modo = opcion->elige;
            linea.argumentos = {{opcion, {}}};
            return linea;
        }
        // A flag given with "=" is refused. An option that takes a value uses the next argument as
        // is, even one that starts with "--": "--user --list" makes "--list" the user.
        if (opcion->argumento.isEmpty()) {
            if (conIgual)
                throw ErrorUso{QStringLiteral("%1 no lleva valor").arg(nombre)};
        } else if (!conIgual) {
            if (i + 1 >= args.size())
                throw ErrorUso{QStringLiteral("falta el valor de %1").arg(nombre)};
            valor = args.at(++i);
        }
        if (opcion->elige) {
            // Repeating the same mode option is allowed; only two different ones conflict.
            if (eligio && eligio != opcion)
                throw ErrorUso{QStringLiteral("%1 y %2 no se usan juntas").arg(eligio->nombre, opcion->nombre)};
            eligio = opcion;
            linea.modo = opcion->elige;
        }
        linea.argumentos.append({opcion, valor});
    }
    // Modes are checked only after every argument is read, because the mode option may come after
    // its options, as in "--user x --list". Without any mode option, modo keeps its default and
    // eligio is null, so the message says the option needs another one.
    for (const Argumento &a : std::as_const(linea.argumentos)) {
        if (!(a.opcion->modos & linea.modo)) {
            throw ErrorUso{eligio
                               ? QStringLiteral("%1 no se usa con %2").arg(a.opcion->nombre, eligio->nombre)
                               : QStringLiteral("%1 solo se usa con otra opción (véase --help)").arg(a.opcion->nombre)};
        }
    }
    return linea;
}

QString nombreYVersion()
{
    // RBI_VERSION must expand to a string literal, since it is joined to the literal at compile
    // time.
    return QStringLiteral("Reportería (BI) " RBI_VERSION);
}

QString sugerenciaAyuda()
{
    return QStringLiteral("Use --help para ver las opciones.");
}

QString textoAyuda()
{
    QString t = nombreYVersion() + QStringLiteral(": reportes e inteligencia de negocios.\n");
    for (const Seccion &s : secciones()) {
        t += QLatin1Char('\n') + s.titulo + QLatin1Char('\n');
        // Terms in one column as wide as the longest (up to 30 characters).
        int ancho = 0;
        for (const Entrada &e : s.entradas)
            if (e.termino.size() <= 30)
                ancho = std::max(ancho, int(e.termino.size()));
        for (const Entrada &e : s.entradas) {
            if (e.termino.isEmpty()) {
                // Plain lines wrap at 76 after a two-space indent, so they end by column 78.
                const QStringList lineas = partir(e.texto, 76);
                for (int i = 0; i < lineas.size(); ++i)
                    t += (i > 0 && s.colgante ? QStringLiteral("      ") : QStringLiteral("  ")) + lineas.at(i)
                        + QLatin1Char('\n');
                continue;
            }
            // In OPCIONES the longest term is "--describe OPCION_DE_MENU" (25), so sangria is 31
            // spaces and the text wraps at max(30, 47) = 47. The term line is "  " plus the term,
            // padded to 31 columns.
            const QString sangria(4 + ancho + 2, QLatin1Char(' '));
            const QStringList lineas = partir(e.texto, std::max(30, 78 - int(sangria.size())));
            QString primera = QStringLiteral("  ") + e.termino;
            // This is true only for terms over 30 characters, since ancho is the longest term
            // within that limit.
            if (e.termino.size() > ancho) {
                t += primera + QLatin1Char('\n');
                primera = sangria;
            } else {
                primera = primera.leftJustified(int(sangria.size()), QLatin1Char(' '));
            }
            for (int i = 0; i < lineas.size(); ++i)
                t += (i == 0 ? primera : sangria) + lineas.at(i) + QLatin1Char('\n');
        }
    }
    return t;
}

QString paginaManual()
{
    // The .TH date field is left empty; the third field carries the program name and version.
    QString m
        = QStringLiteral(".TH REPORTERIA\\-BI 1 \"\" \"%1\" \"Comandos de usuario\"\n").arg(troff(nombreYVersion()));
    m += QStringLiteral(".SH NOMBRE\nreporteria\\-bi \\- reportes e inteligencia de negocios\n");
    for (const Seccion &s : secciones()) {
        m += QStringLiteral(".SH ") + troff(s.titulo) + QLatin1Char('\n');
        for (const Entrada &e : s.entradas) {
            if (e.termino.isEmpty()) {
                // Plain lines become .PP paragraphs and terms become .TP tagged entries with the
                // term in bold. The text is not wrapped here, since troff fills the lines itself.
                m += QStringLiteral(".PP\n") + troff(e.texto) + QLatin1Char('\n');
            } else {
                m += QStringLiteral(".TP\n.B ") + troff(e.termino) + QLatin1Char('\n') + troff(e.texto)
                    + QLatin1Char('\n');
            }
        }
    }
    return m;
}

} // namespace rbi::cli
