#include "app/menuprincipal.h"

#include "app/geometriaventanas.h"
#include "app/memoriatrabajo.h"
#include "app/menuarbol.h"
#include "app/password.h"
#include "app/useleccionarcompania.h"
#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/busqueda.h"
#include "common/datamodulo.h"
#include "common/permisosmenu.h"
#include "common/report/reportwindow.h"
#include "common/session.h"
#include "common/sessionsql.h"
#include "common/ui/childwindow.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/mnemonics.h"
#include "common/ui/navigator.h"
#include "data/atomicfile.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/paths.h"
#include "output/outputservices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace rbi {

namespace {

TFMenuPrincipal *g_principal = nullptr;

// The caption with an "&" before the first letter not yet taken in its menu
// (word initials first), so that Alt+letter reaches every menu and entry.
// A caption that already has one keeps it.
QString conMnemonico(const QString &caption, QString &usadas)
{
    if (caption.contains(QLatin1Char('&'))) {
        const int i = caption.indexOf(QLatin1Char('&'));
        if (i + 1 < caption.size())
            usadas += caption.at(i + 1).toLower();
        return caption;
    }
    const auto libre = [&](int i) {
        const QChar c = caption.at(i);
        return c.isLetterOrNumber() && c.unicode() < 128 && !usadas.contains(c.toLower());
    };
    int elegida = -1;
    for (int i = 0; i < caption.size() && elegida < 0; ++i)
        if ((i == 0 || caption.at(i - 1) == QLatin1Char(' ')) && libre(i))
            elegida = i;
    for (int i = 0; i < caption.size() && elegida < 0; ++i)
        if (libre(i))
            elegida = i;
    if (elegida < 0)
        return caption;
    usadas += caption.at(elegida).toLower();
    return caption.left(elegida) + QLatin1Char('&') + caption.mid(elegida);
}

// The window area: teal, with a picture stretched over it.
class AreaVentanas : public QMdiArea {
public:
    explicit AreaVentanas(QWidget *parent)
        : QMdiArea(parent)
    {
        setObjectName(QStringLiteral("areaVentanas"));
        setBackground(QColor(0x00, 0x80, 0x80));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(viewport());
        p.drawPixmap(viewport()->rect(), fondo());
    }

private:
    // A chart motif drawn once at a fixed size and scaled to the area.
    static const QPixmap &fondo()
    {
        static QPixmap pm = [] {
            QPixmap img(960, 600);
            img.fill(QColor(0x00, 0x80, 0x80));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            const QColor claro(255, 255, 255, 40);
            const QColor medio(255, 255, 255, 70);
            // Grid lines.
            p.setPen(QPen(claro, 1));
            for (int y = 140; y <= 520; y += 38)
                p.drawLine(120, y, 840, y);
            // Bars.
            const int alturas[] = {120, 190, 150, 240, 210, 290, 260, 330, 300, 360};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 10; ++i) {
                p.setBrush(i % 2 ? medio : claro);
                p.drawRoundedRect(QRectF(140 + i * 68, 520 - alturas[i], 44, alturas[i]), 4, 4);
            }
            // Trend line.
            QPainterPath linea;
            for (int i = 0; i < 10; ++i) {
                const QPointF pt(162 + i * 68, 500 - alturas[i] - 20);
                i ? linea.lineTo(pt) : linea.moveTo(pt);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(255, 255, 255, 120), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(linea);
            // Axis and title.
            p.setPen(QPen(QColor(255, 255, 255, 110), 3));
            p.drawLine(120, 520, 850, 520);
            p.drawLine(120, 520, 120, 120);
            QFont f = p.font();
            f.setPixelSize(44);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(255, 255, 255, 90));
            p.drawText(QRect(0, 40, 960, 70), Qt::AlignCenter, QStringLiteral("Reportería (BI)"));
            return img;
        }();
        return pm;
    }
};

