#pragma once
// The check list of the user's locations in the session company
// (`chklstlocalidad`, "Localidad"): one item per location the user may use
// (the data module's `qryLocalidadesusuario`), shown as "Descripción (código)".
// With InitialCheck::SessionDivision the locations of the session location's
// division start checked. None checked restricts nothing.
//
// condition() is the one parenthesised OR condition of the checked codes,
// each quoted through the splicing helper:
//   "and (fac.loc_codigo = '01' or fac.loc_codigo = '03') "

#include "common/report/reportparameter.h"

#include <QStringList>
#include <functional>

namespace rbi::ui {
class CheckListBox;
}

namespace rbi::report {

class UserLocationsList : public ReportParameter {
public:
    enum class InitialCheck { None, SessionDivision };

    explicit UserLocationsList(QWidget *window, InitialCheck initial = InitialCheck::SessionDivision,
                               const QString &objectName = QStringLiteral("chklstlocalidad"));

    ui::CheckListBox *list() const { return m_list; }
    QList<QWidget *> widgets() const override;
    void describeInput(int widgetIndex, QJsonObject &description) const override;
    // After a change of the session's company or location the list is loaded
    // again for companySource() (by default the session's company). When
    // that is still the company it shows, the ticks the user made stay.
    void sessionChanged() override;
    void setCompanySource(std::function<QString()> source) { m_companySource = std::move(source); }
    // The company whose locations the list shows.
    QString company() const { return m_company; }
    QString describe(const QString &label) const override;

    // Refills the list for the session's current company and user (also after
    // a company change).
    void reload();
    // Refills the list with the current user's locations in another company
    // (a window whose company field names the company to report on); a
    // company that does not exist gives an empty list.
    void reload(const QString &company);

    QStringList codes() const; // every listed code, in list order
    QStringList checkedCodes() const; // the checked ones, in list order
    bool hasChecked() const;

    // "and (<column> = 'c1' or <column> = 'c2') " or "" when none is checked.
    QString condition(const QString &column) const;

private:
    ui::CheckListBox *m_list;
    InitialCheck m_initial;
    QString m_company;
    std::function<QString()> m_companySource;
};

} // namespace rbi::report
