/*
 * Gives the modal search dialogs their shared behaviour. A subclass builds its grid with
 * crearRejilla and its buttons with crearBotones, hands over the search box with setCajaBusqueda,
 * and supplies buscar and alActivar. Whichever of the grid and the OK button is created second
 * links the two, so those calls may come in either order. An event filter on the box turns Enter
 * and focus loss into searches and choices, running each search through buscarGuardado so that a
 * failure is shown rather than thrown.
 */
#include "common/dialogoconsulta.h"

#include "common/rejillabusqueda.h"
#include "common/ui/fieldhooks.h"
#include "data/messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace rbi {

DialogoConsulta::DialogoConsulta(const char *nombre, const QString &titulo, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(titulo);
}

DialogoConsulta::~DialogoConsulta() = default;

RejillaBusqueda *DialogoConsulta::crearRejilla(data::DataSet *dataSet, const QVector<data::GridColumn> &columnas,
                                               const char *nombre)
{
    // Parented to the dialog, so Qt deletes the grid with it.
    m_rejilla = new RejillaBusqueda(dataSet, columnas, this);
    m_rejilla->setObjectName(QString::fromLatin1(nombre));
    connect(m_rejilla, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    if (m_aceptar)
        m_rejilla->setBotonAceptar(m_aceptar);
    return m_rejilla;
}

QLayout *DialogoConsulta::crearBotones()
{
    m_aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("btnAceptar"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Cancel never becomes the default button on focus, so Enter does not press it.
    cancelar->setAutoDefault(false);
    connect(m_aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    if (m_rejilla)
        m_rejilla->setBotonAceptar(m_aceptar);

    // Returned without a parent; the subclass must add it to its own layout.
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(m_aceptar);
    botones->addWidget(cancelar);
    return botones;
}

void DialogoConsulta::setCajaBusqueda(QLineEdit *caja, bool buscarAlSalir)
{
    m_caja = caja;
    m_buscarAlSalir = buscarAlSalir;
    // Enter here searches or chooses: it is not the main window's Tab.
    ui::setOwnsEnter(caja);
    caja->installEventFilter(this);
}

void DialogoConsulta::buscarGuardado()
{
    guarded([this] { buscar(); });
}

void DialogoConsulta::abrirSiCambio(data::DataSet &query, const QStringList &sql)
{
    // Compares the statement line by line, so any change in its text, even in spacing, closes and
    // reopens the query.
    if (query.isActive() && query.sqlLines() == sql)
        return;
    query.close();
    query.setSql(sql);
    query.open();
}

void DialogoConsulta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows, after a hide, do not run alActivar again.
    if (m_activado)
        return;
    m_activado = true;
    alActivar();
}

bool DialogoConsulta::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_caja) {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(event)->key();
            // Enter in a box that searches on every key chooses the row the
            // results show first (one Enter); in a box that searches when
            // left, it runs the search and chooses its only row, or goes on
            // to the results, where the next Enter chooses.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                const auto filas = [this] {
                    return m_rejilla && m_rejilla->model() ? m_rejilla->model()->rowCount() : 0;
                };
                if (m_buscarAlSalir)
                    buscarGuardado();
                // In a box that searches on leaving, a search returning one row clicks OK, while
                // three rows move focus to the grid. In a box that searches on every key, any row
                // at all is chosen.
                if (m_aceptar && (m_buscarAlSalir ? filas() == 1 : filas() > 0)) {
                    m_aceptar->click();
                    return true;
                }
                if (m_rejilla)
                    m_rejilla->setFocus();
                // Enter is consumed even when nothing is chosen, so it never reaches the dialog's
                // default button.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && m_buscarAlSalir) {
            // The focus loss is not consumed; it still goes on to the base filter.
            buscarGuardado();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rbi
