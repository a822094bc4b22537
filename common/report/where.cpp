/*
 * Collects filter conditions as typed records and renders them later as where-clause lines, so the
 * same conditions can be written under any alias. Each builder drops blank input before add()
 * stores the kind, lead, column, operator and values. lines(alias) prefixes the alias to each
 * column, quotes values through sql::quoted, and turns code lists longer than kLongestOrChain into
 * one in-list. Numbers are checked when they are added, so a bad number raises before any
 * statement is composed.
 */
#include "common/report/where.h"

#include "common/report/codefield.h"
#include "data/error.h"
#include "data/sqlsplice.h"

#include <QLineEdit>
#include <QSet>

namespace rbi::report {

namespace {

bool blank(const QString &value)
{
    return value.trimmed().isEmpty();
}

// More codes than this are written as one in-list instead of a chain of
// "or" ("and (<c> in ('a','b',...))", or "and (", "<c> in (...)", ")"): the
// engines nest an or-chain one level per code (SQLite refuses past 1,000
// levels, SQL Server runs out of stack on long ones), while an in-list of
// literals is one expression on both however long (literals, not
// parameters: SQL Server's limit of 2,100 parameters does not apply).
constexpr qsizetype kLongestOrChain = 100;

// The codes that are not blank, each once (as typed).
QStringList nonBlank(const QStringList &codes)
{
    // Duplicates are detected on the untrimmed text, so "01" and " 01" both stay; blank entries
    // are dropped and the order of first appearance is kept.
    QStringList kept;
    QSet<QString> seen;
    for (const QString &code : codes)
        if (!blank(code) && !seen.contains(code)) {
            seen.insert(code);
            kept << code;
        }
    return kept;
}

QString inList(const QString &column, const QStringList &codes)
{
    QStringList quoted;
    quoted.reserve(codes.size());
    for (const QString &code : codes)
        quoted << sql::quoted(code);
    // For codes a and b this gives "<column> in ('a','b')", with no spaces after the commas.
    return column + QStringLiteral(" in (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

Where::Where(QString alias)
    : m_alias(std::move(alias))
{ }

void Where::add(Kind kind, Lead lead, const QString &column, const QStringList &values, const QString &op)
{
    m_conditions.append({kind, lead, column, op, values});
}

Where &Where::equals(const QString &column, const QString &value, Lead lead)
{
    if (!blank(value))
        add(Kind::Equals, lead, column, {value});
    return *this;
}

Where &Where::equals(const QString &column, const CodeField &field, Lead lead)
{
    return equals(column, field.text(), lead);
}

Where &Where::like(const QString &column, const QString &pattern, Lead lead)
{
    if (!blank(pattern))
        add(Kind::Like, lead, column, {pattern});
    return *this;
}

Where &Where::number(const QString &column, const QString &op, QLineEdit *field, const QString &what, Lead lead)
{
    // wholeNumber may throw Refusal, which leaves before add(), so the Where keeps no half-built
    // condition.
    const QString value = wholeNumber(field, what);
    if (!value.isEmpty())
        add(Kind::Number, lead, column, {value}, op);
    return *this;
}

Where &Where::orList(const QString &column, const QStringList &codes)
{
    const QStringList kept = nonBlank(codes);
    if (!kept.isEmpty())
        add(Kind::OrList, Plain, column, kept);
    return *this;
}

Where &Where::orLines(const QString &column, const QStringList &codes)
{
    const QStringList kept = nonBlank(codes);
    if (!kept.isEmpty())
        add(Kind::OrLines, Plain, column, kept);
    return *this;
}

Where &Where::in(const QString &column, const QStringList &codes)
{
    // Unlike orList, codes are trimmed and duplicates are kept, because the in-list statements
    // compare trimmed codes.
    QStringList kept;
    for (const QString &code : codes)
        if (!blank(code))
            kept << code.trimmed();
    if (!kept.isEmpty())
        add(Kind::In, Plain, column, kept);
    return *this;
}

Where &Where::raw(const QString &line)
{
    // Only a truly empty line is skipped; a line of spaces is kept, unlike the blank checks of the
    // other builders.
    if (!line.isEmpty())
        add(Kind::Raw, Plain, {}, {line});
    return *this;
}

Where &Where::raw(const QStringList &lines)
{
    for (const QString &line : lines)
        raw(line);
    return *this;
}

QStringList Where::lines() const
{
    return lines(m_alias);
}

QStringList Where::lines(const QString &alias) const
{
    QStringList out;
    for (const Condition &c : m_conditions) {
        const QString lead = c.lead == Spaced ? QStringLiteral(" and ") : QStringLiteral("and ");
        // The alias is joined directly, so it must carry its own dot, e.g. "cxc." + "loc_codigo".
        const QString column = alias + c.column;
        switch (c.kind) {
        case Kind::Equals:
            out << lead + column + QStringLiteral(" = ") + sql::quoted(c.values.first());
            break;
        case Kind::Like:
            out << lead + column + QStringLiteral(" like ") + sql::quoted(c.values.first());
            break;
        case Kind::Number:
            out << lead + column + QLatin1Char(' ') + c.op + QLatin1Char(' ') + c.values.first();
            break;
        case Kind::OrList: {
            // Example: 101 codes exceed the limit of 100 and become one line "and (<c> in
            // ('1',...,'101'))"; exactly 100 codes still form an or-chain.
            if (c.values.size() > kLongestOrChain) {
                out << lead + QLatin1Char('(') + inList(column, c.values) + QLatin1Char(')');
                break;
            }
            QStringList terms;
            for (const QString &code : c.values)
                terms << column + QStringLiteral(" = ") + sql::quoted(code);
            out << lead + QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
            break;
        }
        case Kind::OrLines:
            // The opening line is written before the size check, so both branches share it and
            // each must close it with ")".
            out << lead + QLatin1Char('(');
            if (c.values.size() > kLongestOrChain) {
                out << inList(column, c.values) << QStringLiteral(")");
                break;
            }
            for (int i = 0; i < c.values.size(); ++i)
                out << (i == 0 ? QString() : QStringLiteral("or ")) + column + QStringLiteral(" = ")
                        + sql::quoted(c.values.at(i));
            out << QStringLiteral(")");
            break;
        case Kind::In:
            out << lead + inList(column, c.values);
            break;
        case Kind::Raw:
            out << c.values.first();
            break;
        }
    }
    return out;
}

QString Where::wholeNumber(QLineEdit *field, const QString &what)
{
    // A null field counts as blank and yields an empty string, so number() adds nothing.
    if (!field || blank(field->text()))
        return {};
    try {
        return sql::number(field->text(), what);
    } catch (const Refusal &) {
        field->setFocus();
        throw Refusal(QStringLiteral("El %1 debe ser un número entero: %2").arg(what, field->text()));
    }
}

} // namespace rbi::report
