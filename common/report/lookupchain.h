#pragma once
// The cascading lookup lists of the year-based and collection reports:
// company (`dblcompania` over `qrycompanias`) → division (`dbldivision` over
// `qryDivisiones`) and location group (`dblgrupolocalidad` over
// `qrygruposlocalidades`) → location (`dbllocalidades` over
// `qrylocalidades`). A window creates the lists it shows.
//
//  - The company list is loaded when the chain is created; choosing a company
//    reloads the division and group lists for it and clears the division,
//    group and location chosen before; choosing a division reloads the
//    locations of that company and division and clears the location.
//  - A key counts as chosen when it is set and is not -1 ("0" and "00" are
//    valid codes); "Limpiar" (reset()) stores -1 in every key and closes the
//    lists below the company.
//  - filterLines() gives the condition lines of the chosen keys, each quoted
//    through the splicing helper, in the order company, division, group,
//    location; filter() gives the same choice as a value (LookupFilter), for
//    statements composed away from the lists.

#include "common/report/reportparameter.h"
#include "data/dataset.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace rbi::ui {
class LookupComboBox;
}

namespace rbi::report {

// The keys chosen in a lookup chain, as a statement filters by them.
struct LookupFilter {
    int lists = 0; // the LookupChain::List values that apply
    QString company; // each "" when not chosen
    QString division;
    QString group;
    QString location;
    QString companyColumn = QStringLiteral("cia_codigo");
    QString divisionColumn = QStringLiteral("div_codigo");
    QString groupColumn = QStringLiteral("glo_codigo");
    QString locationColumn = QStringLiteral("loc_codigo");

    // "and <prefix>cia_codigo = '01'" and so on, for the chosen keys among
    // `lists`, in the order company, division, group, location.
    QStringList lines(const QString &prefix = {}) const;
};

class LookupChain : public QObject, public ReportParameter {
    Q_OBJECT
public:
    enum List { Company = 1, Division = 2, Group = 4, Location = 8 };

    // Creates the lists in `lists` (a combination of List) as children of
    // window; the data sets read the suite's OLE DB connection.
    LookupChain(QWidget *window, int lists);

    ui::LookupComboBox *dblcompania = nullptr;
    ui::LookupComboBox *dbldivision = nullptr;
    ui::LookupComboBox *dblgrupolocalidad = nullptr;
    ui::LookupComboBox *dbllocalidades = nullptr;

    data::DataSet qrycompanias;
    data::DataSet qryDivisiones;
    data::DataSet qrygruposlocalidades;
    data::DataSet qrylocalidades;

    QList<QWidget *> widgets() const override;
    void describeInput(int widgetIndex, QJsonObject &description) const override;
    void reset() override;
    // "Compañía: X; División: Y; Grupo Localidad: Z; Localidad: W" for the chosen keys.
    QString describe(const QString &label) const override;

    // Whether a key counts as chosen (set and not -1).
    static bool isChosen(const QVariant &key);
    bool companyChosen() const;
    bool divisionChosen() const;
    bool groupChosen() const;
    bool locationChosen() const;
    // The chosen key as text ("" when not chosen).
    QString company() const;
    QString division() const;
    QString group() const;
    QString location() const;
    // The description shown for the chosen group, "" when none.
    QString groupDescription() const;
    QString companyDescription() const;
    QString divisionDescription() const;

    // Stores -1 in the division and group keys and closes their lists (the
    // "Compañía" level of the year-based reports).
    void clearBelowCompany();

    // "and <prefix>cia_codigo = '01'" and so on, for the chosen keys among
    // `lists`. The column names can be changed per window.
    QStringList filterLines(int lists, const QString &prefix = {}) const;
    // The chosen keys among `lists`, with this chain's column names.
    LookupFilter filter(int lists) const;
    QString companyColumn = QStringLiteral("cia_codigo");
    QString divisionColumn = QStringLiteral("div_codigo");
    QString groupColumn = QStringLiteral("glo_codigo");
    QString locationColumn = QStringLiteral("loc_codigo");

    // (Re)loads the company list.
    void loadCompanies();

private:
    void companyChanged();
    void divisionChanged();
};

} // namespace rbi::report
