/*
 * Seeds the demo accounting tables through the TDM cursors, in two stages. The first stage runs in
 * one transaction. It appends the chart of accounts and the document codes, and records the Id
 * each new row receives under its symbol. Later rows refer to accounts and codes only by those
 * Ids. The second stage reads every fund from TKasy and makes sure the tables of last month's year
 * exist in the fund's folder. It then points the fund cursors there and, in a transaction of its
 * own, writes the operation map, the hand documents with their numbered entries, and the last
 * number used under each document code. At the end the cursors are pointed back at plain names.
 */
#include "tools/DemoAccounting.h"

#include "data/FundTables.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <QHash>

namespace kzp::demo {

namespace {

// One row of the chart of accounts: a symbol and a name, both read as UTF-8.
struct Account {
    const char* symbol;
    const char* name;
};

// Every account symbol used by PayrollMap, FormMap or HandDocuments is looked up among these
// symbols. A symbol missing here would resolve to Id 0 through QHash::value.
const Account Chart[] = {
    {"100", "Kasa"},
    {"130", "Rachunek bankowy"},
    {"240", "Pożyczki udzielone członkom"},
    {"245", "Rozrachunki z zakładem pracy - potrącenia"},
    {"250", "Rozrachunki z członkami"},
    {"401", "Koszty administracyjne"},
    {"750", "Przychody z odsetek"},
    {"851", "Wkłady członkowskie"},
    {"852", "Wpisowe"},
    {"860", "Fundusz rezerwowy"},
};

struct Code {
    const char* symbol;
    const char* name;
};

// HandDocuments name their code by one of these symbols. A symbol missing here gives code Id 0.
const Code Codes[] = {
    {"KP", "Kasa przyjmie"},
    {"KW", "Kasa wypłaci"},
    {"WB", "Wyciąg bankowy"},
    {"NK", "Nota księgowa"},
};

// One posting rule written to TOperKonta: an operation, a form ("-" on rows that name no form), an
// account symbol, and the side, WN or MA.
struct MapRow {
    const char* operation;
    const char* form;
    const char* account;
    const char* side;
};

// A fund whose deductions come from payroll: every operation posts all forms together.
const MapRow PayrollMap[] = {
    {"XX", "-", "240", "WN"}, {"XX", "-", "130", "MA"}, //
    {"10", "-", "245", "WN"}, {"10", "-", "852", "MA"}, //
    {"20", "-", "245", "WN"}, {"20", "-", "851", "MA"}, //
    {"50", "-", "851", "WN"}, {"50", "-", "130", "MA"}, //
    {"30", "-", "245", "WN"}, {"30", "-", "240", "MA"},
};

// A fund paid in cash, by bank, by payroll list or by postal order: the money side follows the form.
const MapRow FormMap[] = {
    {"XX", "-", "240", "WN"}, {"XX", "-", "130", "MA"}, //
    {"10", "K", "100", "WN"}, {"10", "R", "130", "WN"}, {"10", "L", "245", "WN"}, {"10", "P", "130", "WN"},
    {"10", "-", "852", "MA"}, //
    {"20", "K", "100", "WN"}, {"20", "R", "130", "WN"}, {"20", "L", "245", "WN"}, {"20", "P", "130", "WN"},
    {"20", "-", "851", "MA"}, //
    {"50", "-", "851", "WN"}, {"50", "K", "100", "MA"}, {"50", "R", "130", "MA"}, {"50", "L", "245", "MA"},
    {"50", "P", "130", "MA"}, //
    {"30", "K", "100", "WN"}, {"30", "R", "130", "WN"}, {"30", "L", "245", "WN"}, {"30", "P", "130", "WN"},
    {"30", "-", "240", "MA"},
};

// One line of a hand document. In the shown data only one of wn and ma is nonzero, and each
// document balances: 12 = 12, 500 = 500, and 85.5 + 10 = 85.5 + 10.
struct Entry {
    const char* account;
    double wn;
    double ma;
};

// day is capped at the length of the month when the date is built, and locked becomes Blokada 1 or
// 0.
struct HandDocument {
    const char* code;
    int day;
    const char* text;
    bool locked;
    QList<Entry> entries;
};

// Numbering restarts in every fund. Each of these three documents has its own code, so each gets
// number 1 in every fund.
const QList<HandDocument> HandDocuments = {
    {"WB", 5, "Opłata za prowadzenie rachunku", true, {{"401", 12.0, 0}, {"130", 0, 12.0}}},
    {"KP", 12, "Wpłata gotówki do kasy z banku", false, {{"100", 500.0, 0}, {"130", 0, 500.0}}},
    {"NK", 20, "Odsetki od pożyczek - przeksięgowanie", false,
     {{"250", 85.5, 0}, {"750", 0, 85.5}, {"860", 10.0, 0}, {"851", 0, 10.0}}},
};

// Appends a row, sets the fields in list order, then posts. Callers read the new row's Id straight
// after this call, so they rely on the cursor staying on the posted row.
void appendRow(store::Cursor& c, const QList<QPair<QString, QVariant>>& values)
{
    c.append();
    for (const auto& [field, value] : values)
        c.setValue(field, value);
    c.post();
}

} // namespace

void addDemoAccounting(store::Database& db, const QDate& today)
{
    TDM dm(db);
    dm.openSharedCursors();
    // For example, today 2024-03-31 gives 2024-02-29 and year 2024. In January, the year is the
    // previous one.
    const QDate lastMonth = today.addMonths(-1);
    const int year = lastMonth.year();

    // Both map a symbol to the Id the new row received. They outlive the transaction below and
    // feed every fund's map rows and documents.
    QHash<QString, int> accounts;
    QHash<QString, int> codes;
    {
        // Scoped to this block so that the chart and codes go in all together. The per-fund
        // transactions below are then outer transactions rather than savepoints of this one.
        store::Transaction tx(db);
        for (const Account& a : Chart) {
            appendRow(dm.TKonta, {{"SymbolKonta", QString::fromUtf8(a.symbol)},
                                  {"NazwaKonta", QString::fromUtf8(a.name)},
                                  {"RodzjKonta", 0},
                                  {"Subkonto", 0}});
            accounts.insert(QString::fromUtf8(a.symbol), dm.TKonta.field("Id").asInt());
        }
        for (const Code& c : Codes) {
            appendRow(dm.TKodyDok, {{"Symbol", QString::fromUtf8(c.symbol)}, {"Nazwa", QString::fromUtf8(c.name)}});
            codes.insert(QString::fromUtf8(c.symbol), dm.TKodyDok.field("Id").asInt());
        }
        tx.commit();
    }

    store::Cursor& funds = dm.TKasy;
    QList<QPair<int, bool>> fundList;
    // Each fund's Identyfikator and CzyPlace flag are copied into fundList first, and the loop
    // below works only from that copy.
    for (funds.first(); !funds.eof(); funds.next())
        fundList << qMakePair(funds.field("Identyfikator").asInt(), funds.field("CzyPlace").asBool());

    for (const auto& [fundId, payroll] : fundList) {
        const QString folder = fundFolderPath(db.workDir(), fundId);
        // The year tables must exist before pointAtFund and the open calls below address them.
        FundTables(db).ensureYearTables(folder, year);
        dm.pointAtFund(folder, year, lastMonth.month());
        // One transaction per fund. A throw rolls back only this fund's rows, and funds already
        // handled stay committed.
        store::Transaction tx(db);
        dm.TOperKonta.open();
        const auto addMap = [&](const MapRow& r) {
            appendRow(dm.TOperKonta, {{"Operacja", QString::fromUtf8(r.operation)},
                                      {"Forma", QString::fromUtf8(r.form)},
                                      {"Id_Konta", accounts.value(QString::fromUtf8(r.account))},
                                      {"Strona", QString::fromUtf8(r.side)}});
        };
        // CzyPlace chooses the map: PayrollMap's rows all use form "-", while FormMap's money rows
        // differ by form.
        if (payroll)
            for (const MapRow& r : PayrollMap)
                addMap(r);
        else
            for (const MapRow& r : FormMap)
                addMap(r);

        dm.TDokumenty.open();
        dm.TDokPozRob.open();
        dm.TNumeryDok.open();
        // Counts, per code Id, the documents given to this fund. It restarts for every fund.
        QHash<int, int> numbers;
        for (const HandDocument& d : HandDocuments) {
            const int code = codes.value(QString::fromUtf8(d.code));
            // operator[] inserts 0 on the first use of a code, so the first document under a code
            // gets number 1.
            const int number = ++numbers[code];
            // Day 20 stays 20 in any month. A day of 31 would become 30 in April.
            const QDate date(year, lastMonth.month(), qMin(d.day, lastMonth.daysInMonth()));
            appendRow(dm.TDokumenty, {{"Rok", year},
                                      {"Mc", lastMonth.month()},
                                      {"NrDokumentu", number},
                                      {"IdKoduDokumentu", code},
                                      {"DataDokumentu", date},
                                      {"Tresc", QString::fromUtf8(d.text)},
                                      {"Status", QString()},
                                      {"Blokada", d.locked ? 1 : 0}});
            // The posted document's ID becomes IdDokumentu of each of its entries.
            const int id = dm.TDokumenty.field("ID").asInt();
            // Lp numbers the entries from 1 within each document.
            int lp = 0;
            for (const Entry& e : d.entries)
                appendRow(dm.TDokPozRob, {{"IdDokumentu", id},
                                          {"Lp", ++lp},
                                          {"IdKonta", accounts.value(QString::fromUtf8(e.account))},
                                          {"KwotaWN", e.wn},
                                          {"KwotaMA", e.ma},
                                          {"Tresc", QString::fromUtf8(d.text)},
                                          {"Status", QString()}});
        }
        // Writes one TNumeryDok row per code used, holding the last number given under it in this
        // fund's year.
        for (auto it = numbers.begin(); it != numbers.end(); ++it)
            appendRow(dm.TNumeryDok, {{"Rok", year}, {"IdKoduDok", it.key()}, {"NrWstawiony", it.value()}});
        tx.commit();
        // Closed after the commit, so the next fund can be pointed at with pointAtFund.
        dm.closeFundCursors();
    }
    dm.pointAtPlainNames();
}

} // namespace kzp::demo
