#pragma once
// A code field of a report window: the one-line text box "edit" + column
// (e.g. `editclt_codigo`) carrying the search marker, and beside it a
// read-only box that shows the code's description and takes no focus.
//
// On leaving the code box the description box is cleared; when the trimmed
// code is not empty, the lookup is given the code as typed and its answer
// becomes the description. A lookup that refuses the code raises
// rbi::Refusal: the refusal is shown, the code box takes the focus back and
// the description stays empty (see companyCheck()). With the miss policy
// ClearCode the refusal is shown as a notice, the code is cleared and the
// focus moves on (a code that was not found then restricts nothing). A
// database error during the lookup is never taken for a code that was not
// found: it is shown as the error it is and the code box keeps the code.

#include "common/report/reportparameter.h"

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace rbi::report {

class CodeField : public ReportParameter {
public:
    using Lookup = std::function<QString(const QString &code)>;
    enum class Miss { TakeFocusBack, ClearCode };

    CodeField() = default;
    // Creates both boxes as children of window: the code box named
    // "edit" + column, the description box named descriptionName.
    CodeField(QWidget *window, const QString &column, const QString &descriptionName, Lookup lookup,
              Miss miss = Miss::TakeFocusBack);

    QList<QWidget *> widgets() const override;
    void describeInput(int widgetIndex, QJsonObject &description) const override;
    void reset() override { clear(); }
    QString describe(const QString &label) const override;

    QLineEdit *edit() const { return m_edit; }
    QLineEdit *description() const { return m_description; }

    // The code as typed (untrimmed): what the statements splice.
    QString text() const;
    // Whether the trimmed code is not empty: the field restricts the report.
    bool isFilled() const;
    // The column the field holds and the search looks up, e.g. "clt_codigo".
    QString column() const;

    void clear();

private:
    QLineEdit *m_edit = nullptr;
    QLineEdit *m_description = nullptr;
};

// The company check as a lookup: the company's description, or the refusal
// "Compañía no encontrada." when no company has that code.
CodeField::Lookup companyCheck();

} // namespace rbi::report