// Tool button glyphs, drawn so that the program ships no image files.
QIcon iconoCompania()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0xD0, 0xA0, 0x40));
    p.drawRect(3, 6, 9, 12);
    p.setBrush(QColor(0x60, 0x90, 0xC0));
    p.drawRect(12, 10, 6, 8);
    p.setBrush(Qt::white);
    for (int y = 8; y < 16; y += 3) {
        p.drawRect(5, y, 2, 2);
        p.drawRect(8, y, 2, 2);
    }
    return QIcon(pm);
}

QIcon iconoBuscar()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 2));
    p.setBrush(QColor(0xC0, 0xE0, 0xFF));
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.setPen(QPen(QColor(0x50, 0x30, 0x10), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(17, 17));
    return QIcon(pm);
}

QIcon iconoSalir()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0x90, 0x60, 0x30));
    p.drawRect(4, 2, 9, 16);
    p.setPen(QPen(QColor(0xA0, 0x00, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(18, 10));
    p.drawLine(QPointF(15, 7), QPointF(18, 10));
    p.drawLine(QPointF(15, 13), QPointF(18, 10));
    return QIcon(pm);
}

// The control the focus tracking follows: an editor inside a data grid
// counts as the grid.
QWidget *controlDe(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<ui::DataGrid *>(p))
            return p;
    return w;
}

bool esEditSimple(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) && ui::dataField(w).isEmpty();
}

} // namespace

struct TFMenuPrincipal::Private {
    AreaVentanas *area = nullptr;
    QMenuBar *menu = nullptr;
    ui::Navigator *navegador = nullptr;
    QToolButton *spCiaLoc = nullptr;
    QToolButton *spBuscar = nullptr;
    QToolButton *btnSalir = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *paneles[4] = {};
    Ejecutores ejecutores;
    bool seguimientoFoco = false;
    bool terminar = false;
    bool ofreciendoCompania = false; // the company choice offered for an empty menu is open
    QMetaObject::Connection foco;
    QMetaObject::Connection activacion;
    QMenu *acciones = nullptr;
    QMenu *recientes = nullptr;
    QAction *accImprimir = nullptr;
    QAction *accBuscar = nullptr;
    QAction *accCompania = nullptr;
    QAction *accUltimo = nullptr;
    QLabel *aviso = nullptr;
    QTimer *finAviso = nullptr;
    QString ultimoArchivo; // the last file written in this session
};

TFMenuPrincipal::TFMenuPrincipal(QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<Private>())
{
    g_principal = this;
    setObjectName(QStringLiteral("FMenuPrincipal"));
    setWindowTitle(QStringLiteral("Reporteria (BI)"));
    d->area = new AreaVentanas(this);
    setCentralWidget(d->area);
    rbi::setAreaVentanas(d->area);
    crearMenu();
    crearBarraHerramientas();
    crearBarraEstado();
    // Enter as Tab (the application's message hook).
    qApp->installEventFilter(this);
    // The search button follows the number of child windows too.
    d->activacion = connect(d->area, &QMdiArea::subWindowActivated, this, [this] {
        actualizarAcciones();
        if (d->seguimientoFoco)
            ControlChange(QApplication::focusWidget());
    });
    setWindowState(Qt::WindowMaximized);
}

TFMenuPrincipal::~TFMenuPrincipal()
{
    qApp->removeEventFilter(this);
    // The child windows outlive this body (the base class frees them) and
    // their closing activates the next one: nothing that reads the private
    // part may run from then on.
    d->seguimientoFoco = false;
    disconnect(d->foco);
    disconnect(d->activacion);
    // Close the child windows while the window is still whole.
    for (QMdiSubWindow *ventana : d->area->subWindowList())
        delete ventana;
    if (rbi::areaVentanas() == d->area)
        rbi::setAreaVentanas(nullptr);
    setNavegador(nullptr);
    output::setWrittenFileNotifier({});
    if (g_principal == this)
        g_principal = nullptr;
}

TFMenuPrincipal *TFMenuPrincipal::instance()
{
    return g_principal;
}

void TFMenuPrincipal::setEjecutores(Ejecutores ejecutores)
{
    d->ejecutores = std::move(ejecutores);
}

bool TFMenuPrincipal::terminar() const
{
    return d->terminar;
}

