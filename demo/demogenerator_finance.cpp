// Payables, purchase orders, payroll, the general ledger and the budgets.

#include "demo/demogenerator_p.h"

#include "demo/democatalog_p.h"
#include "demo/sqlitestatement.h"

#include <algorithm>
#include <cmath>

namespace rbi::demo {

// Writes a "CO" purchase document for 3 to 7 purchases per company and month from m_firstDay up to
// today, and sets aside a payment for most of them. The payments are written only after every
// purchase exists and after sorting by payment day, so their "PA" numbers from nextNumber are
// handed out in date order rather than in the order purchases were generated.
void DemoGenerator::createPayables()
{
    // The same statement writes both the "CO" purchases and the "PA" payments; the detail
    // statement is used only for payments.
    auto &insertDocument = statement("INSERT INTO transacciones_cxp VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertDetail = statement("INSERT INTO transacciones_cxp_detalle VALUES (?,?,?,?,?,?,?,?)");
    const double today = julian(m_options.today);
    // A payment held back until all purchases are written; refType and refNumber name the purchase
    // it settles and go into its detail row.
    struct Payment {
        double date;
        QString company, location, supplier, currency, refType;
        qint64 refNumber;
        double amount;
    };
    std::vector<Payment> payments;
    for (const Company &company : m_companies) {
        // Wholesale companies get every local amount divided by 55; for example, a draw of 110000
        // becomes 2000.
        const double scale = company.wholesale ? 1.0 / 55 : 1.0;
        for (QDate month = m_firstDay; month <= m_options.today; month = month.addMonths(1)) {
            const int purchases = m_random.between(3, 7);
            for (int n = 0; n < purchases; ++n) {
                // Picks a random location, so every company needs at least one location.
                const Location &location = company.locations[std::size_t(m_random.index(company.locations))];
                const int supplierNumber = m_random.between(1, 8);
                // Suppliers 6 to 8 bill in USD whatever the company's currency; suppliers 1 to 5
                // use the company currency.
                const bool foreign = supplierNumber > 5;
                const double date = julian(randomDayOf(month));
                // randomDayOf can land after today in the current month; such purchases are
                // dropped, so a month can end up with fewer than the drawn count.
                if (date > today)
                    continue;
                const QString currency = foreign ? QStringLiteral("USD") : company.currency;
                // USD amounts are always divided by 55 and never also by the wholesale scale, so
                // the two factors do not stack; for example, 220000 becomes 4000 USD.
                const double amount = round2(m_random.real(20000, 400000)
                                             * (currency == QLatin1String("USD") ? 1.0 / 55 : scale));
                const int terms = m_random.pick(std::vector<int>{30, 45, 60, 90});
                const qint64 number = nextNumber(company.code, location.code, QStringLiteral("CO"));
                double balance = amount;
                const double r = m_random.real(0, 1);
                // The payment day is the due day moved 20 days earlier up to 25 days later; for
                // example, date D with 45-day terms and a shift of -20 gives D+25.
                const double paidOn = date + terms + m_random.between(-20, 25);
                // r below 0.70 pays in full, 0.70 to 0.85 pays half, and anything higher stays
                // unpaid. A payment day after today is not recorded, so that purchase keeps its
                // whole balance open.
                if (r < 0.85 && paidOn <= today) {
                    const double paid = r < 0.70 ? amount : round2(amount / 2);
                    payments.push_back({paidOn, company.code, location.code,
                                        QStringLiteral("%1").arg(supplierNumber, 4, 10, QLatin1Char('0')), currency,
                                        QStringLiteral("CO"), number, paid});
                    // The balance is what the single payment left open; it is zero when paid in
                    // full.
                    balance = round2(amount - paid);
                }
                // s sets the status: below 0.02 gives "R", 0.02 to 0.05 gives "P", and the rest
                // gives "A", roughly 2%, 3% and 95%.
                const double s = m_random.real(0, 1);
                insertDocument.run(company.code, location.code, "CO", number, date, date + terms,
                                   padded(supplierNumber, 4), currency, QStringLiteral("B11") + padded(int(number), 8),
                                   "Compra de mercancía", amount, balance, s < 0.02 ? "R" : (s < 0.05 ? "P" : "A"));
            }
        }
    }
    // stable_sort keeps payments with the same day in the order they were generated, so the
    // numbering depends only on the random draws.
    std::stable_sort(payments.begin(), payments.end(),
                     [](const Payment &a, const Payment &b) { return a.date < b.date; });
    for (const Payment &p : payments) {
        // These numbers are drawn after every "CO" number is taken, so each company and location's
        // "PA" sequence follows payment dates.
        const qint64 number = nextNumber(p.company, p.location, QStringLiteral("PA"));
        // A payment row has the same issue and due day, a null in place of the purchase's
        // reference, a zero balance and status "A".
        insertDocument.run(p.company, p.location, "PA", number, p.date, p.date, p.supplier, p.currency, nullptr,
                           QStringLiteral("Pago factura de compra %1").arg(p.refNumber), p.amount, 0.0, "A");
        // Each payment has exactly one detail line, item 1, pointing at the purchase through its
        // type and number.
        insertDetail.run(p.company, p.location, "PA", number, 1, p.refType, p.refNumber, p.amount);
    }
}

// Writes 4 to 8 purchase orders per company and month over the last eight months up to today, each
// with 2 to 6 lines. How much of a line is received or cancelled depends on the order's age in
// days, so older orders look more complete.
void DemoGenerator::createPurchaseOrders()
{
    auto &insertOrder = statement("INSERT INTO ordenes_compra VALUES (?,?,?,?,?,?,?,?,?,?)");
    auto &insertLine = statement("INSERT INTO ordenes_compra_detalle VALUES (?,?,?,?,?,?,?,?,?,?)");
    const double today = julian(m_options.today);
    for (const Company &company : m_companies) {
        // Starting eight months back and stepping one month until past today gives nine monthly
        // passes, including the current month.
        for (QDate month = m_options.today.addMonths(-8); month <= m_options.today; month = month.addMonths(1)) {
            const int orders = m_random.between(4, 8);
            for (int n = 0; n < orders; ++n) {
                const Location &location = company.locations[std::size_t(m_random.index(company.locations))];
                const double date = julian(randomDayOf(month));
                // Days drawn after today in the current month are skipped, as in the payables.
                if (date > today)
                    continue;
                const qint64 number = nextNumber(company.code, location.code, QStringLiteral("OC"));
                // The age in days is what decides the received and cancelled quantities below.
                const double age = today - date;
                // The supplier is drawn from 1 to 8 on its own and is not tied to any payable.
                insertOrder.run(company.code, location.code, "OC", number, date, padded(m_random.between(1, 8), 4),
                                location.warehouse, company.currency, "Reposición de inventario", "A");
                const int lines = m_random.between(2, 6);
                for (int i = 1; i <= lines; ++i) {
                    const Product &product = company.products[std::size_t(m_random.index(company.products))];
                    // Quantities are whole numbers from 10 to 500 for wholesale companies and from
                    // 10 to 200 otherwise.
                    const double quantity = m_random.between(10, company.wholesale ? 500 : 200);
                    double received = 0, cancelled = 0;
                    // Orders older than 60 days are fully received 80% of the time and otherwise
                    // 30% to 90% received, rounded down. Orders 16 to 60 days old get a random
                    // floored fraction, and newer ones get nothing. For example, 100 units at 0.47
                    // gives 47.
                    if (age > 60)
                        received = m_random.chance(0.8) ? quantity : std::floor(quantity * m_random.real(0.3, 0.9));
                    else if (age > 15)
                        received = std::floor(quantity * m_random.real(0.0, 1.0));
                    // Only orders older than 45 days with an open remainder can be cancelled, with
                    // a 30% chance. Only the unreceived rest is cancelled, so received plus
                    // cancelled never exceeds the quantity; for example, 100 ordered and 47
                    // received leaves 53 cancelled.
                    if (age > 45 && received < quantity && m_random.chance(0.3))
                        cancelled = quantity - received;
                    insertLine.run(company.code, location.code, "OC", number, i, product.code, quantity, received,
                                   cancelled, round2(product.cost * m_random.real(0.95, 1.02)));
                }
            }
        }
    }
}

// For each company, writes the position, payroll-type and transaction-type catalogs, then builds a
// staff list per location and, for each half-month ended by today, a payroll run with lines per
// active employee. Gross earnings go into totals for the company, location and month; createLedger
// posts totals().payroll, so it sees these sums only if it runs after this method.
void DemoGenerator::createPayroll()
{
    auto &insertPosition = statement("INSERT INTO posiciones VALUES (?,?,?)");
    auto &insertPayrollType = statement("INSERT INTO tipos_nominas VALUES (?,?,?)");
    auto &insertTransactionType = statement("INSERT INTO tipos_transacciones VALUES (?,?,?,?)");
    auto &insertEmployee = statement("INSERT INTO empleados VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertRun = statement("INSERT INTO nominas VALUES (?,?,?,?,?,?)");
    auto &insertLine = statement("INSERT INTO nominas_detalle VALUES (?,?,?,?,?,?)");
    // Staff below receive "01", "03", "04" or "02" at ordinary locations, and "07", "05" or "06"
    // at location "99".
    static const std::vector<std::pair<const char *, const char *>> positions = {
        {"01", "Gerente de Tienda"}, {"02", "Vendedor"},  {"03", "Cajero"},         {"04", "Almacenista"},
        {"05", "Contador"},          {"06", "Mensajero"}, {"07", "Gerente General"}};
    // The third field is "I" for the earning codes "01" to "03" and "D" for the deduction codes
    // "10" to "13", which the run loop writes by code.
    static const std::vector<std::tuple<const char *, const char *, const char *>> transactions = {
        {"01", "Salario", "I"},
        {"02", "Horas Extras", "I"},
        {"03", "Comisiones", "I"},
        {"10", "AFP (Pensiones)", "D"},
        {"11", "SFS (Seguro de Salud)", "D"},
        {"12", "ISR (Impuesto sobre la Renta)", "D"},
        {"13", "Préstamo a Empleado", "D"}};
    // firstLocation and secondLocation index company.locations. moved is the day from which the
    // second location pays, and moved or left at 0 means it never happens.
    struct Employee {
        QString code, position;
        int firstLocation, secondLocation;
        double hired, left, moved, salary;
    };
    const double today = julian(m_options.today);
    for (int c = 0; c < int(m_companies.size()); ++c) {
        const Company &company = m_companies[std::size_t(c)];
        const double scale = company.wholesale ? 1.0 / 55 : 1.0;
        for (const auto &[code, name] : positions)
            insertPosition.run(company.code, code, name);
        insertPayrollType.run(company.code, "QU", "Nómina Quincenal");
        insertPayrollType.run(company.code, "VA", "Nómina de Vacaciones");
        for (const auto &[code, name, kind] : transactions)
            insertTransactionType.run(company.code, code, QString::fromUtf8(name), kind);

        std::vector<Employee> employees;
        for (int l = 0; l < int(company.locations.size()); ++l) {
            // The weight is truncated, so a location of weight 2.6 gets 5 staff.
            const int staff = 3 + int(company.locations[std::size_t(l)].weight);
            for (int i = 0; i < staff; ++i) {
                Employee e;
                // Codes count across all of the company's locations from 00001, so they are unique
                // within a company.
                e.code = padded(int(employees.size()) + 1, 5);
                // At each location, the first three staff get "01", "03" and "04" and the rest
                // "02"; at location "99", the first gets "07", the second "05" and the rest "06".
                e.position = QString::fromLatin1(i == 0 ? "01" : (i == 1 ? "03" : (i == 2 ? "04" : "02")));
                if (company.locations[std::size_t(l)].code == QLatin1String("99"))
                    e.position = QString::fromLatin1(i == 0 ? "07" : (i == 1 ? "05" : "06"));
                e.firstLocation = e.secondLocation = l;
                // Hired 30 to 1800 days before m_firstDay, or in 30% of cases inside the covered
                // span, ending 30 days short of its length.
                e.hired = julian(m_firstDay) - m_random.between(30, 1800);
                if (m_random.chance(0.3))
                    e.hired = julian(m_firstDay) + m_random.between(0, int(today - julian(m_firstDay)) - 30);
                // 10% leave 90 to 700 days after hiring, capped at the day before today.
                e.left = m_random.chance(0.1) ? std::min(today - 1, e.hired + m_random.between(90, 700)) : 0;
                e.moved = 0;
                // 5% move to the next location, wrapping from the last back to index 0, 60 to 600
                // days after m_firstDay.
                if (m_random.chance(0.05) && company.locations.size() > 1) {
                    e.secondLocation = (l + 1) % int(company.locations.size());
                    e.moved = julian(m_firstDay) + m_random.between(60, 600);
                }
                // Whatever the day the demo is made, each company with two
                // locations has an employee paid in both.
                if (l == 0 && i == 1 && company.locations.size() > 1) {
                    // These overrides also cancel any leaving, and the employee pays at location 1
                    // from the first half that starts on or after 60 days past m_firstDay.
                    e.hired = std::min(e.hired, julian(m_firstDay) - 30);
                    e.left = 0;
                    e.secondLocation = 1;
                    e.moved = julian(m_firstDay) + 60;
                }
                // Positions "01" and "07" earn 60000 to 150000 a month and others 18000 to 45000,
                // then scaled; for example, 30000 at a wholesale company becomes 545.45.
                e.salary = round2(
                    m_random.real(
                        e.position == QLatin1String("01") || e.position == QLatin1String("07") ? 60000 : 18000,
                        e.position == QLatin1String("01") || e.position == QLatin1String("07") ? 150000 : 45000)
                    * scale);
                const bool female = m_random.chance(0.5);
                // The row stores the final location, a null leaving day when left is 0, and status
                // "I" for leavers or "A" otherwise. The id is three, seven and one digits,
                // zero-padded.
                insertEmployee.run(
                    company.code, e.code,
                    QString::fromUtf8(female ? m_random.pick(catalog::femaleNames) : m_random.pick(catalog::maleNames)),
                    QString::fromUtf8(m_random.pick(catalog::surnames)) + QLatin1Char(' ')
                        + QString::fromUtf8(m_random.pick(catalog::surnames)),
                    QStringLiteral("%1-%2-%3")
                        .arg(m_random.between(1, 402), 3, 10, QLatin1Char('0'))
                        .arg(m_random.between(0, 9999999), 7, 10, QLatin1Char('0'))
                        .arg(m_random.between(0, 9)),
                    e.hired, e.left > 0 ? std::optional<double>(e.left) : std::nullopt, e.position,
                    company.locations[std::size_t(e.secondLocation)].code, "QU", e.salary, e.left > 0 ? "I" : "A");
                employees.push_back(e);
            }
        }

        // One counter per company, raised only when a run is written, so skipped halves use no
        // number.
        int runNumber = 0;
        for (QDate month = m_firstDay; month <= m_options.today; month = month.addMonths(1)) {
            const QDate halves[2][2] = {
                {QDate(month.year(), month.month(), 1), QDate(month.year(), month.month(), 15)},
                {QDate(month.year(), month.month(), 16), QDate(month.year(), month.month(), month.daysInMonth())}};
            for (const auto &half : halves) {
                const double start = julian(half[0]), end = julian(half[1]);
                // A half that ends after today gets no run, so the ongoing half of the current
                // month is left out.
                if (end > today)
                    continue;
                insertRun.run(company.code, ++runNumber, "QU", start, end, "A");
                for (const Employee &e : employees) {
                    // An employee is paid if hired by the end of the half and not gone before its
                    // start, so someone leaving mid-half still gets a full half.
                    if (e.hired > end || (e.left > 0 && e.left < start))
                        continue;
                    // The second location pays from the first half whose start is on or after the
                    // move day.
                    const int l = e.moved > 0 && start >= e.moved ? e.secondLocation : e.firstLocation;
                    const QString &location = company.locations[std::size_t(l)].code;
                    // Each half pays half of the monthly salary.
                    const double salary = round2(e.salary / 2);
                    double earned = salary;
                    insertLine.run(company.code, runNumber, e.code, "01", location, salary);
                    // 30% of the time, overtime of 3% to 12% of the half salary is added.
                    if (m_random.chance(0.3)) {
                        const double overtime = round2(salary * m_random.real(0.03, 0.12));
                        insertLine.run(company.code, runNumber, e.code, "02", location, overtime);
                        earned += overtime;
                    }
                    // Only position "02" earns commission, 5% to 35% of the half salary.
                    if (e.position == QLatin1String("02")) {
                        const double commission = round2(salary * m_random.real(0.05, 0.35));
                        insertLine.run(company.code, runNumber, e.code, "03", location, commission);
                        earned += commission;
                    }
                    // AFP at 2.87% and SFS at 3.04% are taken on the full earned sum; for example,
                    // 20000 gives 574 and 608.
                    insertLine.run(company.code, runNumber, e.code, "10", location, round2(earned * 0.0287));
                    insertLine.run(company.code, runNumber, e.code, "11", location, round2(earned * 0.0304));
                    // Dividing by scale puts wholesale salaries back on the unscaled footing, so
                    // one threshold serves both. The tax is 15% of earnings above half the scaled
                    // threshold; for example, 25000 gives about 1148.6.
                    if (e.salary * 1.0 / scale > 34685)
                        insertLine.run(company.code, runNumber, e.code, "12", location,
                                       round2((earned - 34685 * scale / 2) * 0.15));
                    if (m_random.chance(0.08))
                        insertLine.run(company.code, runNumber, e.code, "13", location, round2(500 * scale));
                    // Only earnings are added, so the ledger posts gross payroll at the location
                    // the employee was paid from.
                    totals(c, l, half[0].year(), half[0].month()).payroll += earned;
                }
            }
        }
    }
}

// Writes the chart of accounts for each company, then posts month-end entries per location from
// totals: sales and their cost, deposits of collections, payroll, rent, power, and random
// advertising and repairs. post numbers entries per company and type across locations and writes
// only non-zero lines, each entry with balanced debits and credits.
void DemoGenerator::createLedger()
{
    // kind is "G" for the one-digit heading accounts and "D" for the four-digit ones, which are
    // the only ones posted to.
    struct Account {
        const char *code, *name;
        int accountClass;
        const char *kind;
    };
    static const std::vector<Account> accounts = {{"1", "ACTIVOS", 1, "G"},
                                                  {"1101", "Caja General", 1, "D"},
                                                  {"1102", "Banco Popular Cta. Corriente", 1, "D"},
                                                  {"1103", "Banco de Reservas Cta. Corriente", 1, "D"},
                                                  {"1201", "Cuentas por Cobrar Clientes", 1, "D"},
                                                  {"1301", "Inventario de Mercancías", 1, "D"},
                                                  {"1501", "Mobiliario y Equipos", 1, "D"},
                                                  {"2", "PASIVOS", 2, "G"},
                                                  {"2101", "Cuentas por Pagar Suplidores", 2, "D"},
                                                  {"2201", "ITBIS por Pagar", 2, "D"},
                                                  {"2301", "Retenciones por Pagar (AFP, SFS, ISR)", 2, "D"},
                                                  {"3", "CAPITAL", 3, "G"},
                                                  {"3101", "Capital Suscrito y Pagado", 3, "D"},
                                                  {"3201", "Utilidades Retenidas", 3, "D"},
                                                  {"4", "INGRESOS", 4, "G"},
                                                  {"4101", "Ventas de Mercancías", 4, "D"},
                                                  {"4201", "Intereses y Mora Cobrados", 4, "D"},
                                                  {"5", "COSTOS", 5, "G"},
                                                  {"5101", "Costo de Ventas", 5, "D"},
                                                  {"6", "GASTOS", 6, "G"},
                                                  {"6101", "Sueldos y Salarios", 6, "D"},
                                                  {"6102", "Alquileres", 6, "D"},
                                                  {"6103", "Energía Eléctrica", 6, "D"},
                                                  {"6104", "Publicidad y Propaganda", 6, "D"},
                                                  {"6105", "Mantenimiento y Reparaciones", 6, "D"},
                                                  {"6106", "Combustibles y Lubricantes", 6, "D"}};
    auto &insertAccount = statement("INSERT INTO catalogo_cuentas VALUES (?,?,?,?,?,?)");
    auto &insertEntry = statement("INSERT INTO transacciones_contables VALUES (?,?,?,?,?,?,?,?,?)");
    auto &insertLine = statement("INSERT INTO transacciones_contables_detalle VALUES (?,?,?,?,?,?,?,?,?)");
    const double today = julian(m_options.today);

    for (int c = 0; c < int(m_companies.size()); ++c) {
        const Company &company = m_companies[std::size_t(c)];
        const double scale = company.wholesale ? 1.0 / 55 : 1.0;
        // The last column is -1 for classes 2, 3 and 4 and 1 for the rest.
        for (const Account &a : accounts)
            insertAccount.run(company.code, a.code, QString::fromUtf8(a.name), a.accountClass, a.kind,
                              a.accountClass == 2 || a.accountClass == 3 || a.accountClass == 4 ? -1.0 : 1.0);
        // One bank account string per company, attached to every entry posted with bank set.
        const QString bankAccount
            = QStringLiteral("712-%1-%2").arg(m_random.between(100000, 999999)).arg(m_random.between(0, 9));

        struct Line {
            const char *account;
            double debit, credit;
        };
        auto post = [&](const char *type, double date, const QString &location, const QString &description,
                        const std::vector<Line> &lines, bool bank) {
            // The empty location makes the numbering shared by all locations of the company for
            // each type.
            const qint64 number = nextNumber(company.code, QString(), QString::fromLatin1(type));
            // Entries in today's month and year get "P"; older ones get "A" except 2% that get
            // "N".
            const bool current = fromJulian(date).month() == m_options.today.month()
                && fromJulian(date).year() == m_options.today.year();
            const char *state = current ? "P" : (m_random.chance(0.02) ? "N" : "A");
            insertEntry.run(company.code, type, number, date, location, description, bank ? "01" : nullptr,
                            bank ? bankAccount : QString(), state);
            int item = 0;
            // Zero lines are skipped while item numbers stay consecutive; for example, with no
            // credit sales the "2201" line becomes item 3.
            for (const Line &line : lines)
                if (line.debit != 0 || line.credit != 0)
                    insertLine.run(company.code, type, number, ++item, line.account, location, round2(line.debit),
                                   round2(line.credit), nullptr);
        };

        for (QDate month = m_firstDay; month <= m_options.today; month = month.addMonths(1)) {
            // Entries are dated the last day of the month, or today for the current month.
            const double date = std::min(today, julian(QDate(month.year(), month.month(), month.daysInMonth())));
            for (int l = 0; l < int(company.locations.size()); ++l) {
                const Location &location = company.locations[std::size_t(l)];
                const MonthTotals &t = totals(c, l, month.year(), month.month());
                // Crediting sales minus ITBIS to "4101" and ITBIS to "2201" balances the cash and
                // credit debits up to rounding; for example, 800 cash, 200 credit and 150 ITBIS
                // give an 850 credit to "4101".
                const double sales = round2(t.cashNet + t.creditNet);
                if (sales > 0) {
                    post("DI", date, location.code, QStringLiteral("Registro de ventas del mes"),
                         {{"1101", t.cashNet, 0},
                          {"1201", t.creditNet, 0},
                          {"4101", 0, sales - round2(t.itbis)},
                          {"2201", 0, t.itbis}},
                         false);
                    // Cost moves from inventory to cost of sales only in months with sales.
                    post("DI", date, location.code, QStringLiteral("Costo de ventas del mes"),
                         {{"5101", t.cost, 0}, {"1301", 0, t.cost}}, false);
                }
                // "1102" is debited with collections plus late charges, split as credits between
                // "1201" and "4201".
                if (t.collected + t.lateCharges > 0)
                    post("DP", date, location.code, QStringLiteral("Depósito de cobros del mes"),
                         {{"1102", t.collected + t.lateCharges, 0},
                          {"1201", 0, t.collected},
                          {"4201", 0, t.lateCharges}},
                         true);
                if (t.payroll > 0)
                    post("CK", date, location.code, QStringLiteral("Pago de nómina"),
                         {{"6101", t.payroll, 0}, {"1102", 0, t.payroll}}, true);
                // Rent is 120000 at "99" or 65000 elsewhere, times the weight, plus 20000, all
                // scaled; for example, weight 2 gives 150000. It and power are posted every month
                // whatever the activity.
                const double rent = round2(
                    (location.code == QLatin1String("99") ? 120000 : 65000) * location.weight * scale + 20000 * scale);
                post("CK", date, location.code, QStringLiteral("Pago de alquiler"),
                     {{"6102", rent, 0}, {"1102", 0, rent}}, true);
                const double power = round2(m_random.real(15000, 45000) * scale);
                post("CK", date, location.code, QStringLiteral("Factura de energía eléctrica"),
                     {{"6103", power, 0}, {"1102", 0, power}}, true);
                if (m_random.chance(0.4)) {
                    const double ads = round2(m_random.real(10000, 80000) * scale);
                    post("CK", date, location.code, QStringLiteral("Campaña publicitaria"),
                         {{"6104", ads, 0}, {"1102", 0, ads}}, true);
                }
                // Repairs, drawn 30% of the time, are paid from "1103", while the other payments
                // use "1102".
                if (m_random.chance(0.3)) {
                    const double repairs = round2(m_random.real(3000, 25000) * scale);
                    post("CK", date, location.code, QStringLiteral("Mantenimiento del local"),
                         {{"6105", repairs, 0}, {"1103", 0, repairs}}, true);
                }
            }
        }
    }
}

// For the previous and current year, writes sales and income budgets per location and month from
// the same month of the year before, then fills the division and company sales tables by summing
// the location rows. Those sums run once, after every location row is in place.
void DemoGenerator::createBudgets()
{
    auto &insertSales = statement("INSERT INTO presupuesto_venta_division_localidad VALUES (?,?,?,?,?,?,?,?,?)");
    auto &insertIncome = statement("INSERT INTO presupuesto_ingreso_division_localidad VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    // Budgets of the previous year (so that a whole year can be compared)
    // and of the current one, each grown from the year before it.
    auto hundreds = [](double value) { return std::round(value / 100.0) * 100.0; };
    for (int year = m_options.today.year() - 1; year <= m_options.today.year(); ++year) {
        for (int c = 0; c < int(m_companies.size()); ++c) {
            const Company &company = m_companies[std::size_t(c)];
            for (int l = 0; l < int(company.locations.size()); ++l) {
                const Location &location = company.locations[std::size_t(l)];
                for (int month = 1; month <= 12; ++month) {
                    // The previous year's budget reads totals from two years back, so months with
                    // no activity give zero rows.
                    const MonthTotals &last = totals(c, l, year - 1, month);
                    // One growth draw per month is applied to credit, cash and initials;
                    // collections grow by a fixed 5% and late charges stay flat. For example,
                    // 12345 credit at 1.1 gives 13579.5, which hundreds rounds to 13600.
                    const double growth = m_random.real(1.05, 1.15);
                    const double credit = hundreds(last.creditNet * growth);
                    const double cash = hundreds(last.cashNet * growth);
                    // The total adds the already-rounded figures, so it equals the sum of its
                    // parts exactly.
                    insertSales.run(company.code, location.division, location.code, year, month, credit, cash,
                                    credit + cash, "A");
                    const double initials = hundreds(last.initials * growth);
                    const double collections = hundreds(last.collected * 1.05);
                    const double lateCharges = hundreds(last.lateCharges);
                    // Budgeted cash sales count as income too, so the income total is initials
                    // plus cash plus collections plus late charges.
                    insertIncome.run(company.code, location.division, location.code, year, month, initials, cash,
                                     collections, lateCharges, initials + cash + collections + lateCharges, "A");
                }
            }
        }
    }
    // Division and company rows hold the sums of their location rows.
    m_db.exec("INSERT INTO presupuesto_venta_division "
              "SELECT cia_codigo, div_codigo, ano, mes, sum(monto_credito_localidad), sum(monto_contado_localidad), "
              "sum(total_presupuesto_localidad), 'A' FROM presupuesto_venta_division_localidad "
              "GROUP BY cia_codigo, div_codigo, ano, mes;"
              "INSERT INTO presupuesto_venta "
              "SELECT cia_codigo, ano, mes, '', sum(monto_credito_localidad), sum(monto_contado_localidad), "
              "sum(total_presupuesto_localidad), 'A' FROM presupuesto_venta_division_localidad "
              "GROUP BY cia_codigo, ano, mes;");
}

} // namespace rbi::demo
