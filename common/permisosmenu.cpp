#include "common/permisosmenu.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "data/dataset.h"
#include "data/sqlsplice.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace rbi {

namespace {

// The walk goes no deeper than the menus the program has.
constexpr int kNivelesMenu = 5;
constexpr int kTagVisibleSiempre = 99;

QList<QAction *> hijos(QMenuBar *menu, QAction *padre)
{
    if (!padre) {
        // The program's own commands (printing, searching, the last files)
        // belong to every user: they are not options a group grants.
        QList<QAction *> items = menu->actions();
        items.removeIf([](const QAction *item) { return item->property(kFueraDePermisos).toBool(); });
        return items;
    }
    return padre->menu() ? padre->menu()->actions() : QList<QAction *>{};
}

// The item's component name: the action's, or its menu's for a top menu
// whose action was left unnamed.
QString nombreOpcion(const QAction *item)
{
    if (item->objectName().isEmpty() && item->menu())
        return item->menu()->objectName();
    return item->objectName();
}

// A separator has no text in Qt; the menu designer showed it as "-".
QString tituloOpcion(const QAction *item)
{
    if (item->isSeparator() && item->text().isEmpty())
        return QStringLiteral("-");
    // The designed caption, without the keyboard mnemonic the main window adds.
    const QVariant designed = item->property("caption");
    return designed.isValid() ? designed.toString() : item->text();
}

QString sinPrimerAmpersand(QString caption)
{
    const qsizetype i = caption.indexOf(QLatin1Char('&'));
    if (i >= 0)
        caption.remove(i, 1);
    return caption;
}

bool rutaDe(QMenuBar *menu, QAction *padre, QAction *buscado, QString prefijo, QString &ruta)
{
    const QList<QAction *> items = hijos(menu, padre);
    for (int i = 0; i < items.size(); ++i) {
        const QString propia = prefijo.isEmpty() ? QString::number(i) : prefijo + QLatin1Char('.') + QString::number(i);
        if (items.at(i) == buscado) {
            ruta = propia;
            return true;
        }
        if (rutaDe(menu, items.at(i), buscado, propia, ruta))
            return true;
    }
    return false;
}

void recorrer(QMenuBar *menu, QAction *padre, const QString &rutaPadre)
{
    const QList<QAction *> items = hijos(menu, padre);
    for (int i = 0; i < items.size(); ++i) {
        QAction *item = items.at(i);
        const QString ruta = rutaPadre.isEmpty() ? QString::number(i)
                                                 : rutaPadre + QLatin1Char('.') + QString::number(i);
        ListaRutasMenu().append(ruta + QLatin1Char('[') + sinPrimerAmpersand(tituloOpcion(item))
                                + QStringLiteral("]S"));
        recorrer(menu, item, ruta);
    }
}

QAction *opcionPorRuta(QMenuBar *menu, const QString &ruta)
{
    QAction *item = nullptr;
    for (const QString &parte : ruta.split(QLatin1Char('.'))) {
        bool ok = false;
        const int indice = parte.toInt(&ok);
        const QList<QAction *> items = hijos(menu, item);
        if (!ok || indice < 0 || indice >= items.size())
            return nullptr;
        item = items.at(indice);
    }
    return item;
}

void mostrarTodo(QMenuBar *menu, QAction *padre, int nivel)
{
    for (QAction *item : hijos(menu, padre)) {
        item->setVisible(true);
        if (nivel < kNivelesMenu)
            mostrarTodo(menu, item, nivel + 1);
    }
}

void aplicarPermisos(QMenuBar *menu, QAction *padre, int nivel, data::DataSet &permisos)
{
    for (QAction *item : hijos(menu, padre)) {
        const bool encontrada = permisos.locate(QStringLiteral("id_opcion"), nombreOpcion(item));
        item->setVisible(encontrada
                         && permisos.fieldByName(QStringLiteral("opcion_visible")).asString() == QLatin1String("S"));
        if (nivel < kNivelesMenu)
            aplicarPermisos(menu, item, nivel + 1, permisos);
    }
}

void listarOpciones(QMenuBar *menu, QAction *padre, int nivel, QList<OpcionMenu> &opciones)
{
    for (QAction *item : hijos(menu, padre)) {
        opciones.append({QString(8 * (nivel - 1), QLatin1Char(' ')) + tituloOpcion(item), nombreOpcion(item)});
        if (nivel < kNivelesMenu)
            listarOpciones(menu, item, nivel + 1, opciones);
    }
}

// The user's id in the session's company: 0 when the user is inactive or
// not linked to the company.
qlonglong idUsuarioEnCompania(data::DataSet &q)
{
    const Session &s = session();
    q.close();
    q.setSql({QStringLiteral("select usr.*"), QStringLiteral("from usuarios usr inner join usuario_compania uci on"),
              QStringLiteral("usr.usr_codigo = uci.usr_codigo"),
              QStringLiteral("where uci.cia_codigo = ") + sql::quoted(s.CompaniaActual),
              QStringLiteral("and usr.usr_codigo = '") + sql::text(s.UsuarioActual) + QLatin1Char('\''),
              QStringLiteral("and upper(usr.usr_estado) = 'A'"), QStringLiteral("order by usr_nombre")});
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("usuarioid")).asInteger();
}