QMdiArea *TFMenuPrincipal::areaVentanas() const
{
    return d->area;
}
QMenuBar *TFMenuPrincipal::MainMenu1() const
{
    return d->menu;
}
ui::Navigator *TFMenuPrincipal::gbl_Toolbar() const
{
    return d->navegador;
}
QToolButton *TFMenuPrincipal::spCiaLoc() const
{
    return d->spCiaLoc;
}
QToolButton *TFMenuPrincipal::spBuscar() const
{
    return d->spBuscar;
}
QToolButton *TFMenuPrincipal::Btn_Salir() const
{
    return d->btnSalir;
}
QLabel *TFMenuPrincipal::lblVersion() const
{
    return d->lblVersion;
}
QLabel *TFMenuPrincipal::panel(int index) const
{
    return index >= 0 && index < 4 ? d->paneles[index] : nullptr;
}

QAction *TFMenuPrincipal::entradaMenu(const QString &itemName) const
{
    for (QAction *a : d->menu->findChildren<QAction *>(itemName))
        return a;
    return nullptr;
}

void TFMenuPrincipal::crearMenu()
{
    d->menu = new QMenuBar(this);
    d->menu->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(d->menu);

    // Each entry opens its window kind ("Salir1" closes the active window).
    auto conectar = [this](QAction *accion, const QString &nombre) {
        if (nombre == QLatin1String("Salir1")) {
            connect(accion, &QAction::triggered, this, [] { guarded([] { CerrarVentanaActiva(); }); });
            return;
        }
        accion->setEnabled(WindowRegistry::find(nombre) != nullptr);
        connect(accion, &QAction::triggered, this, [nombre] { guarded([&] { AbrirVentana(nombre); }); });
    };

    const QList<MenuItem> arbol = menuTree();
    QString usadasArriba;
    for (const MenuItem &m : arbol)
        if (m.caption.contains(QLatin1Char('&')))
            conMnemonico(m.caption, usadasArriba);
    for (const MenuItem &m : arbol) {
        const QString titulo = conMnemonico(m.caption, usadasArriba);
        if (m.role != MenuItem::Role::Menu) {
            auto *accion = new QAction(titulo, d->menu);
            accion->setProperty("caption", m.caption);
            accion->setObjectName(m.name);
            d->menu->addAction(accion);
            conectar(accion, m.name);
            if (m.role == MenuItem::Role::Command)
                crearMenuAcciones(accion, conMnemonico(QStringLiteral("Acciones"), usadasArriba));
            continue;
        }
        QMenu *sub = d->menu->addMenu(titulo);
        sub->menuAction()->setProperty("caption", m.caption);
        sub->setObjectName(m.name + QStringLiteral("Menu"));
        QString usadas;
        sub->menuAction()->setObjectName(m.name);
        for (const MenuItem &e : m.entries) {
            QAction *accion = nullptr;
            if (e.role == MenuItem::Role::Separator) {
                accion = sub->addSeparator();
                accion->setText(QStringLiteral("-"));
                accion->setObjectName(e.name);
                continue;
            }
            accion = sub->addAction(conMnemonico(e.caption, usadas));
            accion->setProperty("caption", e.caption);
            accion->setObjectName(e.name);
            if (!e.shortcut.isEmpty())
                accion->setShortcut(QKeySequence(e.shortcut));
            conectar(accion, e.name);
        }
    }
}

