/*
 * Builds the product search dialog: two radio groups choose the field searched and the active or
 * inactive status, a text box takes the search text in upper case, and a grid lists the matching
 * products. sqlConsulta builds the statement from those three inputs and query runs it through
 * abrirSiCambio. A hidden panel holding a second grid and its own data set lies in the same layout
 * cell as the product grid; mostrarExistencia fills it with one product's stock per warehouse and
 * raises it over the list, and its "Cerrar" button hides it again. The two data sets share the
 * same connection but are filled independently.
 */
#include "common/uconsultararticulos.h"

#include "common/datamodulo.h"
#include "common/rejillabusqueda.h"
#include "common/session.h"
#include "common/ui/radiogroup.h"
#include "data/messages.h"
#include "data/sqlsplice.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rbi {

namespace {

// The order must match the Busqueda enum: sqlConsulta switches on the group's index, and
// opcionElegida takes the label for the prompt from this list.
const QStringList &opcionesBusqueda()
{
    static const QStringList items{QStringLiteral("Codigo"), QStringLiteral("Descripción"),
                                   QStringLiteral("Referencia"), QStringLiteral("Código Barra")};
    return items;
}

// The order must match the Status enum; sqlConsulta maps Inactivos to 'I' and any other index to
// 'A'.
const QStringList &opcionesStatus()
{
    static const QStringList items{QStringLiteral("Activos"), QStringLiteral("Inactivos")};
    return items;
}

QPushButton *boton(const QString &texto, const char *nombre, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

} // namespace

TFConsultarArticulos::TFConsultarArticulos(QWidget *parent)
    : DialogoConsulta("FConsultarArticulos", QStringLiteral("Consulta de Productos"), parent)
    , m_qryArticulos(QStringLiteral("qryArticulos"), &dm().puntoventa)
    , m_qryExistencia(QStringLiteral("qryExistencia"), &dm().puntoventa)
{
    resize(820, 480);

    m_busqueda = new ui::RadioGroup(QStringLiteral("Búsqueda por"), opcionesBusqueda(), this);
    m_busqueda->setObjectName(QStringLiteral("rgBusqueda"));
    m_busqueda->setColumns(4);
    // The dialog starts out searching by description and listing active products.
    m_busqueda->setItemIndex(Descripcion);
    m_status = new ui::RadioGroup(QStringLiteral("Status"), opcionesStatus(), this);
    m_status->setObjectName(QStringLiteral("rgStatus"));
    m_status->setColumns(2);
    m_status->setItemIndex(Activos);
    // Clicks in either group go through opcionElegida, so a change of status also rewrites the
    // prompt and runs the search again.
    for (ui::RadioGroup *grupo : {m_busqueda, m_status})
        connect(grupo, &ui::RadioGroup::clicked, this, [this] { guarded([this] { opcionElegida(); }); });

    m_lblDato = new QLabel(QStringLiteral("Digite la Descripción"), this);
    m_lblDato->setObjectName(QStringLiteral("lbldato"));
    m_dato = new QLineEdit(this);
    m_dato->setObjectName(QStringLiteral("editdato"));
    m_dato->setToolTip(QStringLiteral("Escriba la descripción o parte de lo que desea consultar."));
    setCajaBusqueda(m_dato, true);
    // Upper-case input, keeping the cursor where the user types.
    connect(m_dato, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // textEdited is emitted only for the user's edits, not for setText, so this rewrite does
        // not call itself again; the cursor is saved because setText moves it to the end.
        const QString mayusculas = texto.toUpper();
        if (mayusculas != texto) {
            const int cursor = m_dato->cursorPosition();
            m_dato->setText(mayusculas);
            m_dato->setCursorPosition(cursor);
        }
    });

