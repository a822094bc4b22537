#pragma once
// The setting of an aging-window test: a temporary base folder (the
// documents folder below it), the fixture database of agingfixture.h behind
// the data module's two suite connections, session company "01", every
// message recorded and every statement traced.

#include "agingfixture.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "data/messages.h"
#include "data/paths.h"
#include "data/sqllog.h"
#include "output/outputservices.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace aging_fixture {

class Environment {
public:
    Environment()
    {
        qputenv("DUVUVOD_HOME", m_home.path().toUtf8());
        QDir().mkpath(rbi::paths::documentsFolder());
        const QString path = m_home.filePath(QStringLiteral("suite.db"));
        const QString failure = create(path);
        if (!failure.isEmpty())
            qFatal("fixture: %s", qPrintable(failure));
        rbi::session().reset();
        rbi::session().CompaniaActual = QStringLiteral("01");
        m_dm = std::make_unique<rbi::TFDataModulo>(false);
        const QString connection = QStringLiteral("Provider=SQLite;Data Source=") + path;
        m_dm->puntoventa.open(connection);
        m_dm->vizEziraruvav.open(connection);
        rbi::setMessageSink(&messages);
        rbi::data::SqlLog::startCapture();
        // Files the windows open are recorded instead of started.
        rbi::output::setSpreadsheetLauncher([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    ~Environment()
    {
        rbi::data::SqlLog::stopCapture();
        rbi::output::setSpreadsheetLauncher({});
        rbi::setMessageSink(nullptr);
        m_dm.reset();
        qunsetenv("DUVUVOD_HOME");
    }

    // The statements sent since the last call, of the given action.
    QVector<rbi::data::LoggedStatement> takeStatements(const QString &action = QStringLiteral("open"))
    {
        QVector<rbi::data::LoggedStatement> out;
        for (const auto &s : rbi::data::SqlLog::captured()) {
            if (s.action == action)
                out << s;
        }
        rbi::data::SqlLog::clearCaptured();
        return out;
    }
    // The last statement over the view, or an empty one.
    rbi::data::LoggedStatement lastOver(const QString &view)
    {
        rbi::data::LoggedStatement last;
        for (const auto &s : takeStatements()) {
            if (s.sql.contains(view))
                last = s;
        }
        return last;
    }

    QString documents() const { return rbi::paths::documentsFolder(); }

    // Before each test: the output files removed, nothing recorded yet.
    void startTest(const QStringList &outputFiles)
    {
        for (const QString &file : outputFiles)
            QFile::remove(documents() + file);
        messages.clear();
        opened.clear();
        takeStatements();
    }

    rbi::RecordingMessageSink messages;
    QStringList opened; // files given to the spreadsheet application

private:
    QTemporaryDir m_home;
    std::unique_ptr<rbi::TFDataModulo> m_dm;
};

// Types text into a field of window and leaves it (its exit handler runs).
// Returns false when the handler refused the value.
inline bool type(QWidget *window, const QString &field, const QString &text)
{
    QWidget *widget = window->findChild<QWidget *>(field);
    if (!widget)
        qFatal("no field %s", qPrintable(field));
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        memo->setPlainText(text);
    return rbi::ui::runOnExit(widget);
}

inline QString text(QWidget *window, const QString &field)
{
    auto *edit = window->findChild<QLineEdit *>(field);
    return edit ? edit->text() : QStringLiteral("<no field>");
}

inline void click(QWidget *window, const QString &button);

// Chooses the shape (rgTipo) and the order (rgOrden), types the cut-off
// date and presses "Imprimir".
inline void imprimir(QWidget *window, int tipo, int orden, const QString &fecha)
{
    window->findChild<rbi::ui::RadioGroup *>(QStringLiteral("rgTipo"))->setItemIndex(tipo);
    window->findChild<rbi::ui::RadioGroup *>(QStringLiteral("rgOrden"))->setItemIndex(orden);
    type(window, QStringLiteral("editcxc_fecha_corte"), fecha);
    click(window, QStringLiteral("btnImprimir"));
}

inline void click(QWidget *window, const QString &button)
{
    auto *b = window->findChild<QAbstractButton *>(button);
    if (!b)
        qFatal("no button %s", qPrintable(button));
    b->click();
}

} // namespace aging_fixture