void TFMenuPrincipal::crearMenuAcciones(QAction *antesDe, const QString &titulo)
{
    d->acciones = new QMenu(titulo, d->menu);
    d->acciones->setObjectName(QStringLiteral("mnuAccionesMenu"));
    d->acciones->menuAction()->setObjectName(QStringLiteral("mnuAcciones"));
    d->acciones->menuAction()->setProperty(kFueraDePermisos, true);
    d->menu->insertMenu(antesDe, d->acciones);

    auto accion = [this](const char *nombre, const QString &titulo, const QKeySequence &tecla, auto alElegir) {
        QAction *a = d->acciones->addAction(titulo);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, [alElegir] { guarded(alElegir); });
        return a;
    };
    d->accImprimir = accion("accImprimir", QStringLiteral("&Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        auto *frame = d->area->activeSubWindow();
        auto *reporte = frame ? qobject_cast<report::ReportWindow *>(frame->widget()) : nullptr;
        if (reporte && reporte->btnImprimir->isEnabled())
            reporte->btnImprimir->click();
    });
    d->accBuscar = accion("accBuscar", QStringLiteral("&Buscar"), QKeySequence(Qt::Key_F3), [this] {
        if (d->spBuscar->isEnabled())
            spBuscarClick();
    });
    d->accCompania = accion("accCompania", QStringLiteral("Cambiar &compañía o localidad"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [this] {
                                if (d->spCiaLoc->isEnabled())
                                    spCiaLocClick();
                            });
    d->acciones->addSeparator();
    d->accUltimo = accion("accUltimoArchivo", QStringLiteral("Abrir ú&ltimo archivo"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), [this] { abrirUltimoArchivo(); });
    d->recientes = d->acciones->addMenu(QStringLiteral("Archivos &recientes"));
    d->recientes->setObjectName(QStringLiteral("mnuRecientes"));
    // Windows shows the keys of a menu's entries; some desktops hide them.
    for (QAction *a : d->acciones->actions())
        a->setShortcutVisibleInContextMenu(true);
    d->accImprimir->setEnabled(false);
    d->accBuscar->setEnabled(false);
    d->accCompania->setEnabled(false);
    actualizarRecientes();
}

QMenu *TFMenuPrincipal::menuAcciones() const
{
    return d->acciones;
}

QMenu *TFMenuPrincipal::menuRecientes() const
{
    return d->recientes;
}

QString TFMenuPrincipal::ultimoArchivo() const
{
    if (!d->ultimoArchivo.isEmpty())
        return d->ultimoArchivo;
    return memoria::activa() ? memoria::archivosRecientes(session().UsuarioActual).value(0) : QString();
}

void TFMenuPrincipal::abrirUltimoArchivo()
{
    const QString path = ultimoArchivo();
    if (path.isEmpty()) {
        showMessage(QStringLiteral("Todavía no se ha escrito ningún archivo."));
        return;
    }
    abrirArchivo(path);
}

void TFMenuPrincipal::abrirArchivo(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("El archivo %1 ya no existe.").arg(QDir::toNativeSeparators(path)));
    const QString sufijo = QFileInfo(path).suffix().toLower();
    if (sufijo == QLatin1String("xlsx") || sufijo == QLatin1String("xls")) {
        AbrirEnExcel(path);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showMessage(
            QStringLiteral("No se encontró un programa para abrir el archivo %1.").arg(QDir::toNativeSeparators(path)),
            MessageKind::Warning);
}

void TFMenuPrincipal::actualizarRecientes()
{
    if (!d->recientes)
        return;
    d->recientes->clear();
    QStringList lista;
    if (memoria::activa())
        lista = memoria::archivosRecientes(session().UsuarioActual);
    else if (!d->ultimoArchivo.isEmpty())
        lista << d->ultimoArchivo;
    for (int i = 0; i < lista.size(); ++i) {
        const QString &path = lista.at(i);
        QAction *a = d->recientes->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        a->setToolTip(QDir::toNativeSeparators(path));
        a->setStatusTip(QDir::toNativeSeparators(path));
        connect(a, &QAction::triggered, this, [this, path] { guarded([&] { abrirArchivo(path); }); });
    }
    d->recientes->setEnabled(!lista.isEmpty());
    d->accUltimo->setEnabled(!ultimoArchivo().isEmpty());
}

void TFMenuPrincipal::actualizarAcciones()
{
    if (!d->accImprimir)
        return;
    auto *frame = d->area->activeSubWindow();
    d->accImprimir->setEnabled(frame && qobject_cast<report::ReportWindow *>(frame->widget()));
}