    m_rejilla = crearRejilla(&m_qryArticulos,
                             {{QStringLiteral("ART_CODIGO"), QStringLiteral("Código"), true},
                              {QStringLiteral("ART_DESCRIPCION"), QStringLiteral("Descripción"), true},
                              {QStringLiteral("ART_REFERENCIA"), QStringLiteral("Referencia"), true},
                              {QStringLiteral("ART_EMPAQUE"), QStringLiteral("Empaque"), true},
                              {QStringLiteral("ART_PRECIO"), QStringLiteral("Precio"), true},
                              {QStringLiteral("ara_existencia"), QStringLiteral("Existencia"), true}},
                             "rax");
    m_rejilla->setColumnasMonto(
        {QStringLiteral("Art_precio_itbis"), QStringLiteral("Art_precio"), QStringLiteral("Ara_existencia")});
    m_rejilla->setColumnWidth(1, 280);
    // A double click shows the product's stock instead of choosing it.
    disconnect(m_rejilla, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(m_rejilla, &QAbstractItemView::doubleClicked, this,
            [this] { guarded([this] { mostrarExistencia(art_Codigo()); }); });

    // The stock panel lies over the product grid while it is shown.
    m_almacenes = new QFrame(this);
    m_almacenes->setObjectName(QStringLiteral("pnlAlmacenes"));
    m_almacenes->setFrameShape(QFrame::Panel);
    m_almacenes->setFrameShadow(QFrame::Raised);
    m_almacenes->setAutoFillBackground(true);
    auto *titulo = new QLabel(QStringLiteral("Existencia por Almacenes"), m_almacenes);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    QPushButton *cerrar = boton(QStringLiteral("Cerrar"), "btnCerrar", m_almacenes);
    cerrar->setAutoDefault(false);
    // Hiding the panel uncovers the product grid below it, which keeps its rows and chosen row.
    connect(cerrar, &QPushButton::clicked, m_almacenes, &QWidget::hide);
    // The stock grid belongs to the panel and is bound to m_qryExistencia, not to the product
    // list.
    auto *rejillaExistencia = new RejillaBusqueda(
        &m_qryExistencia,
        {{QStringLiteral("art_codigo"), QStringLiteral("Código"), true},
         {QStringLiteral("art_descripcion"), QStringLiteral("Descripción Artículo"), true},
         {QStringLiteral("art_referencia"), QStringLiteral("Referencia"), true},
         {QStringLiteral("alm_codigo"), QStringLiteral("Cod. Alm."), true},
         {QStringLiteral("alm_descripcion"), QStringLiteral("Descripción Almacén"), true},
         {QStringLiteral("ara_existencia"), QStringLiteral("Existencia"), true}},
        m_almacenes);
    rejillaExistencia->setObjectName(QStringLiteral("dbgrd1"));
    rejillaExistencia->setColumnasMonto({QStringLiteral("ara_existencia")});
    rejillaExistencia->setColumnWidth(1, 220);
    rejillaExistencia->setColumnWidth(4, 180);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(titulo, 1);
    cabecera->addWidget(cerrar);
    auto *panel = new QVBoxLayout(m_almacenes);
    panel->addLayout(cabecera);
    panel->addWidget(rejillaExistencia, 1);
    m_almacenes->hide();

    auto *opciones = new QHBoxLayout;
    opciones->addWidget(m_busqueda, 3);
    opciones->addWidget(m_status, 1);
    auto *dato = new QHBoxLayout;
    dato->addWidget(m_lblDato);
    dato->addWidget(m_dato, 1);
    auto *resultados = new QGridLayout;
    resultados->addWidget(m_rejilla, 0, 0);
    // The panel is put in the same grid cell as the product grid, so when it is shown it covers
    // the list instead of taking more room.
    resultados->addWidget(m_almacenes, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(opciones);
    layout->addLayout(dato);
    layout->addLayout(resultados, 1);
    layout->addLayout(crearBotones());
}

TFConsultarArticulos::~TFConsultarArticulos() = default;

QStringList TFConsultarArticulos::sqlConsulta() const
{
    const Session &s = session();
    // The price with ITBIS is the price times one plus the percentage over 100, with a missing
    // percentage counted as 0: price 100 at 18 gives 118. Stock is the sum over every warehouse
    // row of the product in the same company.
    QStringList sql{
        QStringLiteral("select art.*,art.art_precio*(1+(isnull(art.art_porciento_itbis,0)/100)) art_precio_itbis,"),
        QStringLiteral("(select sum(ara.ara_existencia) from articulos_almacen ara"),
        QStringLiteral("where ara.cia_codigo = art.cia_codigo and ara.art_codigo = art.art_codigo) ara_existencia"),
        QStringLiteral("  from articulos art"),
        QStringLiteral(" where art.cia_codigo = '") + sql::text(s.CompaniaActual) + QLatin1Char('\'')};
    // Without a current inventory type, products of every type are listed.
    if (!s.TipoInventarioActual.isEmpty())
        sql << QStringLiteral(" and art.tpi_codigo = '") + sql::text(s.TipoInventarioActual) + QLatin1Char('\'');

    const int opcion = m_busqueda->itemIndex();
    // The text is escaped before the empty test and is not trimmed, so a single space still adds a
    // filter.
    const QString texto = sql::text(m_dato->text());
    if (!texto.isEmpty()) {
        switch (opcion) {
        case Codigo:
            // Both sides are upper-cased, so the match ignores case even though the text box
            // already holds upper-case text.
            sql << QStringLiteral("   and upper(art.art_codigo) like upper('%") + texto + QStringLiteral("%')");
            break;
        case Descripcion:
            sql << QStringLiteral("   and upper(art.art_descripcion) like upper('%") + texto + QStringLiteral("%')");
            break;
        case Referencia:
            sql << QStringLiteral("   and upper(art.art_referencia) like upper('%") + texto + QStringLiteral("%')");
            break;
        case CodigoBarra:
            // A bar code is matched whole.
            sql << QStringLiteral("   and upper(art.art_codigo_barra) =  upper('") + texto + QStringLiteral("')");
            break;
        default:
            break;
        }
    }

    // Only one status is listed at a time; there is no choice that lists both.
    const QString estado = m_status->itemIndex() == Inactivos ? QStringLiteral("I") : QStringLiteral("A");
    sql << QStringLiteral("and art.art_estado = '") + estado + QLatin1Char('\'');

    // Searches by reference and by bar code are both ordered by reference.
    switch (opcion) {
    case Codigo:
        sql << QStringLiteral(" order by art.art_codigo");
        break;
    case Descripcion:
        sql << QStringLiteral(" order by art.art_descripcion");
        break;
    default:
        sql << QStringLiteral(" order by art.art_referencia");
        break;
    }
    return sql;
}

void TFConsultarArticulos::query()
{
    abrirSiCambio(m_qryArticulos, sqlConsulta());
}

void TFConsultarArticulos::mostrarExistencia(const QString &articulo)
{
    // An empty code, when no row is chosen, leaves the panel as it was.
    if (articulo.isEmpty())
        return;
    m_qryExistencia.close();
    // Unlike the product list, this statement takes the company and the product as bound
    // parameters.
    m_qryExistencia.setSql(
        {QStringLiteral("select art.art_codigo,art.art_descripcion,art.art_referencia,"),
         QStringLiteral("ara.ara_existencia,ara.alm_codigo,"), QStringLiteral("alm.alm_descripcion"),
         QStringLiteral("  from articulos art"),
         QStringLiteral("inner join articulos_almacen ara on art.cia_codigo = ara.cia_codigo"),
         QStringLiteral("and art.art_codigo = ara.art_codigo"),
         QStringLiteral("inner join almacenes alm on ara.cia_codigo = alm.cia_codigo"),
         QStringLiteral("and ara.alm_codigo = alm.alm_codigo"), QStringLiteral(" where art.cia_codigo = :cia_codigo"),
         QStringLiteral("   and ara.art_codigo = :art_codigo"), QStringLiteral(" order by art.art_descripcion")});
    m_qryExistencia.setParam(QStringLiteral("cia_codigo"), session().CompaniaActual);
    m_qryExistencia.setParam(QStringLiteral("art_codigo"), articulo);
    // The panel is shown only after the open; if it throws, the panel stays as it was.
    m_qryExistencia.open();
    m_almacenes->show();
    m_almacenes->raise();
}

QString TFConsultarArticulos::art_Codigo() const
{
    // Reads the art_Codigo column of the grid's chosen row.
    return m_rejilla->valorElegido(QStringLiteral("art_Codigo")).toString();
}

void TFConsultarArticulos::opcionElegida()
{
    // An index outside the list gives an empty label. Codigo gets "Digite el Codigo"; the other
    // options get "la", such as "Digite la Referencia".
    const QString item = opcionesBusqueda().value(m_busqueda->itemIndex());
    m_lblDato->setText((m_busqueda->itemIndex() == Codigo ? QStringLiteral("Digite el ") : QStringLiteral("Digite la "))
                       + item);
    m_dato->setFocus();
    // Each choice reruns the search at once, keeping the text already typed.
    query();
}

void TFConsultarArticulos::alActivar()
{
    buscarGuardado();
    // Focus goes to the text box after the search, so the user can type at once.
    m_dato->setFocus();
}

} // namespace rbi