// Applies the groups of the session's user, company and module.
void aplicarPermisosDeSesion(QMenuBar *menu)
{
    const Session &s = session();
    data::DataSet q(QStringLiteral("qryPermisos"), &dm().puntoventa);

    const qlonglong usuarioId = idUsuarioEnCompania(q);
    const QString compania = sql::number(s.CompaniaActual, QStringLiteral("la compañía"));

    q.close();
    q.setSql({QStringLiteral("select *"), QStringLiteral("  from grupo_opciones"),
              QStringLiteral(" where companiaid = ") + compania,
              QStringLiteral("   and modulo     = '") + sql::text(s.ModuloActual) + QLatin1Char('\'')});
    q.open();
    if (q.isEmpty()) {
        // Without groups every entry is visible; this also undoes the
        // permissions of a previous company or a hidden menu.
        mostrarTodo(menu, nullptr, 1);
        return;
    }

    q.close();
    q.setSql({QStringLiteral("select gru.*,"), QStringLiteral("      grd.*,"), QStringLiteral("      gou.*"),
              QStringLiteral(" from grupo_opciones gru,"), QStringLiteral("      grupo_opciones_detalle grd,"),
              QStringLiteral("      grupo_opciones_usuario gou"), QStringLiteral("where gru.companiaid = ") + compania,
              QStringLiteral("  and gru.modulo     = '") + sql::text(s.ModuloActual) + QLatin1Char('\''),
              QStringLiteral("  and grd.id_grupo_opciones = gru.id_grupo_opciones"),
              QStringLiteral("  and gou.id_grupo_opciones = gru.id_grupo_opciones"),
              QStringLiteral("  and gou.usuarioid = ") + QString::number(usuarioId)});
    q.open();
    aplicarPermisos(menu, nullptr, 1, q);
}

} // namespace

QStringList &ListaRutasMenu()
{
    static QStringList lista;
    return lista;
}

QString RutaMenu(QMenuBar *menu, QAction *item, const QString &suffix)
{
    QString ruta;
    if (!rutaDe(menu, nullptr, item, QString(), ruta))
        return {};
    return suffix.isEmpty() ? ruta : ruta + QLatin1Char('.') + suffix;
}

void RecorrerMenu(QMenuBar *menu, QAction *parent)
{
    recorrer(menu, parent, parent ? RutaMenu(menu, parent) : QString());
}

void DeshabilitarMenu(QMenuBar *menu)
{
    // The list describes the menu once; refilling it (instead of appending
    // on every call) keeps repeated calls from growing it.
    ListaRutasMenu().clear();
    RecorrerMenu(menu);
    for (const QString &texto : std::as_const(ListaRutasMenu())) {
        QAction *item = opcionPorRuta(menu, texto.left(texto.indexOf(QLatin1Char('['))));
        if (item)
            item->setVisible(item->property("tag").toInt() == kTagVisibleSiempre);
    }
}

void CargarPermisosMenu(QMenuBar *menu)
{
    try {
        aplicarPermisosDeSesion(menu);
    } catch (...) {
        // Permissions that could not be read grant nothing.
        DeshabilitarMenu(menu);
        throw;
    }
}

QList<OpcionMenu> ListaOpcionesMenu(QMenuBar *menu)
{
    QList<OpcionMenu> opciones;
    listarOpciones(menu, nullptr, 1, opciones);
    return opciones;
}

bool OpcionVisible(QAction *item)
{
    if (!item->isVisible())
        return false;
    const QList<QObject *> contenedores = item->associatedObjects();
    for (QObject *contenedor : contenedores) {
        if (auto *menu = qobject_cast<QMenu *>(contenedor))
            return OpcionVisible(menu->menuAction());
    }
    return true;
}

} // namespace rbi
