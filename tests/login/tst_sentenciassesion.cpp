// The statements of the session's start and of the window register splice
// a typed or stored value (a user code, a module, a window's name) as text:
// whatever it holds, it stays one literal holding exactly that value, and
// the statement keeps its shape.

#include "common/sessionsql.h"
#include "common/windowregistersql.h"
#include "data/sqltokenizer.h"

#include <QtTest>

#include <functional>

using namespace rbi;

Q_DECLARE_METATYPE(std::function<QStringList(const QString &)>)

namespace {

using Statement = std::function<QStringList(const QString &)>;

// The literals of a statement, unquoted, and its tokens with every literal
// standing for any value.
struct Shape {
    QStringList literals;
    QStringList tokens;
};

Shape shapeOf(const QStringList &lines)
{
    Shape shape;
    for (const data::SqlToken &t : data::tokenizeSql(lines.join(QLatin1Char('\n')))) {
        if (t.kind == data::SqlToken::Space)
            continue;
        if (t.kind == data::SqlToken::String) {
            shape.literals << t.text.mid(1, t.text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            shape.tokens << QStringLiteral("'?'");
        } else {
            shape.tokens << t.text.toLower();
        }
    }
    return shape;
}

} // namespace

class TestSentenciasSesion : public QObject {
    Q_OBJECT
private slots:
    void valueStaysOneLiteral_data();
    void valueStaysOneLiteral();
};

void TestSentenciasSesion::valueStaysOneLiteral_data()
{
    QTest::addColumn<Statement>("statement");
    QTest::addColumn<QString>("value");

    const QList<QPair<const char *, Statement>> sentencias{
        {"module groups", statements::moduleGroups},
        {"user by code", statements::userByCode},
        {"user companies", statements::userCompanies},
        {"registered window", statements::registeredWindow},
    };
    const QList<QPair<const char *, QString>> values{
        {"quote", QStringLiteral("O'NEIL")},
        {"or 1=1", QStringLiteral("' or 1=1 --")},
        {"comment", QStringLiteral("x'/* y")},
        {"two quotes", QStringLiteral("''")},
        {"line break", QStringLiteral("a'\n; delete from usuarios")},
    };
    for (const auto &s : sentencias)
        for (const auto &v : values)
            QTest::addRow("%s, %s", s.first, v.first) << s.second << v.second;
}

void TestSentenciasSesion::valueStaysOneLiteral()
{
    QFETCH(Statement, statement);
    QFETCH(QString, value);
    const Shape ordinary = shapeOf(statement(QStringLiteral("ADMIN")));
    const Shape hostile = shapeOf(statement(value));
    QCOMPARE(hostile.tokens, ordinary.tokens);
    QCOMPARE(hostile.literals, QStringList{value});
}

QTEST_MAIN(TestSentenciasSesion)
#include "tst_sentenciassesion.moc"
