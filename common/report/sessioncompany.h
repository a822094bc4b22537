#pragma once
// SessionCompany: a company code field that starts with the session's
// company and keeps in step with it.
//
// take() puts the session's company (CompaniaActual) and its description in
// the field and remembers it. When the session's company changes, a field
// that still shows the company it took follows to the new one; a company the
// user typed, or an empty field (every company), stays as it is. company()
// is the company the window's lists belong to: the field's company when it
// names one, the session's otherwise.
//
// Register it with addParameter() before the parameters that load lists for
// company(), so that it has followed before they reload.

#include "common/report/reportparameter.h"

#include <QString>

namespace rbi::report {

class CodeField;

class SessionCompany : public ReportParameter {
public:
    explicit SessionCompany(CodeField &field);

    void take();
    QString company() const;

    QList<QWidget *> widgets() const override { return {}; }
    void sessionChanged() override;

private:
    CodeField &m_field;
    QString m_taken;
};

} // namespace rbi::report
