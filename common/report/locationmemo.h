#pragma once
// The locations memo of a report window ("Localidad", `mmoLocalidad`): one
// location code per line. Its lines become one parenthesised OR condition
// on the location column, one line of SQL per code:
//
//   and (
//   cxc.loc_codigo = '01'
//   or cxc.loc_codigo = '03'
//   )
//
// Blank lines are skipped and a code typed twice is written once; a code is
// the line as typed, quoted with embedded single quotes doubled. A memo
// without any non-blank line gives no lines. Past a hundred codes the
// condition is one in-list (see report::Where), so a pasted list
// of a company's locations runs on SQLite and SQL Server alike; more than
// kMostCodes distinct codes are refused before any SQL (SQL Server's
// compiler gives up on in-lists of many thousands of values).

#include "common/report/reportparameter.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace rbi::report {

class LocationMemo : public QPlainTextEdit, public ReportParameter {
    Q_OBJECT
public:
    explicit LocationMemo(QWidget *parent = nullptr);

    // The memo's lines that hold more than blanks, in memo order, as typed.
    QStringList codes() const;
    bool hasCodes() const;

    // The condition lines on `column` (e.g. "cxc.loc_codigo").
    QStringList conditionLines(const QString &column) const;
    static QStringList conditionLines(const QStringList &memoLines, const QString &column);

    // As a report parameter: the memo itself; "Limpiar" leaves it as typed
    // unless the window resets it.
    QList<QWidget *> widgets() const override { return {const_cast<LocationMemo *>(this)}; }
    void describeInput(int widgetIndex, QJsonObject &description) const override;
    // Refuses more than kMostCodes distinct codes, naming the field.
    void check() const override;

    static constexpr int kMostCodes = 2000;
};

} // namespace rbi::report