void TFMenuPrincipal::habilitarCiaLoc(bool habilitado)
{
    d->spCiaLoc->setEnabled(habilitado);
    if (d->accCompania)
        d->accCompania->setEnabled(habilitado);
}

void TFMenuPrincipal::archivoEscrito(const QString &path)
{
    d->ultimoArchivo = path;
    if (memoria::activa()) {
        QString error;
        if (!memoria::anotarArchivo(session().UsuarioActual, path, &error))
            aviso(QStringLiteral("No se guardó la lista de archivos recientes: ") + error);
    }
    actualizarRecientes();
}

void TFMenuPrincipal::aviso(const QString &texto)
{
    d->aviso->setText(texto);
    d->aviso->setToolTip(texto);
    d->finAviso->start();
}

void TFMenuPrincipal::crearBarraHerramientas()
{
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("Panel1"));
    barra->setMovable(false);
    barra->setFloatable(false);
    barra->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, barra);

    d->navegador = new ui::Navigator(barra);
    barra->addWidget(d->navegador);
    setNavegador(d->navegador);
    barra->addSeparator();

    auto boton = [barra](const char *nombre, const QIcon &icono, const QString &ayuda) {
        auto *b = new QToolButton(barra);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(icono);
        b->setToolTip(ayuda);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
        return b;
    };
    d->spCiaLoc = boton("spCiaLoc", iconoCompania(), QStringLiteral("Companias/Localidades"));
    d->spCiaLoc->setEnabled(false);
    connect(d->spCiaLoc, &QToolButton::clicked, this, [this] { guarded([this] { spCiaLocClick(); }); });
    d->spBuscar = boton("spBuscar", iconoBuscar(), QStringLiteral("Buscar"));
    d->spBuscar->setEnabled(false);
    connect(d->spBuscar, &QToolButton::clicked, this, [this] { guarded([this] { spBuscarClick(); }); });
    d->btnSalir = boton("Btn_Salir", iconoSalir(), QStringLiteral("Salir (Ctrl F4)"));
    connect(d->btnSalir, &QToolButton::clicked, this, [] { guarded([] { CerrarVentanaActiva(); }); });
    // Ctrl+F4 (the hint) closes the active child window on every platform:
    // see eventFilter().

    auto *relleno = new QWidget(barra);
    relleno->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra->addWidget(relleno);
    d->lblVersion = new QLabel(QStringLiteral("12.2"), barra);
    d->lblVersion->setObjectName(QStringLiteral("lblVersion"));
    d->lblVersion->setContentsMargins(0, 0, 8, 0);
    barra->addWidget(d->lblVersion);
}

