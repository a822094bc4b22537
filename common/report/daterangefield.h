#pragma once
// A pair of date fields "desde" / "hasta" typed as dd/mm/yyyy.
//
//  - Both dates are parsed before any SQL: a text that is no date stops the
//    run with "'<texto>' no es una fecha válida." and the focus on it.
//  - The window's rule for an empty date (EmptyRule): a message (the focus
//    goes to the empty field first), focus only, a notice that names the
//    empty field (after the focus; the run stops as with focus only), or
//    allowed (the window then leaves the condition out).
//  - "Limpiar" sets both to today (reset()); resetOnActivate() does the same
//    each time the window becomes active.
//  - params() are both dates as the named query parameters a statement takes
//    them as (ReportWindow::openQuery binds them); rangeText() is the text
//    the reports head their pages with ("DESDE EL d HASTA EL h", or one of
//    the other wordings of RangeWording).
//  - With setToFollowsFrom(), leaving "desde" sets "hasta" to a year later less
//    one day (twelve months of data from the start; from 29/02 to 28/02).

#include "common/report/reportparameter.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QLineEdit;

namespace rbi::report {

class DateRangeField : public ReportParameter {
public:
    enum class EmptyRule { Message, FocusOnly, Notice, Allowed };

    // The two edits are created as children of window with these object names.
    DateRangeField(QWidget *window, const QString &fromName, const QString &toName, EmptyRule rule = EmptyRule::Message,
                   const QString &emptyMessage = QStringLiteral("Debe especificar la fecha."));

    QLineEdit *fromEdit() const { return m_from; }
    QLineEdit *toEdit() const { return m_to; }
    EmptyRule emptyRule() const { return m_rule; }

    QList<QWidget *> widgets() const override;
    void describeInput(int widgetIndex, QJsonObject &description) const override;
    void reset() override;
    void check() const override;
    void activate() override;
    QString describe(const QString &label) const override;

    // One message for an empty "desde" and another for an empty "hasta"
    // (instead of the constructor's one message for both).
    void setEmptyMessages(const QString &fromMessage, const QString &toMessage);

    // Sets both dates to today each time the window becomes active.
    void setResetOnActivate(bool on) { m_resetOnActivate = on; }
    // Leaving "desde" sets "hasta" to the same date a year later, less a day.
    void setToFollowsFrom();

    bool fromIsEmpty() const;
    bool toIsEmpty() const;
    // The typed dates (null QDate when empty); rbi::Refusal when not a date.
    QDate from() const;
    QDate to() const;
    void setDates(const QDate &from, const QDate &to);

    // The two dates (null when empty) as :fromParam and :toParam, in that
    // order; rbi::Error when a text is not a date.
    QList<QPair<QString, QVariant>> params(const QString &fromParam, const QString &toParam) const;

    // How a report words the range in its heading:
    //   Heading   "DESDE EL 01/03/2026 HASTA EL 31/03/2026"
    //   Sentence  "Desde el 01/03/2026 Hasta el 31/03/2026"
    //   Labelled  "Desde Fecha : 01/03/2026 Hasta Fecha : 31/03/2026"
    enum class RangeWording { Heading, Sentence, Labelled };

    // The typed dates (trimmed) in that wording.
    QString rangeText(RangeWording wording = RangeWording::Heading) const;
    // The same text of two dates as typed, for code that has no field.
    static QString rangeText(const QString &from, const QString &to, RangeWording wording = RangeWording::Heading);

private:
    QLineEdit *m_from;
    QLineEdit *m_to;
    EmptyRule m_rule;
    QString m_emptyMessage;
    QString m_toEmptyMessage; // empty: m_emptyMessage
    bool m_resetOnActivate = false;
};

} // namespace rbi::report
