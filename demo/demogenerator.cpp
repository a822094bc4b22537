/*
 * Fills a demo database through one seeded random source: run() creates three companies from fixed
 * plans, their reference tables, users, permissions and rates, then per company products and
 * customers, then the transactions. Each step reads state the earlier steps left in m_companies
 * (locations, sellers, collectors, customers, products), so the order in run() is required. Since
 * every value comes from m_random, adding, removing or reordering any draw changes all data
 * generated after it, even with the same seed. Prepared statements are cached by statement(), and
 * document numbers and monthly totals are kept in keyed maps.
 */
#include "demo/demogenerator_p.h"

#include "data/scrambler.h"
#include "demo/democatalog_p.h"
#include "demo/sqlitestatement.h"

#include <cmath>

namespace rbi::demo {

namespace {

// A store or office of a company plan; division and group must match codes listed in the company's
// divisions and groups.
struct LocationPlan {
    const char *code, *name, *division, *group, *city;
    // Relative size of the location; createCompanies uses it to decide how many active sellers the
    // location gets.
    double weight;
    // Written as "S" or "N" in the location row, as is ownFiscalName.
    bool statistics;
    bool ownFiscalName;
};

// A product subline: the item names products draw from, the price range and the ITBIS percentage
// copied to each product.
struct SublinePlan {
    const char *code, *name;
    std::vector<const char *> items;
    // low and high bound the uniform draw of a product's price; itbis is 18 or 0 in the plans.
    double low, high, itbis;
};

struct LinePlan {
    const char *code, *name;
    std::vector<SublinePlan> sublines;
};

// Everything fixed about one demo company; its divisions and groups are code and name pairs, and
// costMethod is written to parametros_inv.
struct CompanyPlan {
    const char *code, *name, *rnc, *currency, *costMethod;
    // creditShare and maxInstalments are only copied into Company here; wholesale changes customer
    // groups, customer names and stock levels.
    double creditShare;
    int maxInstalments;
    bool wholesale;
    std::vector<std::pair<const char *, const char *>> divisions, groups;
    std::vector<LocationPlan> locations;
    std::vector<LinePlan> lines;
    std::vector<const char *> brands;
};

// Built once as a function-local static; the order of the plans is the order of m_companies, which
// createReferenceTables relies on when it indexes plans by position.
const std::vector<CompanyPlan> &companyPlans()
{
    static const std::vector<CompanyPlan> plans = {
        {"01",
         "Comercial del Caribe, S.R.L.",
         "1-01-23456-7",
         "DOP",
         "P",
         0.35,
         12,
         false,
         {{"01", "Gran Santo Domingo"}, {"02", "Región Norte (Cibao)"}, {"03", "Región Este"}},
         {{"01", "Tiendas Capital"}, {"02", "Tiendas Cibao"}, {"03", "Tiendas Este"}},
         {{"01", "Sucursal 27 de Febrero", "01", "01", "Santo Domingo", 3.0, true, false},
          {"02", "Sucursal Villa Mella", "01", "01", "Santo Domingo", 2.0, true, false},
          {"03", "Sucursal Santiago Centro", "02", "02", "Santiago", 2.5, true, false},
          {"04", "Sucursal La Vega", "02", "02", "La Vega", 1.2, true, false},
          {"05", "Sucursal La Romana", "03", "03", "La Romana", 1.2, true, false},
          {"06", "Sucursal Higüey", "03", "03", "Higüey", 1.0, true, false},
          {"99", "Oficina Principal", "01", "01", "Santo Domingo", 0.15, false, false}},
         {{"01",
           "Electrodomésticos Menores",
           {{"01", "Licuadoras", {"Licuadora 10 velocidades", "Licuadora de vaso de vidrio"}, 1800, 4500, 18},
            {"02", "Ollas y Arroceras", {"Olla arrocera 10 tazas", "Olla de presión 6 L"}, 1500, 5500, 18},
            {"03", "Abanicos", {"Abanico de pedestal", "Abanico de techo", "Abanico de mesa"}, 1900, 6500, 18},
            {"04", "Planchas", {"Plancha de vapor"}, 900, 2500, 18}}},
          {"02",
           "Hogar",
           {{"01", "Ropa de Cama", {"Juego de sábanas queen", "Edredón matrimonial"}, 1200, 4500, 18},
            {"02",
             "Cocina",
             {"Juego de cubiertos 24 piezas", "Sartén antiadherente", "Vajilla 16 piezas"},
             600,
             3800,
             18}}},
          {"03",
           "Ferretería",
           {{"01", "Herramientas", {"Taladro percutor", "Juego de destornilladores", "Martillo de uña"}, 350, 6500, 18},
            {"02", "Pinturas", {"Pintura acrílica galón", "Pintura esmalte galón"}, 850, 1900, 18}}},
          {"04",
           "Alimentos",
           {{"01", "Granos", {"Arroz selecto 10 lb", "Habichuelas rojas 1 lb", "Habichuelas negras 1 lb"}, 60, 450, 0},
            {"02", "Aceites", {"Aceite de soya 1 galón", "Aceite de maíz 1 litro"}, 180, 520, 0},
            {"03",
             "Bebidas",
             {"Refresco 2 litros", "Jugo de naranja 1 litro", "Agua purificada 1 galón"},
             45,
             150,
             18}}}},
         {"Oster", "Black & Decker", "Hamilton Beach", "Imusa", "Truper", "Tropical", "La Famosa", "Crisol",
          "Mazorca"}},
        {"02",
         "Muebles y Electrodomésticos Quisqueya, S.A.",
         "1-30-98765-4",
         "DOP",
         "U",
         0.60,
         24,
         false,
         {{"01", "Electrodomésticos"}, {"02", "Muebles"}},
         {{"01", "Capital"}, {"02", "Interior"}},
         {{"01", "Tienda Churchill", "01", "01", "Santo Domingo", 2.5, true, true},
          {"02", "Tienda Santiago Las Colinas", "01", "02", "Santiago", 1.8, true, false},
          {"03", "Exhibición Muebles San Isidro", "02", "01", "Santo Domingo", 1.2, true, false},
          {"04", "Outlet Bávaro", "02", "02", "Higüey", 0.6, false, false}},
         {{"01",
           "Línea Blanca",
           {{"01", "Neveras", {"Nevera 12 pies", "Nevera 18 pies", "Nevera ejecutiva"}, 18000, 75000, 18},
            {"02", "Estufas", {"Estufa de 4 hornillas", "Estufa de 6 hornillas"}, 12000, 45000, 18},
            {"03", "Lavadoras", {"Lavadora automática 15 kg", "Lavadora semiautomática"}, 14000, 52000, 18},
            {"04",
             "Aires Acondicionados",
             {"Aire acondicionado inverter 12000 BTU", "Aire acondicionado 18000 BTU"},
             22000,
             55000,
             18}}},
          {"02",
           "Electrónica",
           {{"01",
             "Televisores",
             {"Televisor LED 32 pulgadas", "Smart TV 50 pulgadas", "Smart TV 65 pulgadas"},
             11000,
             70000,
             18},
            {"02", "Audio", {"Bocina Bluetooth", "Equipo de música"}, 2500, 25000, 18}}},
          {"03",
           "Muebles",
           {{"01", "Salas", {"Juego de sala 3-2-1", "Sofá cama"}, 28000, 95000, 18},
            {"02", "Comedores", {"Comedor de 6 sillas", "Comedor de 4 sillas"}, 18000, 65000, 18},
            {"03", "Dormitorios", {"Juego de dormitorio queen", "Colchón ortopédico queen"}, 15000, 85000, 18}}}},
         {"Whirlpool", "LG", "Samsung", "Mabe", "Frigidaire", "Sony", "Muebles Don Juan", "Serta"}},
        {"03",
         "Importadora Atlántica Dominicana, S.A.",
         "1-31-55555-2",
         "USD",
         "E",
         0.50,
         2,
         true,
         {{"01", "Mayoreo"}, {"02", "Detalle"}},
         {{"01", "Zona Industrial"}, {"02", "Zona Turística"}},
         {{"01", "Depósito Haina", "01", "01", "San Pedro de Macorís", 2.0, true, false},
          {"02", "Showroom Piantini", "02", "01", "Santo Domingo", 1.0, true, false},
          {"03", "Sucursal Punta Cana", "02", "02", "Higüey", 0.8, true, false}},
         {{"01",
           "Repuestos Automotrices",
           {{"01", "Frenos", {"Pastillas de freno delanteras", "Disco de freno"}, 25, 120, 18},
            {"02", "Filtros", {"Filtro de aceite", "Filtro de aire"}, 6, 30, 18},
            {"03", "Baterías", {"Batería 12V 45Ah", "Batería 12V 75Ah"}, 85, 190, 18}}},
          {"02",
           "Maquinaria Ligera",
           {{"01", "Generadores", {"Planta eléctrica 5.5 kW", "Inversor 3000 W"}, 450, 1800, 18},
            {"02", "Bombas", {"Bomba de agua 1 HP"}, 120, 350, 18}}},
          {"03",
           "Insumos Agrícolas",
           {{"01", "Fertilizantes", {"Fertilizante 15-15-15 saco", "Urea saco 100 lb"}, 28, 60, 0}}}},
         {"Bosch", "Toyota", "Duralast", "Honda", "Pedrollo", "Fertiquisa"}}};
    return plans;
}

// Draws from the female or male name catalog; the catalogs hold UTF-8 text, hence fromUtf8.
QString personName(DemoRandom &random, bool female)
{
    return QString::fromUtf8(female ? random.pick(catalog::femaleNames) : random.pick(catalog::maleNames));
}

// Two independent draws, so both surnames can be the same.
QString surnamePair(DemoRandom &random)
{
    return QString::fromUtf8(random.pick(catalog::surnames)) + QLatin1Char(' ')
        + QString::fromUtf8(random.pick(catalog::surnames));
}

// Formats as prefix-NNN-NNNN: the middle part is drawn from 200 to 999 and the last part is
// zero-padded, so a draw of 42 becomes "0042".
QString phone(DemoRandom &random)
{
    return QStringLiteral("%1-%2-%3")
        .arg(QString::fromLatin1(random.pick(catalog::phonePrefixes)))
        .arg(random.between(200, 999))
        .arg(random.between(0, 9999), 4, 10, QLatin1Char('0'));
}

// Three zero-padded groups of 3, 7 and 1 digits; a first draw of 7 gives "007".
QString cedula(DemoRandom &random)
{
    return QStringLiteral("%1-%2-%3")
        .arg(random.between(1, 402), 3, 10, QLatin1Char('0'))
        .arg(random.between(0, 9999999), 7, 10, QLatin1Char('0'))
        .arg(random.between(0, 9));
}

QString address(DemoRandom &random, const QString &city)
{
    // A city missing from the catalog falls back to the first town's sectors, so the address
    // always gets a sector.
    const catalog::Town *town = &catalog::towns.front();
    // The loop does not stop at a match, so if two towns share a city the last one wins.
    for (const catalog::Town &t : catalog::towns)
        if (city == QString::fromUtf8(t.city))
            town = &t;
    return QStringLiteral("%1 #%2, %3, %4")
        .arg(QString::fromUtf8(random.pick(catalog::streets)))
        .arg(random.between(1, 350))
        .arg(QString::fromUtf8(random.pick(town->sectors)))
        .arg(city);
}

} // namespace

// The history starts on 1 January two years before options.today, so it covers two full years plus
// the current year up to today.
DemoGenerator::DemoGenerator(SqliteDatabase &db, const DemoOptions &options)
    : m_db(db)
    , m_options(options)
    , m_random(options.seed)
    , m_firstDay(options.today.year() - 2, 1, 1)
{ }

// Companies must come first: the reference tables, users and products all loop over m_companies,
// and customers need the collectors created in createReferenceTables and the locations and sellers
// from createCompanies.
void DemoGenerator::run()
{
    createCompanies();
    createReferenceTables();
    createUsersAndPermissions();
    createExchangeRates();
    createInventoryCurrencies();
    // Zero or negative line counts are raised to 1, so the divisions below never yield less than
    // zero.
    const int lines = std::max(1, m_options.invoiceLines);
    for (Company &company : m_companies) {
        const double share = company.code == QLatin1String("01") ? 1.0 : 0.6;
        // Whole products and customers per 150 and 60 lines, then the share.
        const int products = lines / 150;
        const int customers = lines / 60;
        // With the default 24000 lines the first company gets 160 products and 400 customers, the
        // others 96 and 240; with 1000 lines the clamps lift every company to 60 products and 120
        // customers.
        createProducts(company, std::clamp(int(products * share), 60, 4000));
        createCustomers(company, std::clamp(int(customers * share), 120, 20000));
    }
    // Sales need every company's products and customers, so this runs only after the per-company
    // loop.
    createSales();
    createDebitNotes();
    writeApplications();
    createCustomerNotes();
    createPayables();
    createPurchaseOrders();
    createPayroll();
    createLedger();
    spreadLedgerDates();
    createBudgets();
    createReceivablesExamples();
}

// QDate's Julian day number counts from noon, while SQLite's julianday counts from midnight, so
// subtracting 0.5 stores midnight of the date in SQLite's convention.
double DemoGenerator::julian(const QDate &date)
{
    return double(date.toJulianDay()) - 0.5;
}
QDate DemoGenerator::fromJulian(double julian)
{
    // std::llround rounds a midnight value such as N - 0.5 up to N, the QDate day number of that
    // same date; any time of day up to just before the next midnight maps to the same date.
    return QDate::fromJulianDay(std::llround(julian));
}
// Rounds to cents: 57.0272 becomes 57.03.
double DemoGenerator::round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}
// Width is a minimum: padded(7, 3) gives "007", while padded(1234, 3) stays "1234".
QString DemoGenerator::padded(int number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// Each SQL text is prepared at most once and reused for every later insert; the cache keeps
// ownership through shared_ptr, so the returned reference stays valid while the generator lives.
SqliteStatement &DemoGenerator::statement(const char *sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.insert(sql, std::shared_ptr<SqliteStatement>(m_db.prepare(sql)));
    return **it;
}

// Any day of the month of the given date.
QDate DemoGenerator::randomDayOf(const QDate &month)
{
    // The offset is drawn from 0 to the month's length minus one and added to its first day, so
    // the result stays within the month whatever day of the month is passed in.
    const QDate first(month.year(), month.month(), 1);
    return first.addDays(m_random.between(0, first.daysInMonth() - 1));
}

// Counters are per company, location and document type; a missing key starts at zero, so the first
// number of each series is 1.
qint64 DemoGenerator::nextNumber(const QString &company, const QString &location, const QString &type)
{
    return ++m_numbers[company + QLatin1Char('|') + location + QLatin1Char('|') + type];
}

// Keyed by indexes, not codes, joined with "|": company 0, location 2, March of a year gives
// "0|2|<year>|3". A missing key is created empty and a reference to it returned.
DemoGenerator::MonthTotals &DemoGenerator::totals(int companyIndex, int locationIndex, int year, int month)
{
    return m_totals[QStringLiteral("%1|%2|%3|%4").arg(companyIndex).arg(locationIndex).arg(year).arg(month)];
}

// Creates each plan's company with its divisions, location groups, locations, one warehouse per
// location and sellers, and records them in m_companies for the later steps.
void DemoGenerator::createCompanies()
{
    auto &insertCompany = statement("INSERT INTO companias (cia_codigo, cia_descripcion, cia_rnc, cia_direccion, "
                                    "cia_telefono, mon_codigo, cia_itbis) VALUES (?,?,?,?,?,?,?)");
    auto &insertDivision = statement("INSERT INTO divisiones VALUES (?,?,?)");
    auto &insertGroup = statement("INSERT INTO grupo_localidad VALUES (?,?,?)");
    auto &insertLocation = statement("INSERT INTO localidades VALUES (?,?,?,?,?,?,?,?,?)");
    auto &insertWarehouse = statement("INSERT INTO almacenes VALUES (?,?,?,?,?)");
    auto &insertWarehouseLocation = statement("INSERT INTO almacen_localidad VALUES (?,?,?)");
    auto &insertSeller = statement("INSERT INTO vendedores VALUES (?,?,?,?,?)");

    for (const CompanyPlan &plan : companyPlans()) {
        Company company;
        company.code = QString::fromLatin1(plan.code);
        company.name = QString::fromUtf8(plan.name);
        company.currency = QString::fromLatin1(plan.currency);
        company.creditShare = plan.creditShare;
        company.maxInstalments = plan.maxInstalments;
        company.wholesale = plan.wholesale;
        // The street number is 100 plus a draw from 1 to 900, so it runs from 101 to 1000; the
        // ITBIS rate is fixed at 18.
        insertCompany.run(company.code, company.name, plan.rnc,
                          QStringLiteral("Av. Abraham Lincoln #%1, Santo Domingo").arg(100 + m_random.between(1, 900)),
                          phone(m_random), company.currency, 18.0);
        // Division codes are kept on the Company for later steps; group codes are only inserted.
        for (const auto &[code, name] : plan.divisions) {
            insertDivision.run(company.code, code, QString::fromUtf8(name));
            company.divisions.push_back(QString::fromLatin1(code));
        }
        for (const auto &[code, name] : plan.groups)
            insertGroup.run(company.code, code, QString::fromUtf8(name));
        int sellerNumber = 0;
        for (const LocationPlan &ls : plan.locations) {
            Location location;
            location.code = QString::fromLatin1(ls.code);
            location.name = QString::fromUtf8(ls.name);
            location.division = QString::fromLatin1(ls.division);
            location.group = QString::fromLatin1(ls.group);
            location.city = QString::fromUtf8(ls.city);
            location.statistics = ls.statistics;
            location.weight = ls.weight;
            // Each location gets a warehouse with the same code, linked to that location only.
            location.warehouse = location.code;
            insertLocation.run(company.code, location.code, location.name, location.division, location.group,
                               address(m_random, location.city), location.city, ls.statistics ? "S" : "N",
                               ls.ownFiscalName ? "S" : "N");
            insertWarehouse.run(company.code, location.warehouse, QStringLiteral("Almacén ") + location.name,
                                location.division, location.code);
            insertWarehouseLocation.run(company.code, location.warehouse, location.code);
            // A weight of 2 or more gives 3 sellers, from 0.5 up to 2 gives 2, lower gives 1: the
            // first company's weights give 3, 3, 3, 2, 2, 2 and 1, so 16 active sellers.
            const int sellers = ls.weight >= 2 ? 3 : (ls.weight >= 0.5 ? 2 : 1);
            for (int i = 0; i < sellers; ++i) {
                // Seller codes run across all locations of a company and restart for each company,
                // since sellerNumber is declared inside the company loop.
                const QString code = padded(++sellerNumber, 3);
                insertSeller.run(company.code, code,
                                 personName(m_random, m_random.chance(0.4)) + QLatin1Char(' ') + surnamePair(m_random),
                                 location.code, "A");
                location.sellers.push_back(code);
            }
            company.locations.push_back(location);
        }
        // A retired salesperson: listed, never selling.
        insertSeller.run(company.code, padded(++sellerNumber, 3),
                         personName(m_random, false) + QLatin1Char(' ') + surnamePair(m_random), nullptr, "I");
        // Pushed after all locations, so the stored Company holds every location with its seller
        // codes.
        m_companies.push_back(company);
    }
    // The central warehouse of the first company serves two stores and the
    // head office; the transit warehouse serves none.
    insertWarehouse.run("01", "90", "Almacén Central Herrera", "01", nullptr);
    // These rows link warehouse 90 to three locations of company 01; warehouse 95 gets no link
    // row.
    for (const char *location : {"01", "02", "99"})
        insertWarehouseLocation.run("01", "90", location);
    insertWarehouse.run("01", "95", "Mercancía en Tránsito", "01", nullptr);
}

// Writes currencies, document types, parameters, customer groups, statuses, collectors, note
// statuses, supplier types, business days and help windows; it expects m_companies filled in plan
// order by createCompanies.
void DemoGenerator::createReferenceTables()
{
    m_db.exec("INSERT INTO monedas VALUES ('DOP','Peso Dominicano','RD$'),"
              "('USD','Dólar Estadounidense','US$'),('EUR','Euro','€');");

    auto &insertType = statement("INSERT INTO tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo, "
                                 "tdo_debito_credito, tdo_afecta_cxc, tdo_ind_cuadre_caja, tdo_ncf, tdo_estado) "
                                 "VALUES (?,?,?,?,?,?,?,?,?)");
    struct TypePlan {
        const char *code, *name, *kind, *debitCredit, *receivable, *cashBalance, *ncf, *state;
    };
    // Every company gets the same 18 document types; the last column is the state, so the "I" type
    // is inactive, and a null fiscal series is stored as NULL.
    static const std::vector<TypePlan> types = {
        {"FCO", "Factura al Contado", "FT", "D", "N", "N", "B02", "A"},
        {"FCR", "Factura a Crédito", "FT", "D", "S", "N", "B01", "A"},
        {"INI", "Inicial de Factura a Crédito", "FT", "C", "S", "S", nullptr, "A"},
        {"DVC", "Devolución de Venta al Contado", "DV", "C", "N", "S", "B04", "A"},
        {"DVR", "Devolución de Venta a Crédito", "DV", "C", "S", "N", "B04", "A"},
        {"RI", "Recibo de Ingreso", "RI", "C", "S", "S", nullptr, "A"},
        {"NC", "Nota de Crédito", "NC", "C", "S", "N", "B04", "A"},
        {"NCI", "Nota de Crédito Devolución de Inicial", "NC", "C", "S", "S", "B04", "A"},
        {"NCA", "Nota de Crédito de Ajuste (reverso)", "NC", "D", "S", "N", nullptr, "A"},
        {"ND", "Nota de Débito", "ND", "D", "S", "N", "B03", "A"},
        {"NDC", "Nota de Débito por Cobro", "ND", "D", "S", "S", "B03", "A"},
        {"FAN", "Factura Anulada (no usar)", "FT", "D", "N", "N", nullptr, "I"},
        {"CO", "Factura de Compra", "CO", "C", "N", "N", "B11", "A"},
        {"PA", "Pago a Suplidor", "PA", "D", "N", "N", nullptr, "A"},
        {"OC", "Orden de Compra", "OC", "D", "N", "N", nullptr, "A"},
        {"DI", "Entrada de Diario", "DI", "D", "N", "N", nullptr, "A"},
        {"CK", "Cheque", "CK", "C", "N", "N", nullptr, "A"},
        {"DP", "Depósito Bancario", "DP", "D", "N", "N", nullptr, "A"}};
    for (const Company &company : m_companies)
        for (const TypePlan &t : types)
            insertType.run(company.code, t.code, QString::fromUtf8(t.name), t.kind, t.debitCredit, t.receivable,
                           t.cashBalance, t.ncf, t.state);

    auto &insertInventoryType = statement("INSERT INTO tipos_inventario VALUES (?,?,?)");
    int index = 0;
    for (const Company &company : m_companies) {
        // The index walks the plans in parallel with m_companies, which holds one company per plan
        // in plan order.
        const CompanyPlan &plan = companyPlans()[std::size_t(index++)];
        insertInventoryType.run(company.code, "01", "Mercancía para la Venta");
        if (company.code == QLatin1String("01"))
            insertInventoryType.run(company.code, "02", "Repuestos y Servicios");
        const std::string code = company.code.toStdString();
        // One script per company inserts a row into each parameter table; parametros_con takes
        // today's year and parametros_inv the plan's cost method.
        m_db.exec("INSERT INTO parametros_inv VALUES ('" + code + "','" + plan.costMethod
                  + "','N');"
                    "INSERT INTO parametros_fac VALUES ('"
                  + code
                  + "','FCO','FCR',30);"
                    "INSERT INTO parametros_cxc VALUES ('"
                  + code
                  + "',3.0,5);"
                    "INSERT INTO parametros_con VALUES ('"
                  + code + "','3201'," + std::to_string(m_options.today.year())
                  + ");"
                    "INSERT INTO parametros_cxp VALUES ('"
                  + code
                  + "',45);"
                    "INSERT INTO parametros_bco VALUES ('"
                  + code
                  + "','01');"
                    "INSERT INTO parametros_nom VALUES ('"
                  + code
                  + "',21000);"
                    "INSERT INTO parametros_acf VALUES ('"
                  + code
                  + "','LR');"
                    "INSERT INTO parametros_inm VALUES ('"
                  + code + "',5.0);");
    }

    auto &insertCustomerGroup = statement("INSERT INTO clientes_grupos VALUES (?,?,?,?)");
    auto &insertStatus = statement("INSERT INTO status_clientes VALUES (?,?,?)");
    auto &insertCollector = statement("INSERT INTO cobradores VALUES (?,?,?,?)");
    auto &insertNoteStatus = statement("INSERT INTO status_nota VALUES (?,?,?)");
    auto &insertSupplierType = statement("INSERT INTO tipos_suplidores VALUES (?,?,?)");
    for (Company &company : m_companies) {
        insertCustomerGroup.run(company.code, "01", "Clientes Regulares", "N");
        insertCustomerGroup.run(company.code, "02", "Empleados", "S");
        insertCustomerGroup.run(company.code, "03", "Empresas Relacionadas", "S");
        insertCustomerGroup.run(company.code, "04", "Mayoristas", "N");
        insertCustomerGroup.run(company.code, "05", "Gobierno e Instituciones", "N");
        insertStatus.run(company.code, "01", "Activo");
        insertStatus.run(company.code, "02", "Moroso");
        insertStatus.run(company.code, "03", "En Legal");
        insertStatus.run(company.code, "04", "Cancelado");
        // Collectors 01 to 04 are regular, with even numbers drawn from female names; their codes
        // are kept for customers to pick from.
        for (int i = 1; i <= 4; ++i) {
            const QString code = padded(i, 2);
            insertCollector.run(company.code, code,
                                personName(m_random, i % 2 == 0) + QLatin1Char(' ') + surnamePair(m_random), "N");
            company.collectors.push_back(code);
        }
        // Collector 05 is the only one flagged "S" and is assigned to every customer whose
        // behaviour is 3.
        company.legalCollector = QStringLiteral("05");
        insertCollector.run(company.code, company.legalCollector, "Bufete Jiménez & Asociados (Legal)", "S");
        int status = 0;
        // Note statuses are numbered 1 to 6 in list order.
        for (const char *text : {"Promesa de pago", "Llamar más tarde", "No localizado", "Cliente molesto",
                                 "Referido a legal", "Interesado en comprar"})
            insertNoteStatus.run(company.code, ++status, QString::fromUtf8(text));
        insertSupplierType.run(company.code, "01", "Suplidor Local");
        insertSupplierType.run(company.code, "02", "Suplidor del Exterior");
        insertSupplierType.run(company.code, "03", "Servicios");
    }

    // Business days of each month of the current year: Monday to Saturday
    // without the national holidays.
    static const std::vector<std::pair<int, int>> holidays = {{1, 1}, {1, 6},  {1, 21}, {1, 26}, {2, 27},
                                                              {5, 1}, {8, 16}, {9, 24}, {11, 6}, {12, 25}};
    auto &insertDays = statement("INSERT INTO dias_habiles_mes VALUES (?,?)");
    const int year = m_options.today.year();
    // Each day of the current year's month counts unless it is a Sunday or a listed holiday; a
    // Sunday holiday is not subtracted twice, so a 31-day month with four Sundays and two weekday
    // holidays counts 25.
    for (int month = 1; month <= 12; ++month) {
        int days = 0;
        for (QDate d(year, month, 1); d.month() == month; d = d.addDays(1)) {
            const bool holiday = std::find(holidays.begin(), holidays.end(), std::make_pair(month, d.day()))
                != holidays.end();
            // Qt numbers Sunday as 7, which is the only weekday excluded.
            if (d.dayOfWeek() != 7 && !holiday)
                ++days;
        }
        insertDays.run(month, days);
    }

    // Windows registered by the suite's other programs (and one of ours).
    m_db.exec("INSERT INTO ayuda VALUES ('FFACTURACION','Facturación'),"
              "('FMANTENIMIENTOCLIENTES','Mantenimiento de Clientes'),"
              "('FRECIBOSINGRESO','Recibos de Ingreso'),"
              "('FCONSULTAEXISTENCIA','Consulta de Existencia'),"
              "('FREPMOVIMIENTOSFACTURACION','Reporte de Movimientos de Facturación');");
}

namespace {

// One demo user: login code, full name, password, state, default company and location, the
// companies it may enter, its location limits in company 01, and the option group it joins there.
struct UserPlan {
    const char *code, *name, *password, *state, *company, *location;
    std::vector<const char *> companies;
    std::vector<const char *> locations; // in the first company; empty = all
    const char *group; // option group in company 01
    const char *access; // what the user may open, as --make-demo prints it
};

// Function-local static in the order that gives user ids: createUsersAndPermissions numbers users
// 1 to 7 in this order and uses the same count for group membership.
const std::vector<UserPlan> &userPlans()
{
    static const std::vector<UserPlan> users = {{"ADMIN",
                                                 "Administrador del Sistema",
                                                 "ADMIN",
                                                 "A",
                                                 "01",
                                                 "01",
                                                 {"01", "02", "03"},
                                                 {},
                                                 "ADMIN",
                                                 "todo, también Perfiles de Usuarios (compañías 01, 02, 03)"},
                                                {"GERENTE",
                                                 "María Altagracia Peña",
                                                 "GERENTE",
                                                 "A",
                                                 "01",
                                                 "03",
                                                 {"01", "02"},
                                                 {},
                                                 "GERENCIA",
                                                 "todos los reportes, sin Parametrización (compañías 01, 02)"},
                                                {"VENTAS",
                                                 "José Rafael Martínez",
                                                 "VENTAS",
                                                 "A",
                                                 "01",
                                                 "01",
                                                 {"01"},
                                                 {"01", "02", "03"},
                                                 "VENTAS",
                                                 "Facturación y TeleMercadeo (compañía 01)"},
                                                {"CONTADOR",
                                                 "Ana Julia Rodríguez",
                                                 "CONTADOR",
                                                 "A",
                                                 "03",
                                                 "01",
                                                 {"01", "03"},
                                                 {},
                                                 "CONTABILIDAD",
                                                 "cuentas por pagar, nómina y contabilidad en 01; todo en 03"},
                                                {"AUDITOR",
                                                 "Ramón Emilio Tavárez",
                                                 "AUDITOR",
                                                 "A",
                                                 nullptr,
                                                 nullptr,
                                                 {"01", "02"},
                                                 {},
                                                 nullptr,
                                                 "nada en 01 (sin grupo); todo en 02"},
                                                {"CONSULTA",
                                                 "Luisa Fernández Brito",
                                                 "CONSULTA",
                                                 "A",
                                                 nullptr,
                                                 nullptr,
                                                 {"02"},
                                                 {},
                                                 nullptr,
                                                 "todo en 02 (la compañía no tiene grupos)"},
                                                {"CAJERO",
                                                 "Pedro Antonio Núñez",
                                                 "CAJERO",
                                                 "I",
                                                 "01",
                                                 "02",
                                                 {"01"},
                                                 {"02"},
                                                 "VENTAS",
                                                 "nada: usuario inactivo"}};
    return users;
}

} // namespace

// Copies code, password and access text of every user plan, in plan order, for --make-demo to
// print.
QList<DemoUser> demoUsers()
{
    QList<DemoUser> list;
    for (const UserPlan &user : userPlans())
        list.append({QString::fromUtf8(user.code), QString::fromUtf8(user.password), QString::fromUtf8(user.access)});
    return list;
}

// Inserts users with their companies, location and warehouse access, then builds this program's
// option groups from options.menu with one detail row per menu item and adds each user to its
// group.
void DemoGenerator::createUsersAndPermissions()
{
    const std::vector<UserPlan> &users = userPlans();
    auto &insertUser = statement("INSERT INTO usuarios VALUES (?,?,?,?,?,?,?,?)");
    auto &insertUserCompany = statement("INSERT INTO usuario_compania VALUES (?,?)");
    auto &insertUserLocation = statement("INSERT INTO usuarios_localidades VALUES (?,?,?)");
    auto &insertUserWarehouse = statement("INSERT INTO usuarios_almacenes VALUES (?,?,?)");
    // Ids are 1-based positions in userPlans; the member loop below recounts them the same way, so
    // the two must stay in step.
    int id = 0;
    for (const UserPlan &user : users) {
        ++id;
        // The password is upper-cased before it goes through rbi::CifrarTexto, and only that
        // result is stored; a user with no default company gets NULL in the last column too.
        insertUser.run(user.code, id, QString::fromUtf8(user.name),
                       rbi::CifrarTexto(QString::fromLatin1(user.password).toUpper()), user.state, user.company,
                       user.location, user.company ? "01" : nullptr);
        for (const char *companyCode : user.companies) {
            insertUserCompany.run(user.code, companyCode);
            for (const Company &company : m_companies) {
                if (company.code != QLatin1String(companyCode))
                    continue;
                for (const Location &location : company.locations) {
                    // Location limits apply only in company 01 and only when the user lists
                    // locations; elsewhere every location is granted, so VENTAS gets 01, 02 and 03
                    // in company 01 and all locations elsewhere.
                    const bool restricted = company.code == QLatin1String("01") && !user.locations.empty();
                    bool granted = !restricted;
                    for (const char *l : user.locations)
                        granted = granted || location.code == QLatin1String(l);
                    if (!granted)
                        continue;
                    insertUserLocation.run(company.code, user.code, location.code);
                    insertUserWarehouse.run(company.code, user.code, location.warehouse);
                }
            }
        }
    }
    // Location and warehouse access checks are on in the first company only.
    m_db.exec("INSERT INTO usuarios_grupo VALUES ('01','ADM','Administración'),('01','VEN','Ventas');"
              "INSERT INTO usuarios_almacenes VALUES ('01','ADMIN','90'),('01','ADMIN','95'),('01','GERENTE','90');");

    // Option groups of this program in the first company; the third company
    // has a group of another module only, the second none at all.
    struct GroupPlan {
        // A top menu entry starts a section that lasts until the next level-0 entry; hiddenTops
        // and visibleTops act on whole sections.
        const char *code, *description;
        std::vector<const char *> hiddenTops; // top menus hidden with all their entries
        std::vector<const char *> visibleTops; // when not empty: only these tops visible
        const char *missingEntry; // entry without a detail row (added to the menu later)
    };
    // ADMIN sees everything, GERENCIA loses one section, VENTAS and CONTABILIDAD see only their
    // listed sections, and VENTAS has no detail row for one entry.
    static const std::vector<GroupPlan> groups = {
        {"ADMIN", "Administradores del sistema", {}, {}, nullptr},
        {"GERENCIA", "Gerencia general", {"Definicin1"}, {}, nullptr},
        {"VENTAS", "Ventas y facturación", {}, {"mniFacturacin1", "mniMercadeo1", "Salir1"}, "mniProyecciondeVentas1"},
        {"CONTABILIDAD",
         "Contabilidad y finanzas",
         {},
         {"mniCuentasporPagar1", "mniNmina1", "mniMayorGeneral1", "Salir1"},
         nullptr}};
    auto &insertGroup = statement(
        "INSERT INTO grupo_opciones (companiaid, modulo, codigo, descripcion) VALUES (?,?,?,?)");
    auto &insertDetail = statement("INSERT INTO grupo_opciones_detalle VALUES (?,?,?,?,?)");
    auto &insertMember = statement("INSERT INTO GRUPO_OPCIONES_USUARIO VALUES (?,?)");
    // Counts groups in insertion order and is the key used by the detail and member rows of each
    // group.
    qint64 groupId = 0;
    for (const GroupPlan &group : groups) {
        insertGroup.run(1, "BI", group.code, QString::fromUtf8(group.description));
        ++groupId;
        // Reset per group and updated when a level-0 entry is met, so a top entry belongs to its
        // own section and is hidden or shown with it.
        QString currentTop;
        int item = 0;
        for (const MenuOption &entry : m_options.menu) {
            // Counted before the skip below, so a skipped entry leaves a gap in the order numbers
            // instead of shifting later items.
            ++item;
            if (entry.level == 0)
                currentTop = entry.name;
            // The skipped entry gets no row at all, neither visible nor hidden.
            if (group.missingEntry && entry.name == QLatin1String(group.missingEntry))
                continue;
            bool visible = true;
            // Example: with entries Definicin1 (level 0), an entry under it (level 1) and another
            // top, GERENCIA writes "N", "N" and "S".
            for (const char *top : group.hiddenTops)
                visible = visible && currentTop != QLatin1String(top);
            // An empty visibleTops means no restriction; otherwise the section must be listed and
            // also not hidden.
            if (!group.visibleTops.empty()) {
                bool listed = false;
                for (const char *top : group.visibleTops)
                    listed = listed || currentTop == QLatin1String(top);
                visible = visible && listed;
            }
            // The profile window's indentation: eight blanks per level.
            const QString caption = QString(entry.level * 8, QLatin1Char(' ')) + entry.caption;
            // An empty menu writes no detail rows, leaving each group with no options.
            insertDetail.run(groupId, entry.name, caption, visible ? "S" : "N", item);
        }
        // Users whose group is null, such as AUDITOR and CONSULTA, join no group.
        int userId = 0;
        for (const UserPlan &user : users) {
            ++userId;
            if (user.group && qstrcmp(user.group, group.code) == 0)
                insertMember.run(groupId, userId);
        }
    }
    // Goes to company 3 under module "FAC", so it adds no detail rows and no members; groupId is
    // not advanced for it.
    insertGroup.run(3, "FAC", "CAJA", "Cajeros de facturación (otro módulo)");
}

// Writes four rates on the first day of each month from the start of the history through today;
// each rate drifts from the previous month's, so the series is a random walk.
void DemoGenerator::createExchangeRates()
{
    // Monthly rates from the first day of the history: USD and EUR in pesos,
    // pesos in dollars for the dollar company, and EUR in dollars.
    auto &insertRate = statement(
        "INSERT INTO monedas_conversion (mon_codigo, mon_codigo_base, fecha, mon_tasa) VALUES (?,?,?,?)");
    double usd = 56.80, eur = 61.50;
    // Only first days on or before today are written, so the current month is included once its
    // first day has passed.
    for (QDate d = m_firstDay; d <= m_options.today; d = d.addMonths(1)) {
        // The drift is applied before the first insert, so even the first row differs from 56.80,
        // which only seeds the walk.
        usd = round2(usd * (1.0 + m_random.real(-0.002, 0.006)));
        eur = round2(eur * (1.0 + m_random.real(-0.01, 0.012)));
        insertRate.run("USD", "DOP", julian(d), usd);
        insertRate.run("EUR", "DOP", julian(d), eur);
        // The inverse is kept to six decimals: a dollar at 57.03 pesos gives 0.017535.
        insertRate.run("DOP", "USD", julian(d), std::round(1.0 / usd * 1e6) / 1e6);
        // Cross rate to four decimals: 61.50 / 57.03 gives 1.0784.
        insertRate.run("EUR", "USD", julian(d), std::round(eur / usd * 1e4) / 1e4);
    }
}

// Inserts the cash customer plus count numbered customers, each with a behaviour class that later
// steps read from company.customers; only the numbered ones are kept there.
void DemoGenerator::createCustomers(Company &company, int count)
{
    auto &insertCustomer = statement("INSERT INTO clientes VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertGuarantor = statement("INSERT INTO fiadores_clientes VALUES (?,?,?,?,?,?)");
    // The cash customer is not pushed to company.customers; it uses the first collector and first
    // location and has a zero credit limit.
    company.cashCustomer = QStringLiteral("000000");
    insertCustomer.run(company.code, company.cashCustomer, "CLIENTE", "CONTADO", nullptr, nullptr, nullptr, nullptr,
                       nullptr, "01", "01", company.collectors.front(), nullptr, company.locations.front().code, 0.0,
                       "A");
    // Codes run from 000001, so they never clash with the cash customer.
    for (int i = 1; i <= count; ++i) {
        Customer customer;
        customer.code = padded(i, 6);
        const double r = m_random.real(0, 1);
        // Behaviour classes split roughly 65% class 0, 22% class 1, 10% class 2 and 3% class 3;
        // class 2 maps to status 02 and class 3 to status 03 with the legal collector.
        customer.behaviour = r < 0.65 ? 0 : (r < 0.87 ? 1 : (r < 0.97 ? 2 : 3));
        // Class 3 customers are tied to collector 05; all others draw among 01 to 04.
        customer.collector = customer.behaviour == 3 ? company.legalCollector : m_random.pick(company.collectors);
        const Location &location = company.locations[std::size_t(m_random.index(company.locations))];
        const bool female = m_random.chance(0.5);
        QString names = personName(m_random, female);
        if (m_random.chance(0.3))
            names += QLatin1Char(' ') + personName(m_random, female);
        QString surnames = surnamePair(m_random);
        const QString person = names + QLatin1Char(' ') + surnames;
        QString group = QStringLiteral("01");
        const double g = m_random.real(0, 1);
        // Group 04 takes half the customers of a wholesale company and 8% elsewhere; otherwise 02,
        // 03 and 05 take the top 3%, the next 1.5% and the next 2.5%, and the rest stay 01. A draw
        // of 0.96 gives 03 in either kind of company.
        if (company.wholesale ? g < 0.5 : g < 0.08)
            group = QStringLiteral("04");
        else if (g > 0.97)
            group = QStringLiteral("02");
        else if (g > 0.955)
            group = QStringLiteral("03");
        else if (g > 0.93)
            group = QStringLiteral("05");
        // Wholesale customers in group 04 get a business name, while the contact name in person
        // keeps the person drawn above.
        if (group == QLatin1String("04") && company.wholesale) {
            names = QStringLiteral("Repuestos ") + QString::fromUtf8(m_random.pick(catalog::surnames));
            surnames = QStringLiteral("S.R.L.");
        }
        // Class 0 customers have a 2% chance of status 04; classes 1 and 2 are never 04.
        const char *status = customer.behaviour == 2 ? "02" : (customer.behaviour == 3 ? "03" : "01");
        if (customer.behaviour == 0 && m_random.chance(0.02))
            status = "04";
        // The credit limit is a draw from 2 to 40 times 5000, so from 10,000 to 200,000; the
        // seller comes from the customer's location.
        insertCustomer.run(company.code, customer.code, names, surnames, cedula(m_random), phone(m_random), person,
                           person, address(m_random, location.city), group, status, customer.collector,
                           m_random.pick(location.sellers), location.code, double(m_random.between(2, 40) * 5000), "A");
        // A quarter of the customers get one or two guarantors, numbered from 1.
        if (m_random.chance(0.25)) {
            const int guarantors = m_random.between(1, 2);
            for (int k = 1; k <= guarantors; ++k)
                insertGuarantor.run(company.code, customer.code, k,
                                    personName(m_random, m_random.chance(0.5)) + QLatin1Char(' ')
                                        + surnamePair(m_random),
                                    cedula(m_random), phone(m_random));
        }
        // Pushed in code order, so customers[n] holds code n + 1.
        company.customers.push_back(customer);
    }
}

// Inserts the company's lines, sublines, brands, attribute tables and eight suppliers, then count
// products with stock in every warehouse of the company; only active products are kept in
// company.products.
void DemoGenerator::createProducts(Company &company, int count)
{
    // The plan is found by company code, so the company must come from companyPlans.
    const CompanyPlan *plan = nullptr;
    for (const CompanyPlan &s : companyPlans())
        if (company.code == QLatin1String(s.code))
            plan = &s;
    auto &insertLine = statement("INSERT INTO lineas VALUES (?,?,?)");
    auto &insertSubline = statement("INSERT INTO sublineas VALUES (?,?,?,?)");
    auto &insertBrand = statement("INSERT INTO marcas VALUES (?,?,?)");
    auto &insertAttribute = statement("INSERT INTO caracteristicas VALUES (?,?,?)");
    auto &insertKind = statement("INSERT INTO tipos_articulos VALUES (?,?,?)");
    auto &insertSize = statement("INSERT INTO tamanos VALUES (?,?,?)");
    auto &insertColour = statement("INSERT INTO colores VALUES (?,?,?)");
    auto &insertArticleGroup = statement("INSERT INTO grupos_articulos VALUES (?,?,?)");
    auto &insertSupplier = statement("INSERT INTO suplidores VALUES (?,?,?,?,?,?,?,?)");
    auto &insertProduct = statement("INSERT INTO articulos VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertStock = statement("INSERT INTO articulos_almacen VALUES (?,?,?,?,?,?,?)");

    struct Subline {
        const LinePlan *line;
        const SublinePlan *sub;
    };
    // Flattened so products can cycle through all sublines of all lines in plan order.
    std::vector<Subline> sublines;
    for (const LinePlan &line : plan->lines) {
        insertLine.run(company.code, line.code, QString::fromUtf8(line.name));
        for (const SublinePlan &sub : line.sublines) {
            insertSubline.run(company.code, line.code, sub.code, QString::fromUtf8(sub.name));
            sublines.push_back({&line, &sub});
        }
    }
    int brandNumber = 0;
    for (const char *brand : plan->brands)
        insertBrand.run(company.code, padded(++brandNumber, 2), QString::fromUtf8(brand));
    const char *attributes[] = {"Nacional", "Importado", "Exclusivo"};
    const char *kinds[] = {"Producto terminado", "Accesorio", "Combo"};
    const char *sizes[] = {"Pequeño", "Mediano", "Grande"};
    const char *colours[] = {"Blanco", "Negro", "Gris", "Rojo", "Azul"};
    const char *articleGroups[] = {"Alta rotación", "Rotación media", "Baja rotación"};
    // The small attribute tables get codes 01 to 03 (colours 01 to 05); products draw their codes
    // from these ranges.
    for (int i = 0; i < 3; ++i) {
        insertAttribute.run(company.code, padded(i + 1, 2), attributes[i]);
        insertKind.run(company.code, padded(i + 1, 2), kinds[i]);
        insertSize.run(company.code, padded(i + 1, 2), QString::fromUtf8(sizes[i]));
        insertArticleGroup.run(company.code, padded(i + 1, 2), QString::fromUtf8(articleGroups[i]));
    }
    for (int i = 0; i < 5; ++i)
        insertColour.run(company.code, padded(i + 1, 2), colours[i]);

    // Suppliers 1 to 5 are local in the company's currency, with supplier 5 of type 03; 6 to 8 are
    // foreign, of type 02 and priced in USD.
    const int suppliers = 8;
    for (int i = 1; i <= suppliers; ++i) {
        const bool foreign = i > 5;
        // Foreign names take brand i modulo the brand count: the third company has six brands, so
        // suppliers 6, 7 and 8 take its brands 0, 1 and 2.
        const QString name = foreign
            ? QStringLiteral("%1 International Trading Corp.")
                  .arg(QString::fromUtf8(plan->brands[std::size_t(i) % plan->brands.size()]))
            : QStringLiteral("Distribuidora %1, S.R.L.").arg(QString::fromUtf8(m_random.pick(catalog::surnames)));
        insertSupplier.run(company.code, padded(i, 4), name,
                           QStringLiteral("1-%1-%2-%3")
                               .arg(m_random.between(1, 32), 2, 10, QLatin1Char('0'))
                               .arg(m_random.between(10000, 99999))
                               .arg(m_random.between(0, 9)),
                           phone(m_random), foreign ? "02" : (i == 5 ? "03" : "01"), foreign ? "USD" : company.currency,
                           "A");
    }

    // Company 01 also stocks the central warehouse 90 and the transit warehouse 95.
    std::vector<QString> warehouses;
    for (const Location &location : company.locations)
        warehouses.push_back(location.warehouse);
    if (company.code == QLatin1String("01")) {
        warehouses.push_back(QStringLiteral("90"));
        warehouses.push_back(QStringLiteral("95"));
    }
    for (int i = 1; i <= count; ++i) {
        // Products cycle through the sublines: the first company has 11, so product 12 is back in
        // the first subline.
        const Subline &s = sublines[std::size_t((i - 1) % int(sublines.size()))];
        // Brand codes are 1-based, matching padded(++brandNumber) above; the plan lookup subtracts
        // one.
        const int brand = m_random.between(1, int(plan->brands.size()));
        const QString item = QString::fromUtf8(m_random.pick(s.sub->items));
        Product product;
        product.code = padded(i, 6);
        product.itbis = s.sub->itbis;
        // Price is uniform within the subline's range; cost is 55% to 78% of it, so a 4000 price
        // gives a cost from 2200 to 3120.
        product.price = round2(m_random.real(s.sub->low, s.sub->high));
        product.cost = round2(product.price * m_random.real(0.55, 0.78));
        // Adding 100 to the product number makes the model suffix unique within the company:
        // product 1 becomes M-101; the text is upper-cased when inserted.
        const QString description = QStringLiteral("%1 %2 M-%3")
                                        .arg(item, QString::fromUtf8(plan->brands[std::size_t(brand - 1)]))
                                        .arg(100 + i);
        // About 3% of products are inactive; they get rows but later steps never use them.
        const bool active = !m_random.chance(0.03);
        // Every tenth product of company 01 belongs to the second inventory type, which only that
        // company has.
        const QString inventoryType = (company.code == QLatin1String("01") && i % 10 == 0) ? QStringLiteral("02")
                                                                                           : QStringLiteral("01");
        // The barcode is 746 followed by a zero-padded 10-digit number of company times 1e9 plus
        // i: company 02, product 5 gives 7462000000005. Consecutive products share the value from
        // (i - 1) / 3 + 1, so products 1 to 3 get 000001.
        insertProduct.run(
            company.code, product.code, description.toUpper(),
            QStringLiteral("REF-%1%2-%3")
                .arg(QString::fromLatin1(s.line->code), QString::fromLatin1(s.sub->code))
                .arg(i, 5, 10, QLatin1Char('0')),
            QStringLiteral("746%1").arg(qint64(company.code.toInt()) * 1000000000LL + i, 10, 10, QLatin1Char('0')),
            padded((i - 1) / 3 + 1, 6), m_random.chance(0.5) ? "UND" : "CAJA", inventoryType, s.line->code, s.sub->code,
            padded(brand, 2), padded(m_random.between(1, 3), 2), padded(m_random.between(1, 3), 2),
            padded(m_random.between(1, 3), 2), padded(m_random.between(1, 5), 2), padded(m_random.between(1, 3), 2),
            padded(m_random.between(1, suppliers), 4), padded(m_random.between(1, suppliers), 4),
            m_options.today.year() - m_random.between(0, 3), product.price, product.cost, product.itbis,
            active ? "A" : "I");
        for (const QString &warehouse : warehouses) {
            // Warehouse 95 holds only about 20% of the products; the other warehouses hold all of
            // them.
            if (warehouse == QLatin1String("95") && !m_random.chance(0.2))
                continue;
            // Stock ranges up to 400 in a wholesale company and 60 elsewhere; then 12% become zero
            // and, of the rest, 2% become -1 to -3.
            double stock = m_random.between(0, company.wholesale ? 400 : 60);
            if (m_random.chance(0.12))
                stock = 0;
            else if (m_random.chance(0.02))
                stock = -m_random.between(1, 3);
            // Each stock row stores two costs drawn near the product cost, one within 4% either
            // way and one up to 8% above, plus the product cost itself.
            insertStock.run(company.code, warehouse, product.code, stock,
                            round2(product.cost * m_random.real(0.96, 1.04)),
                            round2(product.cost * m_random.real(1.0, 1.08)), product.cost);
        }
        // Inactive products still get product and stock rows, but only active ones are kept for
        // sales and purchases.
        if (active)
            company.products.push_back(product);
    }
}

} // namespace rbi::demo
