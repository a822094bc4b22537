#pragma once
// The demo data generator: fills an empty schema with three companies and
// their master data, then the movements of the last two years and the
// current one up to DemoOptions::today. Every random choice comes from one
// DemoRandom, so the same options give the same database.
//
// The movements keep the invariants the suite keeps: invoice and return
// headers hold the sums of their lines, an instalment's balance is its
// amount less what was applied to it, a document's balance is the sum of
// its instalments', company and division budget rows are the sums of their
// locations.

#include "demo/demodatabase.h"
#include "demo/demofileconnection.h"
#include "demo/demorandom.h"

#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace rbi::demo {

class SqliteStatement;

class DemoGenerator {
public:
    DemoGenerator(DemoFileConnection &db, const DemoOptions &options);
    void run();

private:
    struct Location {
        QString code, name, division, group, city, warehouse;
        bool statistics = true;
        double weight = 1;
        std::vector<QString> sellers;
    };
    struct Customer {
        QString code;
        int behaviour = 0; // 0 pays on time, 1 pays late, 2 stops paying, 3 in legal collection
        QString collector;
    };
    struct Product {
        QString code;
        double price = 0, cost = 0, itbis = 18;
    };
    struct Company {
        QString code, name, currency;
        double creditShare = 0.4;
        int maxInstalments = 12;
        bool wholesale = false;
        std::vector<Location> locations;
        std::vector<QString> divisions;
        std::vector<Customer> customers;
        std::vector<Product> products;
        std::vector<QString> collectors;
        QString legalCollector;
        QString cashCustomer;
    };
    // Sums of one location and month, for the ledger and the budgets.
    struct MonthTotals {
        double cashNet = 0, creditNet = 0, subtotal = 0, itbis = 0, cost = 0;
        double collected = 0, lateCharges = 0, initials = 0, payroll = 0;
    };
    // A receivable document applied to an instalment or document; gathered
    // while the sales are simulated and written in date order.
    struct Application {
        double date = 0;
        int company = 0, location = 0;
        QString kind; // RI, NC, NCI
        QString customer, collector;
        QString refType, refPromissory;
        qint64 refNumber = 0;
        double amount = 0, lateCharge = 0;
        QString state = QStringLiteral("A");
    };

    // demogenerator.cpp: master data
    void createCompanies();
    void createReferenceTables();
    void createUsersAndPermissions();
    void createCustomers(Company &company, int count);
    void createProducts(Company &company, int count);
    void createExchangeRates();
    void createInventoryCurrencies(); // demogenerator_inventory.cpp

    // demogenerator_sales.cpp: invoices, returns, receivables
    void createSales();
    void writeInvoice(int companyIndex, int locationIndex, double date, int lineCount);
    void financeInvoice(int companyIndex, int locationIndex, int customerIndex, qint64 number, double date, double net);
    void writeApplications();
    void createDebitNotes();
    void createCustomerNotes();

    // demogenerator_finance.cpp: payables, purchases, ledger, payroll, budgets
    void createPayables();
    void createPurchaseOrders();
    void createLedger();
    void createPayroll();
    void createBudgets();
    // Receivables documents in every state the receivables reports filter on.
    void createReceivablesExamples();

    // demogenerator_ledger.cpp: ledger entries over the days of their month
    void spreadLedgerDates();

    MonthTotals &totals(int companyIndex, int locationIndex, int year, int month);
    qint64 nextNumber(const QString &company, const QString &location, const QString &type);
    SqliteStatement &statement(const char *sql);
    QDate randomDayOf(const QDate &month);

    static double julian(const QDate &date);
    static QDate fromJulian(double julian);
    static double round2(double value);
    static QString padded(int number, int width);

    DemoFileConnection &m_db;
    DemoOptions m_options;
    DemoRandom m_random;
    QDate m_firstDay;
    std::vector<Company> m_companies;
    std::vector<Application> m_applications;
    QHash<QString, MonthTotals> m_totals;
    QHash<QString, qint64> m_numbers;
    QHash<const char *, std::shared_ptr<SqliteStatement>> m_statements;
    qint64 m_nextLineId = 1;
    qint64 m_nextReturnLineId = 1;
};

} // namespace rbi::demo
