/*
 * Splits the command line into program options, a command with its words, and the command's own
 * options, and reads the year and month of --miesiac. parse reports problems only through
 * CliOptions::error, which holds the first problem found. The caller must check it before trusting
 * the other fields.
 */
#include "cli/CliOptions.h"

#include <QRegularExpression>

namespace kzp::cli {

const QStringList CliOptions::CommandOptions = {QStringLiteral("kasa"), QStringLiteral("miesiac"),
                                                QStringLiteral("zrodlo"), QStringLiteral("format"),
                                                QStringLiteral("plik")};

CliOptions CliOptions::parse(const QStringList& arguments)
{
    static const QStringList ProgramValues = {QStringLiteral("katalog"), QStringLiteral("uzytkownik"),
                                              QStringLiteral("haslo-plik")};
    CliOptions o;
    // The loop stops as soon as error is set, so only the first problem on the line is reported.
    for (int i = 0; i < arguments.size() && o.error.isEmpty(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("-h")) {
            o.help = true;
            continue;
        }
        // A bare "--", or anything not starting with two dashes, is a word. The first word becomes
        // the command, the rest its words. For example, "raport 12 --json" gives command "raport"
        // and words ["12"].
        if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            if (o.command.isEmpty())
                o.command = arg;
            else
                o.words << arg;
            continue;
        }
        QString name = arg.mid(2);
        QString value;
        bool hasValue = false;
        // "--kasa=3" gives name "kasa" and value "3". "--kasa=" gives an empty value that still
        // counts as given.
        if (const qsizetype eq = name.indexOf('='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        // Flags take no value, so "--json=1" is an error rather than a true flag.
        if (name == QLatin1String("json") || name == QLatin1String("tak") || name == QLatin1String("help")) {
            if (hasValue) {
                o.error = QStringLiteral("Opcja --%1 nie przyjmuje wartości.").arg(name);
                break;
            }
            (name == QLatin1String("json") ? o.json : name == QLatin1String("tak") ? o.yes : o.help) = true;
            continue;
        }
        if (name == QLatin1String("haslo")) {
            o.error = QStringLiteral("Hasła nie podaje się w wierszu poleceń (widać je na liście procesów): "
                                     "użyj zmiennej KZP_HASLO albo --haslo-plik <plik>.");
            break;
        }
        if (!ProgramValues.contains(name) && !CommandOptions.contains(name)) {
            o.error = QStringLiteral("Nieznana opcja: --%1").arg(name);
            break;
        }
        // Without "=", the next argument is taken as the value even when it starts with dashes.
        // "--kasa --json" sets kasa to "--json".
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("Opcja --%1 wymaga wartości.").arg(name);
                break;
            }
            value = arguments[++i];
        }
        // Program options given twice keep the last value; only the command's options are checked
        // for repeats.
        if (name == QLatin1String("katalog"))
            o.workDir = value;
        else if (name == QLatin1String("uzytkownik"))
            o.user = value;
        else if (name == QLatin1String("haslo-plik"))
            o.passwordFile = value;
        else if (o.values.contains(name))
            o.error = QStringLiteral("Opcja --%1 podana dwa razy.").arg(name);
        else
            o.values.insert(name, value);
    }
    return o;
}

bool parseMonth(const QString& text, int* year, int* month)
{
    // Exactly four digits, a dash and two digits, so "2003-6" and "03-06" do not match.
    static const QRegularExpression Pattern(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = Pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int y = m.captured(1).toInt();
    const int mo = m.captured(2).toInt();
    // The years a processing date may take.
    if (y < 1998 || y > 2100 || mo < 1 || mo > 12)
        return false;
    *year = y;
    *month = mo;
    return true;
}

} // namespace kzp::cli