void TFMenuPrincipal::crearBarraEstado()
{
    auto *barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(barra);
    const int anchos[4] = {100, 100, 400, 50};
    for (int i = 0; i < 4; ++i) {
        auto *p = new QLabel(barra);
        p->setObjectName(QStringLiteral("Panel%1").arg(i));
        // The panels keep their widths and grow only when the text (the
        // long date of the second one) would not fit.
        p->setMinimumWidth(anchos[i]);
        p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        barra->addWidget(p);
        d->paneles[i] = p;
    }
    // The last file written has a place of its own at the right end, so that
    // the user, date and location panels stay in view; a click on its name
    // opens the folder that holds it.
    d->aviso = new QLabel(barra);
    d->aviso->setObjectName(QStringLiteral("lblAviso"));
    d->aviso->setContentsMargins(8, 0, 8, 0);
    d->aviso->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    barra->addWidget(d->aviso, 1);
    d->finAviso = new QTimer(this);
    d->finAviso->setSingleShot(true);
    d->finAviso->setInterval(20000);
    connect(d->finAviso, &QTimer::timeout, d->aviso, &QLabel::clear);
    auto *archivo = new QLabel(barra);
    archivo->setObjectName(QStringLiteral("lblArchivo"));
    archivo->setTextFormat(Qt::RichText);
    archivo->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    archivo->setContentsMargins(8, 0, 8, 0);
    connect(archivo, &QLabel::linkActivated, this, [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    barra->addPermanentWidget(archivo);
    QPointer<QLabel> destino = archivo;
    QPointer<TFMenuPrincipal> principal = this;
    output::setWrittenFileNotifier([destino, principal](const QString &path) {
        if (!destino || !principal)
            return;
        principal->archivoEscrito(path);
        const QFileInfo info(path);
        destino->setText(QStringLiteral("Archivo guardado: <a href=\"%1\">%2</a>")
                             .arg(QUrl::fromLocalFile(info.absolutePath()).toString().toHtmlEscaped(),
                                  info.fileName().toHtmlEscaped()));
        destino->setToolTip(QDir::toNativeSeparators(info.absoluteFilePath())
                            + QStringLiteral("\nHaga clic para abrir la carpeta."));
    });
}

bool TFMenuPrincipal::usuarioConectado() const
{
    return !session().UsuarioActual.trimmed().isEmpty();
}

void TFMenuPrincipal::aplicarPermisos()
{
    CargarPermisosMenu(d->menu);
    if (hayOpcionesMenu())
        return;
    // A user whose groups grant nothing in this company would face an empty
    // menu bar without a word: say why, and offer another company when there
    // is one to choose (not in automation, where nobody could answer).
    // A company named "..., S.R.L." ends the sentence with its own period.
    QString motivo = QStringLiteral("El usuario %1 no tiene opciones del menú en la compañía %2")
                         .arg(session().UsuarioActual.trimmed(), session().DescripcionCompaniaActual.trimmed());
    if (!motivo.endsWith(QLatin1Char('.')))
        motivo += QLatin1Char('.');
    const bool otraCompania = dm().qry_companias.recordCount() > 1 && !d->ofreciendoCompania && !output::batchMode();
    if (!otraCompania) {
        showMessage(motivo + QStringLiteral(" Consulte con el administrador."), MessageKind::Warning);
        return;
    }
    if (!askYesNo(motivo + QStringLiteral("\n¿Desea elegir otra compañía?"), QStringLiteral("Sin opciones")))
        return;
    d->ofreciendoCompania = true;
    spCiaLocClick();
    d->ofreciendoCompania = false;
}

bool TFMenuPrincipal::hayOpcionesMenu() const
{
    // The entries tagged 99 stay visible for everyone ("Salir").
    for (QAction *entrada : d->menu->actions())
        if (entrada->isVisible() && !entrada->isSeparator() && entrada->property("tag").toInt() != 99
            && !entrada->property(kFueraDePermisos).toBool())
            return true;
    return false;
}

void TFMenuPrincipal::ocultarMenu()
{
    DeshabilitarMenu(d->menu);
}

int TFMenuPrincipal::ejecutarLogin(TFPassWord &dialogo)
{
    return d->ejecutores.login ? d->ejecutores.login(dialogo) : dialogo.exec();
}

int TFMenuPrincipal::ejecutarSeleccion(TFSeleccionarCompania &dialogo)
{
    return d->ejecutores.seleccion ? d->ejecutores.seleccion(dialogo) : dialogo.exec();
}

void TFMenuPrincipal::FormCreate()
{
    Session &s = session();
    s.ModuloActual = QStringLiteral("BI");
    TFDataModulo &modulo = dm();
    // Without the database (already told at start-up) there is nothing to
    // log in to: the menu stays hidden and the window can only be closed.
    if (modulo.sinConexion()) {
        ocultarMenu();
        return;
    }

    // The login, only when the module has option groups.
    auto &q = modulo.qryUtility;
    q.close();
    q.setSql(statements::moduleGroups(s.ModuloActual));
    q.open();
    if (!q.isEmpty()) {
        TFPassWord login(this);
        connect(&login, &TFPassWord::terminarAplicacion, this, [this] { d->terminar = true; });
        if (ejecutarLogin(login) != QDialog::Accepted) {
            ocultarMenu();
            return;
        }
    }

    if (!s.CompaniaDefecto.isEmpty()) {
        // Back to the first company and location, as the session starts;
        // the permissions are those of the company the session ends in.
        modulo.qry_companias.setFilter(QString());
        modulo.qry_companias.setFiltered(false);
        modulo.qryLocalidades.setFilter(QString());
        modulo.qryLocalidades.setFiltered(false);
        if (usuarioConectado())
            aplicarPermisos();
        if (modulo.qry_companias.recordCount() > 1 || modulo.qryLocalidades.recordCount() > 1)
            habilitarCiaLoc(true);
    } else if (modulo.qry_companias.recordCount() > 1 || modulo.qryLocalidades.recordCount() > 1) {
        habilitarCiaLoc(true);
        TFSeleccionarCompania seleccion(this);
        if (ejecutarSeleccion(seleccion) == QDialog::Accepted) {
            if (usuarioConectado())
                aplicarPermisos();
        } else {
            ocultarMenu();
        }
    } else if (usuarioConectado()) {
        aplicarPermisos();
    }

    setWindowTitle(QStringLiteral("BI  [ ") + s.DescripcionCompaniaActual + QStringLiteral(" ]"));
    d->paneles[0]->setText(s.UsuarioActual);
    d->paneles[1]->setText(QLocale(QLocale::Spanish, QLocale::DominicanRepublic)
                               .toString(QDate::currentDate(), QStringLiteral("dd-MMMM-yyyy")));
    d->paneles[2]->setText(modulo.qryLocalidades.fieldByName(QStringLiteral("loc_descripcion")).asString());

    // The user is known: the last files are the user's.
    actualizarRecientes();

    // Focus tracking (the screen's focus-change hook).
    d->seguimientoFoco = true;
    d->foco = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { ControlChange(now); });
}

void TFMenuPrincipal::TituloModulo()
{
    setWindowTitle(QStringLiteral("BI  [ ") + session().DescripcionCompaniaActual + QStringLiteral(" ]"));
    d->paneles[0]->setText(session().UsuarioActual);
    d->paneles[2]->setText(dm().qryLocalidades.fieldByName(QStringLiteral("loc_descripcion")).asString());
    // Windows left open reload what they took from the previous company.
    for (QMdiSubWindow *sub : d->area->subWindowList())
        if (auto *hija = qobject_cast<ui::ChildWindow *>(sub->widget()))
            hija->sessionChanged();
}

void TFMenuPrincipal::spCiaLocClick()
{
    {
        TFSeleccionarCompania seleccion(this);
        if (ejecutarSeleccion(seleccion) == QDialog::Accepted) {
            if (usuarioConectado())
                aplicarPermisos();
        } else {
            ocultarMenu();
        }
    }
    TituloModulo();
}

void TFMenuPrincipal::spBuscarClick()
{
    QWidget *control = session().ControlActivo;
    if (!control)
        return;
    if (auto *grid = qobject_cast<ui::DataGrid *>(control)) {
        BuscarPorCampo(grid->selectedField());
    } else if (qobject_cast<QLineEdit *>(control) && !ui::dataField(control).isEmpty()) {
        BuscarPorCampo(ui::dataField(control));
    } else if (qobject_cast<QLineEdit *>(control)) {
        BuscarPorCampo(control->objectName().mid(4));
    }
}

void TFMenuPrincipal::ControlChange(QWidget *now)
{
    if (!d->seguimientoFoco)
        return;
    // Focus that moves to a popup or a dialog of its own keeps the control.
    d->spBuscar->setEnabled(false);
    QWidget *control = controlDe(now);
    session().ControlActivo = control;
    if (control && !d->area->subWindowList().isEmpty() && ui::hasSearchMarker(control))
        d->spBuscar->setEnabled(true);
    if (d->accBuscar)
        d->accBuscar->setEnabled(d->spBuscar->isEnabled());
}

// The child window a widget lies in (the scope of its window's mnemonics),
// or nullptr outside the child windows.
static QWidget *ventanaHijaDe(QWidget *widget, QMdiArea *area)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w))
            return frame->mdiArea() == area ? frame->widget() : nullptr;
    }
    return nullptr;
}

