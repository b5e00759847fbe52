// The payroll stand-in: closes a payroll month in a payroll folder, writing the month's LIS and
// KART files from the installments exported to BAZA.DBF.
#include "tools/PayrollStandIn.h"
#include "xbase/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "Użycie: kzp_payroll_standin <folder płac> <rrrr-mm> [opcje]\n"
                 "  --skladka KWOTA        składka potrącana każdemu pracownikowi (domyślnie 30)\n"
                 "  --wpisowe NRP=KWOTA    wpisowe potrącone pracownikowi\n"
                 "  --bez-raty NRP         rata pracownika niepotrącona\n"
                 "  --rata NRP=KWOTA       rata pracownika potrącona w innej kwocie\n"
                 "  --obcy NRP             pracownik nieznany kasie (potrącona składka)\n"
                 "  --listy N              liczba list płac (domyślnie 2)\n"
                 "  --male-litery          nazwy plików małymi literami\n"
                 "  --kody W,S,R           kody składników: wpisowe, składka, rata (domyślnie 610,611,613)\n");
    return 2;
}

// Parses "NRP=KWOTA". For example, "1234=15.5" gives key 1234 and value 15.5. Anything but exactly
// one '=', or either side failing to parse, returns false.
bool pair(const QString& text, qint64* key, double* value)
{
    const QStringList parts = text.split('=');
    bool a = false, b = false;
    if (parts.size() == 2) {
        *key = parts[0].toLongLong(&a);
        *value = parts[1].toDouble(&b);
    }
    return a && b;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    kzp::payroll::StandInMonth m;
    m.folder = QDir(args[0]).absolutePath();
    // Accepts a one- or two-digit month, so "2024-3" and "2024-03" both give March. The range is
    // checked below.
    const QRegularExpressionMatch period = QRegularExpression("^(\\d{4})-(\\d{1,2})$").match(args[1]);
    if (!period.hasMatch())
        return usage();
    m.year = period.captured(1).toInt();
    m.month = period.captured(2).toInt();
    if (m.month < 1 || m.month > 12)
        return usage();
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        // "--male-litery" is the only option without a value. Any other option given last, with
        // nothing after it, is a usage error.
        const bool hasValue = i + 1 < args.size();
        qint64 key = 0;
        double value = 0;
        bool ok = true;
        if (a == "--male-litery") {
            m.lowerCaseNames = true;
        } else if (!hasValue) {
            return usage();
        } else if (a == "--skladka") {
            m.contribution = args[++i].toDouble(&ok);
        } else if (a == "--wpisowe" && pair(args[++i], &key, &value)) {
            m.entryFees.insert(key, value);
        } else if (a == "--rata" && pair(args[++i], &key, &value)) {
            m.installmentCuts.insert(key, value);
        } else if (a == "--bez-raty") {
            // A cut of 0 means the employee's exported installment gets no row.
            m.installmentCuts.insert(args[++i].toLongLong(&ok), 0.0);
        } else if (a == "--obcy") {
            m.strangers << args[++i].toLongLong(&ok);
        } else if (a == "--listy") {
            // Zero or negative counts are accepted here; closePayrollMonth then writes a single
            // list.
            m.lists = args[++i].toInt(&ok);
        } else if (a == "--kody") {
            const QStringList codes = args[++i].split(',');
            // Exactly three codes are required, in the order entry fee, contribution, installment.
            ok = codes.size() == 3;
            if (ok) {
                m.codeEntryFee = codes[0];
                m.codeContribution = codes[1];
                m.codeInstallment = codes[2];
            }
        } else {
            return usage();
        }
        if (!ok)
            return usage();
    }
    try {
        const kzp::payroll::StandInResult r = kzp::payroll::closePayrollMonth(m);
        std::printf("Zamknięto miesiąc %04d-%02d: %d pozycji potrąceń na kwotę %.2f zł (raty %.2f zł).\n", m.year,
                    m.month, r.rows, r.withheld, r.installments);
        for (const QString& f : r.files)
            std::printf("  %s\n", qPrintable(QDir::toNativeSeparators(f)));
    } catch (const xbase::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
