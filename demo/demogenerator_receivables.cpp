// Receivables documents that the reports' state filters need to show: credit
// notes pending and rejected, a debit note pending and a reversal rejected,
// in the last days of every company. Fixed choices, no random draws, so that
// the rest of the generated data stays as it was.

#include "demo/demogenerator_p.h"

#include "demo/sqlitestatement.h"

namespace rbi::demo {

void DemoGenerator::createReceivablesExamples()
{
    auto &insertDocument = statement("INSERT INTO transacciones_cxc VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const double today = julian(m_options.today);
    struct Example {
        const char *type;
        int daysAgo;
        const char *state;
        const char *text;
        double amount;
        bool open;
    };
    static const Example examples[] = {
        {"NC", 2, "P", "Nota de crédito por aprobar", 850.00, false},
        {"NC", 3, "R", "Nota de crédito rechazada: monto errado", 1200.00, false},
        {"ND", 4, "P", "Cargo por cheque devuelto, por aprobar", 640.00, true},
        {"NCA", 5, "R", "Reverso de nota de crédito rechazado", 300.00, false},
    };
    for (const Company &company : m_companies) {
        const double scale = company.wholesale ? 1.0 / 50 : 1.0;
        const Location &location = company.locations.back();
        for (std::size_t i = 0; i < std::size(examples); ++i) {
            const Example &e = examples[i];
            const Customer &customer = company.customers[(i * 7) % company.customers.size()];
            const QString type = QString::fromLatin1(e.type);
            const qint64 number = nextNumber(company.code, location.code, type);
            const double date = today - e.daysAgo;
            const double amount = round2(e.amount * scale);
            insertDocument.run(company.code, location.code, type, number, date, date + 15, customer.code, nullptr,
                               nullptr, company.currency, QString::fromUtf8(e.text),
                               type == QLatin1String("NCA")
                                   ? QString()
                                   : (type == QLatin1String("ND") ? QStringLiteral("B03") : QStringLiteral("B04"))
                                       + padded(int(number), 8),
                               amount, e.open ? amount : 0.0, 0.0, 0.0, e.state, nullptr);
        }
    }
}

} // namespace rbi::demo
