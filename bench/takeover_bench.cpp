// The takeover of a large working directory of the previous program, with its report: the Paradox
// tables are written once into a folder (kept for later runs when one is named), then taken over
// into a new working directory and the report is rendered; wall and CPU time (this process and the
// reader's child processes) are printed.
//   kzp_bench_takeover [--members=N --years=N --documents=N] [paradox folder]
#include "FundSize.h"

#include "common/Dialogs.h"
#include "legacy/ParadoxDirectory.h"
#include "legacy/ParadoxWriter.h"
#include "maintenance/logic/Takeover.h"
#include "report/Report.h"
#include "reports/logic/TakeoverReport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

using legacy::Field;
using legacy::FieldType;
using legacy::Value;
using Rows = QList<QList<Value>>;

Field f(const char* name, FieldType type, int width = 0)
{
    return {QString::fromLatin1(name), type, width};
}

bool write(const QString& path, const QList<Field>& fields, const Rows& rows)
{
    QString error;
    if (!legacy::ParadoxWriter({1250, QStringLiteral("Wirol")}).write(path, fields, rows, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return false;
    }
    return true;
}

double money(int grosze)
{
    return grosze / 100.0;
}

// The working directory of one fund of the given size, its history ending with 2025.
bool writeBooks(const QString& dir, const bench::FundSize& size)
{
    const int years = size.contributionMonths / 12, firstYear = 2026 - years;
    const QDate start(firstYear, 1, 1);
    bool ok = true;
    ok &= write(dir + "/hasla.DB",
                {f("NazwaKrotka", FieldType::String, 10), f("Haslo", FieldType::String, 10),
                 f("NazwaPelna", FieldType::String, 30), f("Identyfikator", FieldType::AutoInc),
                 f("Aktywny", FieldType::Boolean), f("Administrator", FieldType::Boolean)},
                {{QStringLiteral("ADMIN"), QStringLiteral("haslo"), QStringLiteral("Administrator"), qint64(1), true, true}});
    ok &= write(dir + "/kasy.db",
                {f("NazwaKasy", FieldType::String, 30), f("RodzajKasy", FieldType::String, 1),
                 f("Identyfikator", FieldType::AutoInc), f("KwotaSkladka", FieldType::Float), f("Procent", FieldType::Float)},
                {{QStringLiteral("KZP przy ZM"), QStringLiteral("K"), qint64(1), 30.0, 5.0}});
    Rows accounts;
    for (int a = 1; a <= 20; ++a)
        accounts.append({qint64(a), QStringLiteral("%1").arg(100 + a * 10), QStringLiteral("Konto %1").arg(a)});
    ok &= write(dir + "/Konta.DB",
                {f("Id", FieldType::AutoInc), f("SymbolKonta", FieldType::String, 24), f("NazwaKonta", FieldType::String, 50)},
                accounts);
    ok &= write(dir + "/KodyDok.db", {f("Id", FieldType::AutoInc), f("Symbol", FieldType::String, 3)},
                {{qint64(0), QStringLiteral("BO")}, {qint64(1), QStringLiteral("PK")}, {qint64(2), QStringLiteral("WB")}});
    QDir().mkpath(dir + "/Kas1");

    Rows members, contributions, loans, repayments;
    qint64 contributionId = 0, repaymentId = 0, loanId = 0;
    for (int m = 1; m <= size.members; ++m) {
        members.append({qint64(m), QStringLiteral("Nazwisko%1").arg(m), QStringLiteral("Imię"), qint64(m),
                        true, start, m % 20 == 0 ? Value(QDate(2025, 6, 30)) : Value()});
        for (int month = 0; month < size.contributionMonths; ++month)
            contributions.append({qint64(m), ++contributionId, start.addMonths(month + 1).addDays(-1),
                                  month == 0 ? QStringLiteral("10") : QStringLiteral("20"), QStringLiteral("L"), money(3000 + m % 7), QStringLiteral("Z")});
        for (int l = 0; l < size.loansPerMember; ++l) {
            ++loanId;
            loans.append({qint64(m), start.addMonths(l * 30), loanId, 0.0, money(100000 + (m % 10) * 10000), 5.0,
                          qint64(size.repaymentsPerLoan)});
            for (int r = 0; r < size.repaymentsPerLoan; ++r)
                repayments.append({loanId, ++repaymentId, start.addMonths(l * 30 + r + 1), QStringLiteral("30"),
                                   money(5000 + m % 3)});
        }
    }
    ok &= write(dir + "/Kas1/CZLONKOWIE.DB",
                {f("IdentyfikatorPracownika", FieldType::AutoInc), f("Nazwisko", FieldType::String, 40),
                 f("Imie", FieldType::String, 20), f("NrPracownika", FieldType::Integer),
                 f("PracownikWlasny", FieldType::Boolean), f("DataWpisuDoKasy", FieldType::Date),
                 f("DataWypisuZKasy", FieldType::Date)},
                members);
    ok &= write(dir + "/Kas1/WPLATY.DB",
                {f("IdentyfikatorPracownika", FieldType::Integer), f("Identyfikator", FieldType::AutoInc),
                 f("DataOperacji", FieldType::Date), f("Operacja", FieldType::String, 2),
                 f("NrDokumentu", FieldType::String, 20), f("Kwota", FieldType::Money), f("Status", FieldType::String, 1)},
                contributions);
    contributions.clear();
    ok &= write(dir + "/Kas1/POZYCZKI.DB",
                {f("IdentyfikatorPracownika", FieldType::Integer), f("DataPozyczki", FieldType::Date),
                 f("Identyfikator", FieldType::AutoInc), f("KwotaSaldaStarego", FieldType::Money),
                 f("KwotaPozyczki", FieldType::Money), f("ProcentOdsetek", FieldType::Float), f("IloscRat", FieldType::Smallint)},
                loans);
    ok &= write(dir + "/Kas1/RATY.DB",
                {f("IdentyfikatorPozyczki", FieldType::Integer), f("Identyfikator", FieldType::AutoInc),
                 f("DataOperacji", FieldType::Date), f("Operacja", FieldType::String, 2), f("Kwota", FieldType::Money)},
                repayments);
    repayments.clear();
    ok &= write(dir + "/Kas1/OPERACJEKONTA.DB", {f("Operacja", FieldType::String, 2), f("Id_Konta", FieldType::Integer)},
                {{QStringLiteral("20"), qint64(1)}});
    ok &= write(dir + "/Kas1/NUMERYDOK.DB",
                {f("Rok", FieldType::Integer), f("Mc", FieldType::Integer), f("IdKoduDok", FieldType::Integer),
                 f("NrWstawiony", FieldType::Integer)},
                {{qint64(2025), qint64(12), qint64(1), qint64(size.documents)}});

    qint64 documentId = 0, entryId = 0;
    for (int year = firstYear; year < 2026; ++year) {
        Rows documents, entries;
        for (int d = 0; d < size.documents; ++d) {
            ++documentId;
            const QDate date = d == 0 ? QDate(year, 1, 1) : QDate(year, 1 + d % 12, 1 + d % 28);
            documents.append({documentId, qint64(year), qint64(date.month()), qint64(d + 1), qint64(d == 0 ? 0 : 1 + d % 2), date,
                              QStringLiteral("Dokument %1").arg(d + 1)});
            for (int e = 0; e < 10; ++e) {
                const int amount = 1000 + (d * 10 + e) % 977;
                entries.append({documentId, qint64(e + 1), ++entryId, qint64(1 + (d + e) % 20),
                                e % 2 ? 0.0 : money(amount), e % 2 ? money(amount) : 0.0});
            }
        }
        ok &= write(dir + QStringLiteral("/Kas1/Dok%1.DB").arg(year),
                    {f("ID", FieldType::AutoInc), f("Rok", FieldType::Smallint), f("Mc", FieldType::Smallint),
                     f("NrDokumentu", FieldType::Integer), f("IdKoduDokumentu", FieldType::Integer),
                     f("DataDokumentu", FieldType::Date), f("Tresc", FieldType::String, 60)},
                    documents);
        ok &= write(dir + QStringLiteral("/Kas1/DokPoz%1.DB").arg(year),
                    {f("IdDokumentu", FieldType::Integer), f("Lp", FieldType::Integer), f("Id", FieldType::AutoInc),
                     f("IdKonta", FieldType::Integer), f("KwotaWN", FieldType::Money), f("KwotaMA", FieldType::Money)},
                    entries);
    }
    return ok;
}

// Seconds of CPU this process and its ended children have spent.
double cpuSeconds()
{
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        total += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

class Silent : public kzp::Dialogs {
public:
    Button show(const Message& m) override
    {
        std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
        return (m.buttons & No) ? No : Ok;
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::takeFundSizeArguments(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::FundSize& size = bench::fundSize();
    QTemporaryDir temp;
    const QString paradox = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.filePath("paradox");
    if (!QFileInfo::exists(paradox + "/kasy.db")) {
        QDir().mkpath(paradox);
        std::printf("Writing the Paradox tables: %s\n", size.describe().toUtf8().constData());
        if (!writeBooks(paradox, size))
            return 1;
    }

    QTemporaryDir place;
    Silent dialogs;
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    legacy::ParadoxDirectory source(paradox);
    const kzp::TakeoverResult result = kzp::Takeover(dialogs).run(source, place.filePath("nowy"));
    const qint64 takeoverMs = wall.elapsed();
    const auto report = kzp::makeTakeoverReport(result, paradox, QDate::currentDate());
    const int pages = int(report->run().pages.size());
    const qint64 totalMs = wall.elapsed();
    qint64 rows = 0;
    for (const auto& t : result.tables)
        rows += t.written;
    std::printf("%s\n%s\n", size.describe().toUtf8().constData(), result.message.toUtf8().constData());
    std::printf("rows written %lld, figures equal %s, report %d pages\n", rows,
                result.funds.value(0).equal() ? "yes" : "NO", pages);
    std::printf("takeover %.1f s, with the report %.1f s wall; CPU %.1f s (this process and the reader's children)\n",
                takeoverMs / 1000.0, totalMs / 1000.0, cpuSeconds() - cpu);
    return result.succeeded ? 0 : 1;
}
