#pragma once
// The setting of a receivables-window test: a temporary base folder (the
// documents folder below it), the fixture database of receivablesfixture.h
// behind the data module's two suite connections, session company "01" and
// location "01", every message recorded and every statement traced.

#include "receivablesfixture.h"
#include "testutil/testutil.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "data/dataset.h"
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

namespace receivables_fixture {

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
        rbi::session().LocalidadActual = QStringLiteral("01");
        m_dm = std::make_unique<rbi::TFDataModulo>(false);
        const QString connection = QStringLiteral("Provider=SQLite;Data Source=") + path;
        m_dm->puntoventa.open(connection);
        m_dm->vizEziraruvav.open(connection);
        rbi::setMessageSink(&messages);
        rbi::data::SqlLog::startCapture();
        rbi::output::setSpreadsheetLauncher([this](const QString &p) {
            opened << p;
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

    // The last statement opened over the view since the last call, as lines.
    QStringList lastOver(const QString &view)
    {
        QString last;
        for (const auto &s : rbi::data::SqlLog::captured())
            if (s.action == QLatin1String("open") && s.sql.contains(view))
                last = s.sql;
        rbi::data::SqlLog::clearCaptured();
        return last.split(QLatin1Char('\n'));
    }

    QString documents() const { return rbi::paths::documentsFolder(); }

    void startTest()
    {
        messages.clear();
        opened.clear();
        rbi::data::SqlLog::clearCaptured();
    }

    rbi::RecordingMessageSink messages;
    QStringList opened;

private:
    QTemporaryDir m_home;
    std::unique_ptr<rbi::TFDataModulo> m_dm;
};

// Types text into a field of window and leaves it (its exit handler runs).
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

inline void choose(QWidget *window, const QString &radioGroup, int item)
{
    window->findChild<rbi::ui::RadioGroup *>(radioGroup)->setItemIndex(item);
}

inline void click(QWidget *window, const QString &button)
{
    auto *b = window->findChild<QAbstractButton *>(button);
    if (!b)
        qFatal("no button %s", qPrintable(button));
    b->click();
}

// The values of one column over every row of an open data set.
inline QVariantList column(rbi::data::DataSet &ds, const QString &name)
{
    QVariantList out;
    if (!ds.isActive())
        return out;
    rbi::test::toFirstRow(ds);
    while (!ds.eof()) {
        out << ds.value(name);
        ds.next();
    }
    return out;
}

inline QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

} // namespace receivables_fixture
