// Inventory extras: a currency whose rates are stored only the other way
// round (pesos expressed in Canadian dollars), so that valuing the stock in
// it goes through the inverse of the stored rate.

#include "demo/demogenerator_p.h"

#include "demo/sqlitestatement.h"

#include <cmath>

namespace rbi::demo {

void DemoGenerator::createInventoryCurrencies()
{
    m_db.exec("INSERT INTO monedas VALUES ('CAD','Dólar Canadiense','C$');");
    // Monthly rates of the peso in Canadian dollars, without any random draw
    // (the other tables stay as they were).
    auto &insertRate = statement(
        "INSERT INTO monedas_conversion (mon_codigo, mon_codigo_base, fecha, mon_tasa) VALUES (?,?,?,?)");
    int month = 0;
    for (QDate d = m_firstDay; d <= m_options.today; d = d.addMonths(1), ++month) {
        const double pesosPorDolar = 41.20 + 0.05 * month;
        insertRate.run("DOP", "CAD", julian(d), std::round(1.0 / pesosPorDolar * 1e6) / 1e6);
    }
}

} // namespace rbi::demo
