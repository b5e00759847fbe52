/*
 * Builds the whole demo working directory. It creates and initialises the folder. Then, in one
 * transaction, it writes the company data, three extra users, the departments and a confirmation
 * text. Each of the two fund setups then gets its own transaction, which registers the fund,
 * creates its folder and tables, and fills members, contributions, loans and repayments through
 * the fund cursors. The fund's number counter is updated last. It then writes the HR register
 * twice and calls the other demo builders in a fixed order. The backups come last, so they copy
 * the finished directory. The returned summary counts what was written.
 */
#include "tools/DemoData.h"
#include "tools/DemoStatements.h"

#include "tools/DemoAccounting.h"
#include "tools/DemoDeductions.h"
#include "tools/DemoBackups.h"
#include "tools/DemoClosing.h"
#include "tools/DemoImport.h"
#include "tools/DemoTransfers.h"

#include "common/MoneyRounding.h"
#include "data/FundTables.h"
#include "data/PasswordHash.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "hr/RegisterWriter.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QDir>
#include <stdexcept>

namespace kzp::demo {

namespace {

struct Person {
    const char* surname;
    const char* name;
    const char* street;
    const char* pesel;
};

// 28 people. Fund members and the HR register both index this array by position.
const Person People[] = {
    {"Kowalski", "Jan", "Żywiecka 12", "64031512345"},      {"Nowak", "Anna", "Piastowska 3", "71092301234"},
    {"Wiśniewska", "Małgorzata", "Cieszyńska 44", "68120409876"}, {"Wójcik", "Piotr", "Sobieskiego 7", "75061107654"},
    {"Kamiński", "Łukasz", "Partyzantów 21", "80022203456"}, {"Lewandowska", "Zofia", "Wyzwolenia 9", "59111205678"},
    {"Zieliński", "Tomasz", "Grażyńskiego 15", "82071409871"}, {"Szymańska", "Elżbieta", "Komorowicka 30", "66050306543"},
    {"Woźniak", "Krzysztof", "Lipnicka 2", "73081908765"},  {"Dąbrowski", "Andrzej", "Strzelecka 18", "69030102345"},
    {"Kozłowska", "Ewa", "Legionów 5", "77100505432"},      {"Jankowski", "Paweł", "Mickiewicza 27", "84121201234"},
    {"Mazur", "Barbara", "Słowackiego 8", "62040809876"},   {"Krawczyk", "Marcin", "Krakowska 101", "79060607654"},
    {"Piotrowska", "Agnieszka", "Zamkowa 4", "81021103456"}, {"Grabowski", "Michał", "Żeromskiego 16", "70090905678"},
    {"Pawłowska", "Jadwiga", "Broniewskiego 11", "58070709871"}, {"Michalski", "Józef", "Bystrzańska 60", "61110106543"},
    {"Adamczyk", "Katarzyna", "Wapienicka 3", "83050508765"}, {"Dudek", "Grzegorz", "Ks. Stojałowskiego 9", "67080802345"},
    {"Zając", "Ryszard", "Jutrzenki 14", "60030305432"},    {"Król", "Dorota", "Kwiatowa 6", "76121201234"},
    {"Wróbel", "Stanisław", "Olszówka 22", "57060609876"},  {"Łukasik", "Halina", "Ślężna 5", "65010107654"},
    {"Żak", "Wiesław", "Źródlana 1", "72040403456"},        {"Ścibor", "Bożena", "Ściegiennego 19", "74090905678"},
    {"Ćwik", "Zbigniew", "Ćwiklińskiej 2", "63020209871"},  {"Sikora", "Teresa", "Sienkiewicza 31", "78111106543"},
};
constexpr int PeopleCount = int(std::size(People));

// Turns a failed step into std::runtime_error with the given message.
void check(bool ok, const QString& what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

// The rights are set in the order of RightFields, and the password is stored through
// PasswordHash::hash.
void addUser(store::Cursor& users, const QString& shortName, const QString& fullName, const QString& password,
             std::initializer_list<bool> rights)
{
    static const char* const RightFields[] = {"Aktywny",     "Administrator",    "Przegladanie",
                                              "Aktualizacja", "PrzenoszenieDoFK", "Zamkniecie"};
    users.append();
    users.setValue("NazwaKrotka", shortName);
    users.setValue("NazwaPelna", fullName);
    users.setValue("Haslo", PasswordHash::hash(password));
    int i = 0;
    for (bool right : rights)
        users.setValue(RightFields[i++], right);
    users.setValue("IdentZm", 1);
    users.post();
}

// firstPerson and memberCount select a run of People, wrapping modulo PeopleCount. contribution is
// the monthly amount, which some members pay 20 more than.
struct FundSetup {
    QString name;
    QString kind;
    bool payroll;
    double entryFee;
    double contribution;
    int firstPerson;
    int memberCount;
    QString status; // status of the rows the monthly cycle wrote: "P" from payroll, "Z" generated
    double interest; // per cent charged on a loan: an employee loan fund lends without interest
};

// The last day of the month.
QDate monthEnd(const QDate& date)
{
    return QDate(date.year(), date.month(), date.daysInMonth());
}

} // namespace

// The callers below take entries 1 to 3 by index, so the order of this list matters.
QList<DemoLogin> demoLogins()
{
    return {{QString::fromLatin1(WorkingDirectory::AdministratorShortName),
             QString::fromLatin1(WorkingDirectory::InitialAdministratorPassword)},
            {"KASJER", "kasa1"},
            {"PODGLAD", "podglad"},
            {"BYLY", "byly"}};
}

DemoSummary makeDemoWorkingDirectory(const QString& workDir, const QDate& today)
{
    check(QDir().mkpath(workDir), QString("Nie można utworzyć folderu %1").arg(workDir));
    store::Database db;
    db.open(workDir);
    WorkingDirectory::initialise(db);
    TDM dm(db);
    dm.openSharedCursors();
    DemoSummary summary;
    // For example, today 2024-05-10 gives lastMonth 2024-04-30 and firstMonth 2022-01-31, the end
    // of January two years back.
    const QDate lastMonth = monthEnd(today.addMonths(-1));
    const QDate firstMonth = QDate(lastMonth.year() - 2, 1, 31);

    // Covers company data, users, departments and texts. It is committed before the fund loop, so
    // each fund transaction is an outer one.
    store::Transaction tx(db);

    // Company data.
    store::Cursor& company = dm.TParametry;
    // An existing company row is edited rather than duplicated.
    if (company.isEmpty())
        company.append();
    else
        company.edit();
    company.setValue("NazwaFirmy", "Zakłady Mechaniczne „Beskid” S.A.");
    company.setValue("Kod_Pocz", "43-300");
    company.setValue("Miejscowosc", "Bielsko-Biała");
    company.setValue("Ulica", "Żywiecka");
    company.setValue("NrDomu", "12");
    // Relative to the working directory: the field takes 30 characters, and the demo may live deep.
    company.setValue("KatalogArchiwum", QStringLiteral("archiwum"));
    company.post();
    // Creates the relative archive folder that the backups write into.
    QDir(workDir).mkpath("archiwum");

    // Users with different rights (the administrator exists from the start).
    store::Cursor& users = dm.THasla;
    const QList<DemoLogin> logins = demoLogins();
    // The rights follow RightFields: KASJER may do all but administer and transfer, PODGLAD only
    // browses, and BYLY is inactive.
    addUser(users, logins[1].shortName, "Anna Kowalska", logins[1].password, {true, false, true, true, false, true});
    addUser(users, logins[2].shortName, "Jan Podglądalski", logins[2].password, {true, false, true, false, false, false});
    addUser(users, logins[3].shortName, "Piotr Były", logins[3].password, {false, false, true, true, false, false});
    // recordCount counts every user row, including any row the initialisation created.
    summary.users = users.recordCount();

    // Departments beside the general one.
    store::Cursor& departments = dm.TDzialy;
    const QList<QPair<QString, QString>> departmentRows{
        {"Produkcja", "PR"}, {"Księgowość", "KS"}, {"Transport", "TR"}, {"Administracja", "AD"}, {"Narzędziownia", "NA"}};
    for (const auto& [name, symbol] : departmentRows) {
        departments.append();
        departments.setValue("NazwaDzialu", name);
        departments.setValue("Symbol", symbol);
        departments.setValue("Wskaznik", 0);
        departments.post();
    }

    // Confirmation texts.
    store::Cursor& texts = dm.TOpisy;
    // The confirmation text is written only when no text exists yet.
    if (texts.isEmpty()) {
        texts.append();
        texts.setValue("Typ", 1);
        texts.setValue("Mem1", "Prosimy o potwierdzenie zgodności salda z Państwa ewidencją.");
        texts.setValue("Mem2", "W przypadku niezgodności prosimy o kontakt z kasą w ciągu 14 dni.");
        texts.setValue("DataPowiadomienia", today);
        texts.setValue("Podpis", "Skarbnik kasy");
        texts.post();
    }

    // People 0–19 join the first fund and people 12–27 the second, so people 12–19 are members of
    // both.
    const QList<FundSetup> funds{
        {"KZP przy ZM Beskid", "K", true, 50.0, 30.0, 0, 20, "P", 0.0},
        {"ZFM przy ZM Beskid", "M", false, 20.0, 25.0, 12, 16, "Z", 5.0},
    };
    store::Cursor& fundRegister = dm.TKasy;
    tx.commit();

    for (const FundSetup& setup : funds) {
        store::Transaction fundTx(db);
        fundRegister.append();
        fundRegister.setValue("NazwaKasy", setup.name);
        fundRegister.setValue("RodzajKasy", setup.kind);
        fundRegister.setValue("KwotaWpisowe", setup.entryFee);
        fundRegister.setValue("KwotaSkladka", setup.contribution);
        fundRegister.setValue("KodWpisowe", "610");
        fundRegister.setValue("KodSkladka", "611");
        fundRegister.setValue("KodZwrot", "612");
        fundRegister.setValue("KodRata", "613");
        fundRegister.setValue("KodRataOdsetki", "614");
        fundRegister.setValue("Procent", setup.interest);
        fundRegister.setValue("CzyPlace", setup.payroll);
        fundRegister.setValue("KtoZmienil", 1);
        // The closing date is the end of the month before last month.
        fundRegister.setValue("DataZamkniecia", monthEnd(lastMonth.addMonths(-1)));
        // Only the payroll fund records an import of last month, along with the place and kadry
        // paths.
        fundRegister.setValue("RokImportu", setup.payroll ? lastMonth.year() : 0);
        fundRegister.setValue("McImportu", setup.payroll ? lastMonth.month() : 0);
        fundRegister.setValue("SciezkaPlac", setup.payroll ? "place" : "");
        fundRegister.setValue("SciezkaKadr", setup.payroll ? "kadry" : "");
        fundRegister.setValue("KiedyInnaRata", 0);
        fundRegister.setValue("LicznikNRP", 0);
        fundRegister.setValue("Uzupelniajace", 1);
        fundRegister.post();
        // The new fund's identifier names its folder.
        const int fundId = fundRegister.field("Identyfikator").asInt();
        const QString folder = fundFolderPath(workDir, fundId);
        check(QDir().mkpath(folder), QString("Nie można utworzyć folderu %1").arg(folder));
        FundTables tables(db);
        tables.createFundTables(folder);
        // The tables of today's year and month are created here. Last month's year tables come
        // later, from the accounting builder.
        tables.ensureYearTables(folder, today.year());
        tables.ensureMonthTables(folder, today.year(), today.month());
        if (setup.payroll)
            QDir(workDir).mkpath("place");

        dm.pointAtFund(folder, today.year(), today.month());
        dm.openFundCursors();
        store::Cursor& members = dm.TCzlonkowie;
        store::Cursor& contributions = dm.TWplatyRob;
        store::Cursor& loans = dm.TPozyczkiRob;
        store::Cursor& repayments = dm.TRatyRob;
        contributions.open();
        loans.open();
        repayments.open();

        QList<int> memberIds;
        int highestNumber = 0;
        for (int k = 0; k < setup.memberCount; ++k) {
            // With the shown setups the index reaches at most 12 + 15 = 27, so the wrap is never
            // taken.
            const Person& p = People[(setup.firstPerson + k) % PeopleCount];
            // The same formula as the HR register's NumerPracownika, so a member matches its
            // register row. For example, person 12 gets 1084.
            const int number = 1000 + (setup.firstPerson + k) * 7;
            members.append();
            members.setValue("Nazwisko", QString::fromUtf8(p.surname));
            members.setValue("Imie", QString::fromUtf8(p.name));
            members.setValue("NrPracownika", number);
            // Members with k of 8, 17 and so on are marked as not the company's own employees.
            members.setValue("PracownikWlasny", k % 9 != 8);
            // Department identifiers cycle through 1 to 6.
            members.setValue("IdentyfikatorDzialu", 1 + k % 6);
            // Join dates run one day apart, starting 30 days before firstMonth.
            members.setValue("DataWpisuDoKasy", firstMonth.addDays(-30 + k));
            // Members with k % 5 == 3 pay 20 more. With 30 as the contribution, they pay 50, and
            // the same amount is used as monthly below.
            members.setValue("InnaKwotaSkladki", k % 5 == 3 ? setup.contribution + 20.0 : 0.0);
            members.setValue("KodPocztowy", "43-300");
            members.setValue("Poczta", "Bielsko-Biała");
            members.setValue("Miejscowosc", "Bielsko-Biała");
            members.setValue("Ulica", QString::fromUtf8(p.street).section(' ', 0, -2));
            members.setValue("NrDomu", QString::fromUtf8(p.street).section(' ', -1));
            members.setValue("PESEL", QString::fromUtf8(p.pesel));
            members.setValue("NrDowoduOsobistego", QString("ABC%1").arg(100000 + k * 37));
            members.setValue("KtoZmienil", 1);
            members.post();
            memberIds << members.field("IdentyfikatorPracownika").asInt();
            highestNumber = qMax(highestNumber, number);
            const double monthly = k % 5 == 3 ? setup.contribution + 20.0 : setup.contribution;

            // memberIds.last() is the member just posted.
            const auto addContribution = [&](const QDate& date, const QString& operation, double amount,
                                             const QString& status, const QString& form, const QString& document) {
                contributions.append();
                contributions.setValue("IdentyfikatorPracownika", memberIds.last());
                contributions.setValue("DataOperacji", date);
                contributions.setValue("Operacja", operation);
                contributions.setValue("NrDokumentu", document);
                contributions.setValue("Kwota", amount);
                contributions.setValue("Status", status);
                contributions.setValue("Forma", form);
                contributions.setValue("KtoZmienil", 2);
                contributions.post();
                ++summary.contributions;
            };
            addContribution(firstMonth, "10", setup.entryFee, "", "K", "KP 1/" + QString::number(firstMonth.year()));
            // Every fourth member also gets an operation 40 of 200.
            if (k % 4 == 0)
                addContribution(firstMonth, "40", 200.0, "", "K", "KP wkład");
            // One operation 20 per month, from firstMonth to lastMonth inclusive. Applying
            // monthEnd after each step keeps month ends: 31 Jan, 29 Feb, 31 Mar. Without it, 29
            // Feb plus a month would give 29 Mar.
            for (QDate month = firstMonth; month <= lastMonth; month = monthEnd(month.addMonths(1)))
                addContribution(month, "20", monthly, setup.status, setup.payroll ? "" : "L",
                                QString("Lista %1/%2").arg(month.month()).arg(month.year()));
            // Members with k % 7 == 5 get an operation 50 of 100, ten days before lastMonth's end.
            if (k % 7 == 5)
                addContribution(lastMonth.addDays(-10), "50", 100.0, "", "R", "Zwrot częściowy");
        }
        members.checkBrowseMode();

        // Loans for every second member, with guarantors and monthly repayments so far.
        for (int k = 0; k < memberIds.size(); k += 2) {
            // The amount is 1000 to 5000, chosen by k % 5.
            const double amount = 1000.0 * (1 + k % 5);
            const int count = 10;
            // The interest is charged once on the whole amount, and the first instalment absorbs
            // the rounding remainder, so first plus nine regular instalments equal the total. For
            // example, 1000 at 5% gives 50 interest, a total of 1050, and 105 for every
            // instalment.
            const double interest = roundMoney(amount * setup.interest * 0.01, 2);
            const double total = amount + interest;
            const double regular = roundMoney(total / count, 2);
            const double first = roundMoney(total - regular * (count - 1), 2);
            // Granted at the end of a month 0 to 8 months before lastMonth, and dated 14 days
            // earlier.
            const QDate granted = monthEnd(lastMonth.addMonths(-(k % 9)));
            loans.append();
            loans.setValue("IdentyfikatorPracownika", memberIds[k]);
            loans.setValue("DataPozyczki", granted.addDays(-14));
            loans.setValue("KwotaPozyczki", amount);
            loans.setValue("ProcentOdsetek", setup.interest);
            loans.setValue("IloscRat", count);
            loans.setValue("RataPierwsza", first);
            loans.setValue("KolejnaRata", regular);
            loans.setValue("OstatniaRata", 0.0);
            loans.setValue("Status", "");
            loans.setValue("KtoZmienil", 2);
            // The guarantors are the next member and the third member on, wrapping around the
            // list.
            loans.setValue("IdZyrant1", memberIds[(k + 1) % memberIds.size()]);
            loans.setValue("IdZyrant2", memberIds[(k + 3) % memberIds.size()]);
            loans.post();
            ++summary.loans;
            const int loanId = loans.field("Identyfikator").asInt();
            int paid = 0;
            // Repayments start in the month after the grant and stop at lastMonth or after 10
            // instalments. A loan granted in lastMonth (k % 9 == 0, such as k = 0) gets none.
            for (QDate month = monthEnd(granted.addMonths(1)); month <= lastMonth && paid < count;
                 month = monthEnd(month.addMonths(1)), ++paid) {
                repayments.append();
                repayments.setValue("IdentyfikatorPozyczki", loanId);
                repayments.setValue("DataOperacji", month);
                repayments.setValue("Operacja", "30");
                repayments.setValue("NrDokumentu", QString("Lista %1/%2").arg(month.month()).arg(month.year()));
                repayments.setValue("Kwota", paid == 0 ? first : regular);
                repayments.setValue("Status", setup.status);
                repayments.setValue("Forma", setup.payroll ? "" : "L");
                repayments.setValue("KtoZmienil", 2);
                repayments.post();
                ++summary.repayments;
            }
        }
        // The fund's row is found again by Identyfikator before editing, and it then takes the
        // highest member number as LicznikNRP.
        fundRegister.locate("Identyfikator", {fundId});
        fundRegister.edit();
        fundRegister.setValue("LicznikNRP", highestNumber);
        fundRegister.post();
        summary.members += memberIds.size();
        ++summary.funds;
        // Committed before the fund cursors close. The cursors are then reopened on the next
        // fund's tables.
        fundTx.commit();
        dm.closeFundCursors();
        contributions.close();
        loans.close();
        repayments.close();
    }
    dm.pointAtPlainNames();

    // The HR register: the members of both funds and a few people who are not members yet.
    QList<hr::Employee> register_;
    // Each person gets Identyfikator k + 1 and the member number formula used above.
    for (int k = 0; k < PeopleCount; ++k) {
        const Person& p = People[k];
        hr::Employee e;
        e.Identyfikator = k + 1;
        e.NumerPracownika = 1000 + k * 7;
        e.Nazwisko = QString::fromUtf8(p.surname);
        e.Imie1 = QString::fromUtf8(p.name);
        e.PESEL = QString::fromUtf8(p.pesel);
        e.KodPocztowy = "43-300";
        e.Miejscowosc = "Bielsko-Biała";
        e.Poczta = "Bielsko-Biała";
        e.Ulica = QString::fromUtf8(p.street).section(' ', 0, -2);
        // The house number gets a flat number of 1 to 12 appended.
        e.NrDomuiMieszkania = QString::fromUtf8(p.street).section(' ', -1) + "/" + QString::number(k % 12 + 1);
        e.NumerDowoduOsobistego = QString("ABC%1").arg(100000 + k * 37);
        register_ << e;
    }
    QString error;
    QDir(workDir).mkpath("kadry");
    // Written under kadry, the payroll fund's SciezkaKadr, and again at the root. A failed write
    // throws with the writer's error text.
    check(hr::RegisterWriter().write(QDir(workDir).filePath("kadry/KADRY.DB"), register_, &error), error);
    check(hr::RegisterWriter().write(QDir(workDir).filePath("KADRY.DB"), register_, &error), error);
    addDemoDeductions(db, dm, today);
    addStatementExamples(db, workDir, today);
    // Must precede addDemoClosing. That builder looks up the accounts and codes written here, and
    // skips any fund whose last-month-year journal this step did not create.
    addDemoAccounting(db, today);
    addDemoClosing(db, today);
    addDemoImport(db, dm, today);
    addDemoTransfers(db, workDir, today);
    // Last, so the backups include everything written above.
    makeDemoBackups(workDir, today);
    return summary;
}

} // namespace kzp::demo
