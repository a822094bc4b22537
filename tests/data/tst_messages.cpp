// Messages to the user: which sink receives them (the installed one, else the
// program's default, else standard error with questions answered No) and what
// guarded() reports of the exceptions that escape a handler.

#include "data/error.h"
#include "data/messages.h"

#include <QtTest>

#include <stdexcept>

using namespace rbi;

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        setMessageSink(nullptr);
        setDefaultMessageSink(nullptr);
    }

    void withoutSinkQuestionsAreAnsweredNo()
    {
        // No window system and no sink: nothing may be overwritten or
        // deleted on an answer nobody gave.
        QVERIFY(!askYesNo(QStringLiteral("¿Desea reemplazar el archivo?")));
        QVERIFY(!askYesNo(QStringLiteral("¿Desea continuar?"), QStringLiteral("Confirmar")));
        QVERIFY(!guarded([] { throw Error(QStringLiteral("Sin destino.")); }));
    }

    void installedSinkTakesPrecedenceOverDefault()
    {
        RecordingMessageSink programa;
        RecordingMessageSink prueba;
        programa.answer = false;
        prueba.answer = true;
        setDefaultMessageSink(&programa);

        showMessage(QStringLiteral("uno"));
        QCOMPARE(programa.messages(), QStringList{"uno"});

        setMessageSink(&prueba);
        showMessage(QStringLiteral("dos"), MessageKind::Warning);
        showError(QStringLiteral("tres"));
        QVERIFY(askYesNo(QStringLiteral("¿cuatro?"), QStringLiteral("Título")));
        QCOMPARE(prueba.texts(), (QStringList{"dos", "tres", "¿cuatro?"}));
        QCOMPARE(prueba.errors(), QStringList{"tres"});
        QCOMPARE(messageSink(), &prueba);

        // Removing the installed sink goes back to the program's default.
        setMessageSink(nullptr);
        QVERIFY(!askYesNo(QStringLiteral("¿cinco?")));
        QCOMPARE(programa.texts(), (QStringList{"uno", "¿cinco?"}));
        QCOMPARE(messageSink(), &programa);
        QCOMPARE(prueba.entries.size(), 3);
    }

    void guardedReportsWhatEscapes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("ok");
        QTest::newRow("nothing thrown") << 0 << QStringList{} << true;
        QTest::newRow("application error") << 1 << QStringList{"Debe digitar la compañía."} << false;
        QTest::newRow("abandoned handler") << 2 << QStringList{} << false;
        QTest::newRow("other exception") << 3 << QStringList{"fuera de rango"} << false;
    }

    void guardedReportsWhatEscapes()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, errors);
        QFETCH(bool, ok);
        RecordingMessageSink sink;
        setMessageSink(&sink);
        const bool result = guarded([kind] {
            if (kind == 1)
                throw Error(QStringLiteral("Debe digitar la compañía."));
            if (kind == 2)
                throw Abort();
            if (kind == 3)
                throw std::out_of_range("fuera de rango");
        });
        QCOMPARE(result, ok);
        QCOMPARE(sink.errors(), errors);
        QCOMPARE(sink.messages(), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