// Whether a widget lies in one of the program's own windows (the main window,
// its child windows, the program's dialogs) rather than in a standard dialog
// of the toolkit (file, print, message boxes), where Enter keeps its meaning.
static bool esVentanaPropia(QWidget *widget)
{
    QWidget *ventana = widget->window();
    if (ventana == g_principal)
        return true;
    return QString::fromLatin1(ventana->metaObject()->className()).startsWith(QLatin1String("rbi::"));
}

bool TFMenuPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+F4 closes the active child window, whatever the platform's frames
    // do with it: the key is claimed before any shortcut sees it.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
            && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (!key->isAutoRepeat())
                guarded([] { CerrarVentanaActiva(); });
            return true;
        }
    }
    // The keys of the program's own commands (Ctrl+Shift+E, Ctrl+Shift+A ...)
    // are the commands' in every field of the main window and its child
    // windows: some desktops give a text field Ctrl+Shift+E and Ctrl+Shift+A
    // (select to the end, deselect), Windows does not.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && d->acciones) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence tecla(key->keyCombination());
        for (QAction *accion : d->acciones->actions()) {
            if (accion->menu() || accion->isSeparator() || accion->shortcut() != tecla)
                continue;
            if (!accion->isEnabled())
                break;
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (!key->isAutoRepeat())
                accion->trigger();
            return true;
        }
    }
    // F10 takes the keyboard to the menu bar, as in Windows: the way to a
    // menu whose letter the window in front underlines too.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            for (QAction *arriba : d->menu->actions()) {
                if (arriba->isVisible() && arriba->isEnabled() && !arriba->isSeparator()) {
                    d->menu->setFocus(Qt::ShortcutFocusReason);
                    d->menu->setActiveAction(arriba);
                    break;
                }
            }
            return true;
        }
    }
    // Alt+letter belongs to the child window that has the focus when one of
    // its controls underlines that letter (its "Limpiar" before the menu's
    // "Salir"): the key is claimed before any shortcut sees it.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QChar letra = ui::altLetter(key);
        QWidget *hija = letra.isNull() ? nullptr : ventanaHijaDe(static_cast<QWidget *>(watched), d->area);
        if (hija && !ui::mnemonicTargets(hija, letra).isEmpty()) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (!key->isAutoRepeat())
                guarded([&] { ui::activateMnemonic(hija, letra); });
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter presses the focused button, as Space does (a dialog's
        // buttons do it already as its default buttons).
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && watched == QApplication::focusWidget()
            && esVentanaPropia(static_cast<QWidget *>(watched))) {
            auto *boton = qobject_cast<QPushButton *>(watched);
            if (boton && !boton->autoDefault() && !boton->isDefault() && boton->isEnabled()) {
                if (!key->isAutoRepeat())
                    boton->click();
                return true;
            }
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && watched == QApplication::focusWidget()
            && esVentanaPropia(static_cast<QWidget *>(watched))) {
            QWidget *control = session().ControlActivo;
            if (control && !ui::ownsEnter(control)
                && (esEditSimple(control) || qobject_cast<ui::DataGrid *>(control))) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(watched, &tab);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString TFMenuPrincipal::archivoSalida()
{
    return paths::baseFolder() + QStringLiteral("default.txt");
}

void TFMenuPrincipal::closeEvent(QCloseEvent *event)
{
    if (!askYesNo(QStringLiteral("¿Realmente desea cerrar la aplicación?"), QStringLiteral("Confirmación"))) {
        event->ignore();
        return;
    }
    // Each child window closes first: one with unsaved changes asks about
    // them and may keep the program open.
    d->area->closeAllSubWindows();
    for (QMdiSubWindow *sub : d->area->subWindowList()) {
        if (sub->isVisible()) {
            event->ignore();
            return;
        }
    }
    const QString ruta = archivoSalida();
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const bool escrito = guarded([&] {
        data::AtomicFile archivo(ruta);
        archivo.write(QByteArrayLiteral("0\n"));
        archivo.commit();
    });
    if (!escrito) {
        event->ignore();
        return;
    }
    // The open windows open where they stand now in the next session.
    guardarGeometrias();
    event->accept();
}

} // namespace rbi
