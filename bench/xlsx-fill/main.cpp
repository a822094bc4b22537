// Benchmark of the spreadsheet template engine against libxlsxwriter.
//
//   bench_xlsx_fill prepare DB ROWS             writes ROWS x 12 mixed columns into SQLite
//   bench_xlsx_fill engine DB TEMPLATE OUT [LEVEL]
//                                               fills TEMPLATE from a DataSet over DB,
//                                               deflating the rows at LEVEL (default 1)
//   bench_xlsx_fill reference DB OUT            writes the same cells with libxlsxwriter
//                                               (constant-memory mode)
// engine and reference print their elapsed seconds as their last line; the
// driver (bench/run) runs each in its own process to measure its peak memory.

#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "output/xlsx/xlsxtemplate.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

// Twelve columns whose order the reference writer relies on: its format table follows it, and it
// reads zero-based columns 7 and 8 (fecha, vence) as yyyy-mm-dd dates.
const char kCreate[]
    = "create table datos (codigo text, nombre text, cantidad integer, dias integer, monto real, itbis real,"
      " tasa real, fecha date, vence date, estado text, numero integer, balance real)";

// Prints what and detail to stderr and returns 1, the status main passes on.
int fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail);
    return 1;
}

int prepare(const char *path, long rows)
{
    // Deletes any earlier database so each preparation starts from an empty file; a missing file
    // is no problem.
    std::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open(path, &db) != SQLITE_OK)
        return fail("sqlite", sqlite3_errmsg(db));
    sqlite3_exec(db, "pragma journal_mode=off; pragma synchronous=off", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    // All inserts run in one transaction, committed after the loop, instead of one commit per row.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "insert into datos values (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    const char *names[] = {"Comercial Las Américas",    "Ferretería El Progreso",  "Farmacia San Rafael",
                           "Supermercado La Económica", "Distribuidora del Cibao", "Colmado Doña Ana"};
    const char *states[] = {"Pendiente", "Vencido", "Al día"};
    const QDate base(2024, 1, 1);
    char code[32], name[96], date1[16], date2[16];
    // The fixed seed makes every preparation with the same ROWS produce the same rows.
    unsigned seed = 12345;
    // Each call advances the state by one multiply-add step and returns its bits 8 to 31, a value
    // from 0 to 16777215.
    const auto random = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    for (long i = 0; i < rows; ++i) {
        // The code is an apostrophe plus six digits that repeat every 250000 rows: row 250003 gets
        // '000003. The reference writer strips the apostrophe.
        std::snprintf(code, sizeof code, "'%06ld", i % 250000);
        std::snprintf(name, sizeof name, "%s #%ld", names[i % 6], i % 9973);
        const QDate d1 = base.addDays(random() % 900);
        // The due date is 30 to 89 days later, so dias ranges from 30 to 89.
        const QDate d2 = d1.addDays(30 + random() % 60);
        std::snprintf(date1, sizeof date1, "%04d-%02d-%02d", d1.year(), d1.month(), d1.day());
        std::snprintf(date2, sizeof date2, "%04d-%02d-%02d", d2.year(), d2.month(), d2.day());
        // 0 to 9999999 cents, so monto runs from 0.00 to 99999.99.
        const double amount = (random() % 10000000) / 100.0;
        sqlite3_bind_text(insert, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, random() % 5000);
        sqlite3_bind_int64(insert, 4, d1.daysTo(d2));
        sqlite3_bind_double(insert, 5, amount);
        // itbis is 18 percent of monto; balance (column 12) is monto times 1.18 less a random 0 to
        // 999.
        sqlite3_bind_double(insert, 6, amount * 0.18);
        sqlite3_bind_double(insert, 7, (random() % 100000) / 1000.0);
        sqlite3_bind_text(insert, 8, date1, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 9, date2, -1, SQLITE_TRANSIENT);
        // Literals outlive the statement, so SQLITE_STATIC is enough; buffers rewritten each row
        // are bound as copies.
        sqlite3_bind_text(insert, 10, states[i % 3], -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 11, i + 1);
        sqlite3_bind_double(insert, 12, amount * 1.18 - (random() % 1000));
        if (sqlite3_step(insert) != SQLITE_DONE)
            return fail("sqlite", sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

// The timed span covers opening the connection, running the query and filling the template, not
// just the spreadsheet writing.
int engine(const char *database, const char *templatePath, const char *target, int level)
{
    QElapsedTimer timer;
    timer.start();
    try {
        rbi::data::Connection connection(QStringLiteral("bench"));
        connection.open(QStringLiteral("Provider=SQLite;Data Source=") + QString::fromLocal8Bit(database));
        rbi::data::DataSet query(QStringLiteral("qrydatos"), &connection);
        query.addSql(QStringLiteral("select * from datos"));
        query.setUniDirectional(true);
        query.open();
        rbi::output::XlsxTemplate xlsx;
        xlsx.setTemplateFile(QString::fromLocal8Bit(templatePath));
        xlsx.setCompressionLevel(level);
        xlsx.setNamedValue(QStringLiteral("fechadecorte"), QDate(2026, 1, 31));
        xlsx.addDataSet(QStringLiteral("qrydatos"), &query);
        xlsx.fill(QString::fromLocal8Bit(target));
    } catch (const rbi::Error &error) {
        return fail("engine", error.what());
    }
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    return 0;
}

int reference(const char *database, const char *target)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(database, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return fail("sqlite", sqlite3_errmsg(db));
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, "select * from datos", -1, &select, nullptr);

    // Constant-memory mode flushes each row as writing moves on, so cells must come in ascending
    // row order, as rows 0, 1, 3, data and total do.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(target, &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Datos");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format *title = workbook_add_format(workbook);
    format_set_bold(title);
    format_set_font_size(title, 14);
    // One number format per column, in the order of kCreate.
    const char *numberFormats[12] = {"@",      "@",          "#,##0",      "0", "#,##0.00", "#,##0.00",
                                     "0.0000", "dd/mm/yyyy", "dd/mm/yyyy", "@", "0",        "#,##0.00"};
    lxw_format *formats[12];
    for (int c = 0; c < 12; ++c) {
        formats[c] = workbook_add_format(workbook);
        format_set_num_format(formats[c], numberFormats[c]);
    }
    worksheet_write_string(sheet, 0, 0, "Prueba de rendimiento", title);
    worksheet_write_string(sheet, 1, 0, "Fecha de corte: 31/01/2026", nullptr);
    // Header in bold from the select's column names, in zero-based row 3, leaving row 2 blank.
    for (int c = 0; c < 12; ++c)
        worksheet_write_string(sheet, 3, lxw_col_t(c), sqlite3_column_name(select, c), bold);
    // Data starts at zero-based row 4, spreadsheet row 5, which is why the total sums from E5.
    lxw_row_t row = 4;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < 12; ++c) {
            const lxw_col_t col = lxw_col_t(c);
            if (c == 7 || c == 8) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(select, c));
                lxw_datetime date{};
                // The stored text is parsed into year, month and day and written as a spreadsheet
                // date, not as text.
                std::sscanf(text, "%d-%d-%d", &date.year, &date.month, &date.day);
                worksheet_write_datetime(sheet, row, col, &date, formats[c]);
            } else if (sqlite3_column_type(select, c) == SQLITE_TEXT) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(select, c));
                // Drops the leading apostrophe of codigo, so '000003 is written as the text
                // 000003.
                if (text[0] == '\'')
                    ++text;
                worksheet_write_string(sheet, row, col, text, formats[c]);
            } else {
                worksheet_write_number(sheet, row, col, sqlite3_column_double(select, c), formats[c]);
            }
        }
        ++row;
    }
    char total[64];
    // After the loop row is one past the last data row, which equals that row's spreadsheet
    // number: three data rows in rows 4 to 6 leave row at 7, giving =SUM(E5:E7) over monto.
    std::snprintf(total, sizeof total, "=SUM(E5:E%u)", unsigned(row));
    // The total goes one row lower, leaving a blank row: label in column D, formula in column E.
    worksheet_write_string(sheet, row + 1, 3, "Total", nullptr);
    worksheet_write_formula(sheet, row + 1, 4, total, nullptr);
    sqlite3_finalize(select);
    sqlite3_close(db);
    // Closing writes the file; a failure gives exit status 1 and no timing line.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return fail("libxlsxwriter", "workbook_close failed");
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && !std::strcmp(argv[1], "prepare"))
        return prepare(argv[2], std::atol(argv[3]));
    if ((argc == 5 || argc == 6) && !std::strcmp(argv[1], "engine"))
        return engine(argv[2], argv[3], argv[4], argc == 6 ? std::atoi(argv[5]) : 1);
    if (argc == 4 && !std::strcmp(argv[1], "reference"))
        return reference(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s prepare DB ROWS | engine DB TEMPLATE OUT [LEVEL] | reference DB OUT\n", argv[0]);
    return 2;
}
