#pragma once
// Where: the filter lines of a statement's where clause, composed once.
//
// A report restricts its statements by what the user typed: "if the field is
// filled, add `and col = '…'`". Every such line is composed here, so that
// every typed value is quoted the same way (between single quotes, embedded
// quotes doubled, kept as typed) and every bare number is checked before it
// is spliced:
//
//   report::Where w(QStringLiteral("cxc."));
//   w.equals(QStringLiteral("cia_codigo"), compania);            // "and cxc.cia_codigo = '01'"
//   w.orLines(QStringLiteral("loc_codigo"), memo->codes());       // "and (", "cxc.loc_codigo = '01'", "or …", ")"
//   w.equals(QStringLiteral("clt_codigo"), cliente, Where::Spaced); // " and cxc.clt_codigo = 'C1'"
//   w.raw(QStringLiteral("   and cxc.cxc_estado <> 'R'"));
//   lines << w.lines();
//
// A value that is empty once trimmed adds no line. The conditions are kept
// apart from the alias: lines(alias) writes the same block for another alias
// (or none), for the statements that repeat their filters over a second
// source (a union, a view without the alias).
//
// The lead of each line is part of the statements' text and stays as they
// were written: "and " (Plain) or " and " (Spaced). Raw lines are written as
// given, without the alias.

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace rbi::report {

class CodeField;

class Where {
public:
    enum Lead { Plain, Spaced }; // "and " / " and "

    explicit Where(QString alias = {});

    // "and <alias><column> = '<value>'" when the value is not blank.
    Where &equals(const QString &column, const QString &value, Lead lead = Plain);
    Where &equals(const QString &column, const CodeField &field, Lead lead = Plain);
    // "and <alias><column> like '<pattern>'" when the pattern is not blank
    // (its wildcards are the caller's).
    Where &like(const QString &column, const QString &pattern, Lead lead = Plain);
    // "and <alias><column> <op> <number>" when the field is not blank; the
    // number is checked first (wholeNumber()).
    Where &number(const QString &column, const QString &op, QLineEdit *field, const QString &what, Lead lead = Plain);
    // One line "and (<alias><column> = 'a' or <alias><column> = 'b')"; no
    // line without a code.
    Where &orList(const QString &column, const QStringList &codes);
    // The same condition over several lines, as the location memo's
    // statements write it: "and (", "<c> = 'a'", "or <c> = 'b'", ")".
    Where &orLines(const QString &column, const QStringList &codes);
    // "and <alias><column> in ('a','b')", each code trimmed (the statements
    // that take an in-list compare trimmed codes); no line without a code.
    Where &in(const QString &column, const QStringList &codes);
    // Lines written as they are (fixed conditions, a condition composed
    // elsewhere); an empty line adds nothing.
    Where &raw(const QString &line);
    Where &raw(const QStringList &lines);

    // The lines with the constructor's alias, or with another one.
    QStringList lines() const;
    QStringList lines(const QString &alias) const;

    // The field's text as a whole number, trimmed; "" when blank. A text that
    // is not a whole number takes the focus to the field and raises rbi::Error
    // "El <what> debe ser un número entero: <text>" before any SQL.
    static QString wholeNumber(QLineEdit *field, const QString &what);

private:
    enum class Kind { Equals, Like, Number, OrList, OrLines, In, Raw };
    struct Condition {
        Kind kind;
        Lead lead;
        QString column;
        QString op;
        QStringList values;
    };
    void add(Kind kind, Lead lead, const QString &column, const QStringList &values, const QString &op = {});

    QString m_alias;
    QList<Condition> m_conditions;
};

} // namespace rbi::report
