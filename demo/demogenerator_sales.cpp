// Sales, returns and the receivables they give rise to.

#include "demo/demogenerator_p.h"

#include "demo/democatalog_p.h"
#include "demo/sqlitestatement.h"

#include <algorithm>
#include <cmath>

namespace rbi::demo {

namespace {

// Relative weight of a sales day: December and the back-to-school months
// sell more, Sundays little, and every year a bit more than the last.
double dayWeight(const QDate &day, int firstYear)
{
    static const double month[] = {0.85, 0.85, 0.95, 0.95, 1.05, 0.95, 1.0, 1.1, 1.0, 0.95, 1.1, 1.6};
    const double sunday = day.dayOfWeek() == 7 ? 0.35 : 1.0;
    return month[day.month() - 1] * sunday * (1.0 + 0.08 * (day.year() - firstYear));
}

} // namespace

void DemoGenerator::createSales()
{
    // Line counts of the invoices first, so that they add up exactly to the
    // requested number of invoice lines.
    std::vector<int> lineCounts;
    // The max(1, …) guarantees at least one invoice even when zero or fewer lines are requested,
    // and the min clips the last invoice so the counts add up exactly: with 7 lines and draws of 5
    // then 4, the counts become 5 and 2.
    for (int remaining = std::max(1, m_options.invoiceLines); remaining > 0;) {
        const int n = std::min(m_random.between(1, 5), remaining);
        lineCounts.push_back(n);
        remaining -= n;
    }

    // days and cumulative run in parallel: cumulative[i] is the summed weight of every day up to
    // and including days[i], so total ends as the weight of the whole period.
    std::vector<QDate> days;
    std::vector<double> cumulative;
    double total = 0;
    for (QDate d = m_firstDay; d <= m_options.today; d = d.addDays(1)) {
        total += dayWeight(d, m_firstDay.year());
        days.push_back(d);
        cumulative.push_back(total);
    }

    // Store::weight holds the running total of the store weights up to and including this store,
    // not its own share, so a store can be picked by comparing one uniform draw against it.
    struct Store {
        int company, location;
        double weight;
    };
    std::vector<Store> stores;
    double storeTotal = 0;
    // Indexed by company position, so it holds one share per entry of m_companies; each company's
    // share is split among its locations in proportion to Location::weight.
    static const double companyWeight[] = {0.55, 0.30, 0.15};
    for (int c = 0; c < int(m_companies.size()); ++c) {
        double sum = 0;
        for (const Location &l : m_companies[std::size_t(c)].locations)
            sum += l.weight;
        for (int l = 0; l < int(m_companies[std::size_t(c)].locations.size()); ++l) {
            // Example: a first company with two locations weighted 2 and 1 gives them 0.55·2/3 ≈
            // 0.367 and 0.55·1/3 ≈ 0.183.
            const double w = companyWeight[c] * m_companies[std::size_t(c)].locations[std::size_t(l)].weight / sum;
            storeTotal += w;
            stores.push_back({c, l, storeTotal});
        }
    }

    std::size_t day = 0;
    const std::size_t invoices = lineCounts.size();
    for (std::size_t k = 0; k < invoices; ++k) {
        // Invoice k is placed at the midpoint of its slice of the cumulative weight: for 4
        // invoices the targets are 1/8, 3/8, 5/8 and 7/8 of total. Because day only moves forward,
        // invoices are written in date order, and the day + 1 bound keeps the last ones on the
        // final day.
        const double target = (double(k) + 0.5) / double(invoices) * total;
        while (day + 1 < days.size() && cumulative[day] < target)
            ++day;
        // The first store whose cumulative weight exceeds r is taken; the last store is the
        // fallback if r is not below any of them.
        const double r = m_random.real(0, storeTotal);
        const Store *store = &stores.back();
        for (const Store &s : stores)
            if (r < s.weight) {
                store = &s;
                break;
            }
        writeInvoice(store->company, store->location, julian(days[day]), lineCounts[k]);
    }
}

// Writes one invoice with lineCount lines, and possibly one partial return of a line. It adds the
// invoice to the month's totals unless it is voided, and hands credit invoices to financeInvoice.
void DemoGenerator::writeInvoice(int companyIndex, int locationIndex, double date, int lineCount)
{
    Company &company = m_companies[std::size_t(companyIndex)];
    const Location &location = company.locations[std::size_t(locationIndex)];
    auto &insertHeader = statement("INSERT INTO facturas VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertLine = statement("INSERT INTO facturas_detalle VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertReturn = statement("INSERT INTO devoluciones_ventas VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertReturnLine = statement(
        "INSERT INTO devoluciones_ventas_detalle VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

    // Credit invoices always name a customer. Cash invoices name one 55% of the time and otherwise
    // use the company's cash customer, in which case customerIndex stays -1.
    const bool credit = m_random.chance(company.creditShare);
    int customerIndex = -1;
    if (credit || m_random.chance(0.55))
        customerIndex = m_random.index(company.customers);
    const QString customerCode = customerIndex >= 0 ? company.customers[std::size_t(customerIndex)].code
                                                    : company.cashCustomer;
    const QString type = credit ? QStringLiteral("FCR") : QStringLiteral("FCO");
    // Numbers run separately per company, location and document type.
    const qint64 number = nextNumber(company.code, location.code, type);
    const QString seller = m_random.pick(location.sellers);
    const bool voided = m_random.chance(0.015);
    // The fiscal number is B01 for credit and B02 for cash, followed by the invoice number padded
    // to eight digits.
    const QString ncf = (credit ? QStringLiteral("B01") : QStringLiteral("B02")) + padded(int(number), 8);
    const QDate day = fromJulian(date);

    // A few active invoices get one of their lines partly returned.
    int returnedLine = -1;
    double returnDate = 0;
    QString returnState;
    // Only non-voided invoices can have a return, 4% of them, dated 1 to 20 days later. If that
    // date falls after today there is no return, but the draws are still consumed. The state is A
    // 90% of the time, P 5% and R 5%.
    if (!voided && m_random.chance(0.04)) {
        returnDate = date + m_random.between(1, 20);
        if (returnDate <= julian(m_options.today)) {
            returnedLine = m_random.between(0, lineCount - 1);
            const double r = m_random.real(0, 1);
            returnState = r < 0.9 ? QStringLiteral("A") : (r < 0.95 ? QStringLiteral("P") : QStringLiteral("R"));
        }
    }

    double subtotal = 0, discountTotal = 0, itbis = 0, net = 0, cost = 0;
    for (int i = 0; i < lineCount; ++i) {
        const Product &product = company.products[std::size_t(m_random.index(company.products))];
        // Wholesale lines take 1 to 24 units; retail lines take a single unit of anything priced
        // over 10000 and 1 to 4 units otherwise.
        const double quantity = company.wholesale ? m_random.between(1, 24)
                                                  : (product.price > 10000 ? 1 : m_random.between(1, 4));
        // Example: 2 units at 1000 with the 5% discount give a discount of 100, a subtotal of
        // 1900, tax at 18% of 342 and a net of 2242.
        const double discount = m_random.chance(0.15) ? round2(quantity * product.price * 0.05) : 0.0;
        const double lineSubtotal = round2(quantity * product.price - discount);
        const double tax = round2(lineSubtotal * product.itbis / 100.0);
        const double lineNet = round2(lineSubtotal + tax);
        // The unit cost varies by ±3% around the product cost, and the store cost adds 4% on top
        // of it.
        const double unitCost = round2(product.cost * m_random.real(0.97, 1.03));
        const double storeCost = round2(unitCost * 1.04);
        const double priceWithTax = round2(product.price * (1.0 + product.itbis / 100.0));
        const qint64 lineId = m_nextLineId++;
        double returnedQuantity = 0;
        if (i == returnedLine) {
            // The returned share also scales the line's discount: returning 1 of 4 units gives a
            // share of 0.25, so the return subtotal is price − discount/4.
            returnedQuantity = m_random.between(1, int(quantity));
            const QString returnType = credit ? QStringLiteral("DVR") : QStringLiteral("DVC");
            const qint64 returnNumber = nextNumber(company.code, location.code, returnType);
            const double share = returnedQuantity / quantity;
            const double rSubtotal = round2(returnedQuantity * product.price - discount * share);
            const double rTax = round2(rSubtotal * product.itbis / 100.0);
            const double rNet = round2(rSubtotal + rTax);
            insertReturn.run(company.code, location.code, returnType, returnNumber, returnDate, customerCode, seller,
                             location.warehouse, type, number, QStringLiteral("B04") + padded(int(returnNumber), 8),
                             returnState, rSubtotal, rTax, rNet, round2(returnedQuantity * unitCost));
            insertReturnLine.run(m_nextReturnLineId++, company.code, location.code, returnType, returnNumber, 1, lineId,
                                 product.code, location.warehouse, returnedQuantity, unitCost, storeCost, product.price,
                                 priceWithTax, round2(discount * share), rSubtotal, rTax, rNet);
            // The return row is written in any state, but only an approved return shows as
            // returned quantity on the invoice line.
            if (returnState != QLatin1String("A"))
                returnedQuantity = 0;
        }
        insertLine.run(lineId, company.code, location.code, type, number, i + 1, product.code, location.warehouse,
                       quantity, unitCost, storeCost, product.price, priceWithTax, discount, lineSubtotal, tax, lineNet,
                       returnedQuantity);
        subtotal += lineSubtotal;
        discountTotal += discount;
        itbis += tax;
        net += lineNet;
        cost += quantity * unitCost;
    }
    // The header sums the already rounded line values and rounds again to drop floating error, so
    // it matches the sum of its lines. The cost is the exception: it sums the unrounded quantity ×
    // unitCost.
    subtotal = round2(subtotal);
    itbis = round2(itbis);
    net = round2(net);
    cost = round2(cost);
    insertHeader.run(company.code, location.code, type, number, date, customerCode, seller, location.warehouse,
                     company.currency, ncf, voided ? "R" : "A", subtotal, round2(discountTotal), itbis, net, cost);
    // A voided invoice is stored with state R but stays out of the monthly totals and out of
    // financing.
    if (voided)
        return;
    MonthTotals &month = totals(companyIndex, locationIndex, day.year(), day.month());
    (credit ? month.creditNet : month.cashNet) += net;
    month.subtotal += subtotal;
    month.itbis += itbis;
    month.cost += cost;
    if (credit)
        financeInvoice(companyIndex, locationIndex, customerIndex, number, date, net);
}

// Builds the receivables side of a credit invoice. It writes the instalment plan, an INI document
// for any down payment, one promissory row per instalment and the FCR document. It simulates the
// payments from the customer's behaviour and queues them in m_applications, which
// writeApplications writes later. customerIndex must be a valid index, which writeInvoice ensures
// for credit sales.
void DemoGenerator::financeInvoice(int companyIndex, int locationIndex, int customerIndex, qint64 number, double date,
                                   double net)
{
    Company &company = m_companies[std::size_t(companyIndex)];
    const Location &location = company.locations[std::size_t(locationIndex)];
    const Customer *customer = &company.customers[std::size_t(customerIndex)];
    const QString &customerCode = customer->code;
    auto &insertBreakdown = statement("INSERT INTO facturas_desglose VALUES (?,?,?,?,?,?,?,?,?)");
    auto &insertDocument = statement("INSERT INTO transacciones_cxc VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertPromissory = statement("INSERT INTO pagares_cxc VALUES (?,?,?,?,?,?,?,?,?,?)");
    const double today = julian(m_options.today);
    const QDate day = fromJulian(date);

    int count = 1;
    double initial = 0, advance = 0;
    // Wholesale sales take 1 to maxInstalments instalments and no down payment. Retail sales
    // redraw from the plan list until a plan fits, so this loop ends only if maxInstalments is at
    // least 3.
    if (company.wholesale) {
        count = m_random.between(1, company.maxInstalments);
    } else {
        static const std::vector<int> plans = {3, 6, 9, 12, 18, 24};
        do
            count = m_random.pick(plans);
        while (count > company.maxInstalments);
        // The initial payment is 10–30% of net. In 20% of sales an advance of 5% of net, capped at
        // 1000, is added.
        initial = round2(net * m_random.real(0.10, 0.30));
        if (m_random.chance(0.2))
            advance = round2(std::min(net * 0.05, 1000.0));
    }
    // Example: a net of 10000 with an initial of 2000 and an advance of 500 finances 7500, which
    // is 1250 per instalment over 6.
    const double financed = round2(net - initial - advance);
    const double instalment = round2(financed / count);
    insertBreakdown.run(company.code, location.code, "FCR", number, count, advance, initial, instalment,
                        company.wholesale ? 0.0 : 2.5);

    // The INI document carries the initial plus the advance with a balance of 0. In 2% of cases,
    // when at least three days remain before today, a refund (NCI) of that sum is queued 3 to 30
    // days later, capped at today.
    if (initial + advance > 0) {
        insertDocument.run(company.code, location.code, "INI", number, date, date, customerCode, nullptr, nullptr,
                           company.currency, QStringLiteral("Inicial de la factura FCR-%1").arg(number), nullptr,
                           round2(initial + advance), 0.0, 0.0, 0.0, "A", nullptr);
        totals(companyIndex, locationIndex, day.year(), day.month()).initials += initial + advance;
        if (m_random.chance(0.02) && date + 3 <= today) {
            Application refund;
            refund.date = std::min(today, date + m_random.between(3, 30));
            refund.company = companyIndex;
            refund.location = locationIndex;
            refund.kind = QStringLiteral("NCI");
            refund.customer = customerCode;
            refund.refType = QStringLiteral("INI");
            refund.refNumber = number;
            refund.amount = round2(initial + advance);
            m_applications.push_back(refund);
        }
    }

    const std::size_t instalments = std::size_t(count);
    std::vector<double> due(instalments), amount(instalments), balance(instalments), lateCharges(instalments, 0.0);
    std::vector<QString> labels(instalments);
    for (int k = 0; k < count; ++k) {
        // Wholesale instalments fall due every 30 days; retail instalments fall on the same day of
        // each following month.
        due[std::size_t(k)] = company.wholesale ? date + 30.0 * (k + 1) : julian(day.addMonths(k + 1));
        // The last instalment absorbs the rounding: 1000 over 3 gives 333.33, 333.33 and 333.34.
        amount[std::size_t(k)] = k + 1 < count ? instalment : round2(financed - instalment * (count - 1));
        balance[std::size_t(k)] = amount[std::size_t(k)];
        labels[std::size_t(k)] = QStringLiteral("%1/%2").arg(k + 1).arg(count);
    }

    // Queues one application against instalment k. The amount includes the late charge, which is
    // also kept apart.
    auto apply = [&](double when, const QString &kind, int k, double paid, double late, const QString &collector,
                     const QString &state) {
        Application a;
        a.date = when;
        a.company = companyIndex;
        a.location = locationIndex;
        a.kind = kind;
        a.customer = customerCode;
        a.collector = collector;
        a.refType = QStringLiteral("FCR");
        a.refNumber = number;
        a.refPromissory = labels[std::size_t(k)];
        a.amount = round2(paid + late);
        a.lateCharge = late;
        a.state = state;
        m_applications.push_back(a);
    };

    // An occasional credit note lowers what the last instalment owes.
    if (m_random.chance(0.03)) {
        const double when = date + m_random.between(5, 40);
        const double credit = round2(std::min(amount.back() * 0.5, financed * 0.05));
        if (when <= today && credit > 0) {
            apply(when, QStringLiteral("NC"), count - 1, credit, 0, QString(), QStringLiteral("A"));
            balance.back() = round2(balance.back() - credit);
        }
    }

    double lastPayment = 0;
    // Behaviour 2 stops paying at a random instalment; behaviour 3 stops within the first three.
    // All other customers reach every instalment.
    const int stopAt = customer->behaviour == 2 ? m_random.between(0, count - 1)
        : customer->behaviour == 3              ? m_random.between(0, std::min(2, count - 1))
                                                : count;
    for (int k = 0; k < count; ++k) {
        const std::size_t i = std::size_t(k);
        int delay = 0;
        QString collector = customer->collector;
        // Past stopAt, behaviour 2 pays nothing. Behaviour 3 has 40% of those instalments
        // collected 120 to 220 days late by the legal collector.
        if (k >= stopAt) {
            if (customer->behaviour != 3 || !m_random.chance(0.4))
                continue;
            delay = m_random.between(120, 220);
            collector = company.legalCollector;
        } else if (customer->behaviour == 0) {
            delay = m_random.between(-6, 4);
        } else if (customer->behaviour == 1) {
            delay = m_random.between(5, 80);
        } else {
            delay = m_random.between(0, 45);
        }
        // A payment is dated at least one day after the invoice. Payments falling after today, and
        // instalments already cleared by the credit note, are skipped, so their balance stays
        // open.
        const double paidOn = std::max(date + 1, due[i] + delay);
        if (paidOn > today || balance[i] <= 0)
            continue;
        // The late charge is 3% of the instalment per started 30 days, and only when the delay
        // exceeds 5 days: 45 days late on 1250 gives ceil(1.5) = 2, that is 6%, or 75.
        const double late = delay > 5 ? round2(amount[i] * 0.03 * std::ceil(delay / 30.0)) : 0.0;
        // A partial payment settles half the balance when it exceeds 100. The rest follows 15 to
        // 45 days later, but only if that date is not after today.
        const bool partial = balance[i] > 100 && m_random.chance(0.08);
        const double first = partial ? round2(balance[i] / 2) : balance[i];
        apply(paidOn, QStringLiteral("RI"), k, first, late, collector, QStringLiteral("A"));
        // In 1% of payments a second, identical receipt is queued as rejected or pending. It does
        // not lower the balance, which drops only once.
        if (m_random.chance(0.01))
            apply(paidOn, QStringLiteral("RI"), k, first, late, collector,
                  m_random.chance(0.5) ? QStringLiteral("R") : QStringLiteral("P"));
        balance[i] = round2(balance[i] - first);
        lateCharges[i] += late;
        lastPayment = std::max(lastPayment, paidOn);
        if (partial) {
            const double rest = paidOn + m_random.between(15, 45);
            if (rest <= today) {
                apply(rest, QStringLiteral("RI"), k, balance[i], 0, collector, QStringLiteral("A"));
                balance[i] = 0;
                lastPayment = std::max(lastPayment, rest);
            }
        }
    }

    // open and charged become the FCR document's balance and late charges. Its amount is the
    // financed sum, without the down payment, and its due date is the last instalment's. The last
    // payment date is left null when nothing was paid.
    double open = 0, charged = 0;
    for (int k = 0; k < count; ++k) {
        const std::size_t i = std::size_t(k);
        insertPromissory.run(company.code, location.code, "FCR", number, k + 1, labels[i], due[i], amount[i],
                             balance[i], round2(lateCharges[i]));
        open += balance[i];
        charged += lateCharges[i];
    }
    insertDocument.run(company.code, location.code, "FCR", number, date, due.back(), customerCode, nullptr, nullptr,
                       company.currency, QStringLiteral("Financiamiento factura FCR-%1").arg(number),
                       QStringLiteral("B01") + padded(int(number), 8), financed, round2(open), round2(charged), 0.0,
                       "A", lastPayment > 0 ? std::optional<double>(lastPayment) : std::nullopt);
}

// For each company and month, writes 1 to 4 owed debit notes (ND) and 1 to 3 debit notes booked as
// collections (NDC); wholesale amounts are a fiftieth of retail ones. At the end, one NCA document
// is written per company.
void DemoGenerator::createDebitNotes()
{
    // Debit notes (returned cheques, legal fees) that customers owe, some
    // paid later; and debit notes through which collections were booked.
    auto &insertDocument = statement("INSERT INTO transacciones_cxc VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const double today = julian(m_options.today);
    for (int c = 0; c < int(m_companies.size()); ++c) {
        Company &company = m_companies[std::size_t(c)];
        const double scale = company.wholesale ? 1.0 / 50 : 1.0;
        for (QDate month = m_firstDay; month <= m_options.today; month = month.addMonths(1)) {
            const int notes = m_random.between(1, 4);
            for (int n = 0; n < notes; ++n) {
                const int l = m_random.index(company.locations);
                const Location &location = company.locations[std::size_t(l)];
                const Customer &customer = company.customers[std::size_t(m_random.index(company.customers))];
                const double date = julian(randomDayOf(month));
                // A day after today skips the note; its draws are still consumed.
                if (date > today)
                    continue;
                const qint64 number = nextNumber(company.code, location.code, QStringLiteral("ND"));
                const double amount = round2(m_random.real(300, 2500) * scale);
                // Payment lands 10 to 40 days after the note, around its due date. A note is paid
                // with 60% chance if that date is not after today; it then gets a balance of 0 and
                // a queued receipt for the full amount.
                const double paidOn = date + 15 + m_random.between(-5, 25);
                const bool paid = m_random.chance(0.6) && paidOn <= today;
                insertDocument.run(company.code, location.code, "ND", number, date, date + 15, customer.code, nullptr,
                                   nullptr, company.currency,
                                   m_random.chance(0.5) ? "Cargo por cheque devuelto" : "Gastos de cobranza",
                                   QStringLiteral("B03") + padded(int(number), 8), amount, paid ? 0.0 : amount, 0.0,
                                   0.0, m_random.chance(0.03) ? "R" : "A", nullptr);
                if (paid) {
                    Application a;
                    a.date = paidOn;
                    a.company = c;
                    a.location = l;
                    a.kind = QStringLiteral("RI");
                    a.customer = customer.code;
                    a.collector = customer.collector;
                    a.refType = QStringLiteral("ND");
                    a.refNumber = number;
                    a.amount = amount;
                    m_applications.push_back(a);
                }
            }
            const int collections = m_random.between(1, 3);
            for (int n = 0; n < collections; ++n) {
                const int l = m_random.index(company.locations);
                const Location &location = company.locations[std::size_t(l)];
                const Customer &customer = company.customers[std::size_t(m_random.index(company.customers))];
                const double date = julian(randomDayOf(month));
                if (date > today)
                    continue;
                const qint64 number = nextNumber(company.code, location.code, QStringLiteral("NDC"));
                const double amount = round2(m_random.real(1000, 8000) * scale);
                // A collection note is settled on its own date: balance 0, a late charge of 10–30%
                // of the amount, and its own date as the last payment. A quarter of them are
                // handled by the legal collector.
                const double late = round2(amount * m_random.real(0.1, 0.3));
                const QString collector = m_random.chance(0.25) ? company.legalCollector : customer.collector;
                insertDocument.run(company.code, location.code, "NDC", number, date, date, customer.code, collector,
                                   nullptr, company.currency, "Cobro con cargo por mora",
                                   QStringLiteral("B03") + padded(int(number), 8), amount, 0.0, late, 0.0,
                                   m_random.chance(0.05) ? "P" : "A", date);
            }
        }
        // A credit note posted as a debit: never a credit or debit note to the reports.
        const Location &first = company.locations.front();
        // One NCA per company, at its first location and ten days before today.
        insertDocument.run(company.code, first.code, "NCA", nextNumber(company.code, first.code, QStringLiteral("NCA")),
                           today - 10, today - 10, company.customers.front().code, nullptr, nullptr, company.currency,
                           "Reverso de nota de crédito", nullptr, round2(500 * scale), 0.0, 0.0, 0.0, "A", nullptr);
    }
}

// Writes every queued application as a receivables document with one detail line. The stable sort
// keeps same-day applications in the order they were queued, so each kind's numbers follow the
// dates of what was queued before this call.
void DemoGenerator::writeApplications()
{
    std::stable_sort(m_applications.begin(), m_applications.end(),
                     [](const Application &a, const Application &b) { return a.date < b.date; });
    auto &insertDocument = statement("INSERT INTO transacciones_cxc VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto &insertDetail = statement("INSERT INTO transacciones_cxc_detalle VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const Application &a : m_applications) {
        const Company &company = m_companies[std::size_t(a.company)];
        const Location &location = company.locations[std::size_t(a.location)];
        const qint64 number = nextNumber(company.code, location.code, a.kind);
        const bool receipt = a.kind == QLatin1String("RI");
        QString description;
        // A receipt names the promissory label when it has one. NCI is the down-payment refund;
        // any other kind is described as a prompt-payment discount.
        if (receipt)
            description = a.refPromissory.isEmpty()
                ? QStringLiteral("Pago %1-%2").arg(a.refType).arg(a.refNumber)
                : QStringLiteral("Pago pagaré %1 factura %2-%3").arg(a.refPromissory, a.refType).arg(a.refNumber);
        else if (a.kind == QLatin1String("NCI"))
            description = QStringLiteral("Devolución de inicial factura FCR-%1").arg(a.refNumber);
        else
            description = QStringLiteral("Descuento por pronto pago factura %1-%2").arg(a.refType).arg(a.refNumber);
        // 2% of receipts carry a charge of 3 (wholesale) or 150; 1% carry a deduction of 10% of
        // the amount.
        const double charge = receipt && m_random.chance(0.02) ? (company.wholesale ? 3.0 : 150.0) : 0.0;
        const std::optional<double> deducted = receipt && m_random.chance(0.01)
            ? std::optional<double>(round2(a.amount * 0.1))
            : std::nullopt;
        // Receipts get no fiscal number; credit notes get B04 plus their number padded to eight
        // digits.
        insertDocument.run(company.code, location.code, a.kind, number, a.date, a.date, a.customer,
                           a.collector.isEmpty() ? QString() : a.collector, nullptr, company.currency, description,
                           receipt ? QString() : QStringLiteral("B04") + padded(int(number), 8), a.amount, 0.0,
                           a.lateCharge, 0.0, a.state, nullptr);
        insertDetail.run(company.code, location.code, a.kind, number, 1, a.refType, a.refNumber,
                         a.refPromissory.isEmpty() ? QString() : a.refPromissory, a.amount, a.lateCharge, 0.0, charge,
                         deducted);
        // Only approved receipts count as collected, and the late charge is totalled separately
        // from the principal.
        if (receipt && a.state == QLatin1String("A")) {
            const QDate day = fromJulian(a.date);
            MonthTotals &month = totals(a.company, a.location, day.year(), day.month());
            month.collected += a.amount - a.lateCharge;
            month.lateCharges += a.lateCharge;
        }
    }
    // The queue is emptied and its memory released once everything is written.
    m_applications.clear();
    m_applications.shrink_to_fit();
}

// Adds customers/8 + 20 notes per company, numbered from 1 within each company and dated up to 540
// days before today.
void DemoGenerator::createCustomerNotes()
{
    auto &insertNote = statement("INSERT INTO nota_cliente VALUES (?,?,?,?,?,?,?,?,?)");
    static const std::vector<const char *> authors = {"ADMIN", "GERENTE", "VENTAS", "CAJERO", "CONSULTA"};
    const double today = julian(m_options.today);
    for (const Company &company : m_companies) {
        const int notes = int(company.customers.size()) / 8 + 20;
        for (int n = 1; n <= notes; ++n) {
            const Customer &customer = company.customers[std::size_t(m_random.index(company.customers))];
            const double date = today - m_random.between(0, 540);
            // Notes older than 60 days are closed 60% of the time; newer ones are closed 15% of
            // the time.
            const bool closed = date < today - 60 ? m_random.chance(0.6) : m_random.chance(0.15);
            // Customers with behaviour 2 or 3 get any status from 1 to 5; the others get 1, 2 or
            // 6.
            const int status = customer.behaviour >= 2 ? m_random.between(1, 5)
                                                       : m_random.pick(std::vector<int>{1, 2, 6});
            // A closed note gets a closing date 1 to 30 days after it, never later than today; an
            // open note gets none.
            insertNote.run(company.code, n, customer.code, date, QString::fromUtf8(m_random.pick(catalog::noteTexts)),
                           closed ? "C" : "A", m_random.pick(authors), status,
                           closed ? std::optional<double>(std::min(today, date + m_random.between(1, 30)))
                                  : std::nullopt);
        }
    }
}

} // namespace rbi::demo
