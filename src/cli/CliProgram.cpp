/*
 * Runs one command of kzp-cli, from the parsed options to an exit code and a printed result.
 * execute checks the line against the command table and reads the password. It then finds the
 * working directory, takes the instance lock and finishes a pending restore. Finally it opens the
 * database, installs the rules, loads the users and logs in, and only then hands a CliRun to the
 * command. Every refusal goes through CliDialogs, so it reaches stderr and the JSON message list
 * alike. Store, rule and other standard exceptions become exit codes.
 */
#include "cli/CliProgram.h"

#include "cli/CliDialogs.h"
#include "cli/CliRun.h"
#include "cli/CommandTable.h"
#include "cli/ExitCode.h"

#include "app/logic/ProgramRules.h"
#include "app/logic/UserList.h"
#include "common/Calendar.h"
#include "common/InstanceLock.h"
#include "data/PasswordHash.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/WorkingDirectory.h"
#include "maintenance/logic/RestoreSwitch.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace kzp::cli {

namespace {

const QString Caption = QStringLiteral("kzp-cli");
const QString HelpHint = QStringLiteral("\nPomoc: kzp-cli --help");
const QString InitialPasswordRefusal =
    QStringLiteral("Użytkownik %1 loguje się hasłem początkowym, które trzeba zmienić przy pierwszym logowaniu.\n"
                   "kzp-cli nie zmienia haseł: zaloguj się raz w programie kzp i ustaw nowe hasło.");
// A password brought over from the previous program's users table, where anyone with the folder
// could read it.
const QString CarriedOverPasswordRefusal =
    QStringLiteral("Hasło użytkownika %1 przeniesiono z poprzedniego programu, który trzymał hasła jawnie; "
                   "trzeba je zastąpić nowym przy pierwszym logowaniu w programie kzp.\n"
                   "kzp-cli nie zmienia haseł: zaloguj się raz w programie kzp i ustaw nowe hasło.");

// Adds no newline of its own, and flushes at once so each piece reaches the stream before the next
// step runs.
void print(std::FILE* out, const QString& text)
{
    std::fputs(text.toUtf8().constData(), out);
    std::fflush(out);
}

// The command line checked against the command: its options and words, and each value's form.
QString argumentError(const CliCommand& command, CliOptions& options)
{
    // Checks run in a fixed order and return the first error: unknown options, missing required
    // ones, the number of words, then each value's form.
    for (auto it = options.values.cbegin(); it != options.values.cend(); ++it)
        if (!command.required.contains(it.key()) && !command.optional.contains(it.key()))
            return QStringLiteral("Polecenie %1 nie przyjmuje opcji --%2.").arg(command.name, it.key());
    for (const QString& name : command.required)
        if (!options.has(name))
            return QStringLiteral("Polecenie %1 wymaga opcji --%2.").arg(command.name, name);
    if (options.words.size() != command.words)
        return options.words.size() > command.words
                   ? QStringLiteral("Nadmiarowy argument: %1").arg(options.words.value(command.words))
                   : QStringLiteral("Polecenie %1 wymaga argumentu: %2").arg(command.name, command.synopsis.section(' ', 0, 0));
    if (options.has(QStringLiteral("kasa"))) {
        bool ok = false;
        // Refused when toInt fails or gives zero or less, so "0", "-2" and "abc" are refused
        // alike.
        if (options.value(QStringLiteral("kasa")).toInt(&ok) <= 0 || !ok)
            return QStringLiteral("--kasa: oczekiwano identyfikatora kasy (liczby dodatniej), jest \"%1\".")
                .arg(options.value(QStringLiteral("kasa")));
    }
    int year = 0, month = 0;
    if (options.has(QStringLiteral("miesiac")) && !parseMonth(options.value(QStringLiteral("miesiac")), &year, &month))
        return QStringLiteral("--miesiac: oczekiwano miesiąca w postaci rrrr-mm (lata 1998-2100), jest \"%1\".")
            .arg(options.value(QStringLiteral("miesiac")));
    if (options.has(QStringLiteral("zrodlo"))
        && !QStringList{QStringLiteral("lis"), QStringLiteral("kart")}.contains(options.value(QStringLiteral("zrodlo"))))
        return QStringLiteral("--zrodlo: oczekiwano lis albo kart, jest \"%1\".").arg(options.value(QStringLiteral("zrodlo")));
    const QStringList formats = {QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("csv"),
                                 QStringLiteral("txt"), QStringLiteral("html")};
    if (options.has(QStringLiteral("format")) && !formats.contains(options.value(QStringLiteral("format"))))
        return QStringLiteral("--format: oczekiwano jednego z: %1; jest \"%2\".")
            .arg(formats.join(QStringLiteral(", ")), options.value(QStringLiteral("format")));
    if (options.has(QStringLiteral("plik"))) {
        const QString file = options.value(QStringLiteral("plik"));
        if (file.isEmpty())
            return QStringLiteral("--plik: brak nazwy pliku.");
        // From the folder the program was started in, whatever folder the work moves to.
        options.values.insert(QStringLiteral("plik"), QDir::current().absoluteFilePath(file));
    }
    // A command that runs without logging in (on a folder that is not a working directory yet) needs
    // no user.
    if (options.user.isEmpty() && !command.runAlone)
        return QStringLiteral("Podaj użytkownika: --uzytkownik <nazwa krótka>.");
    return QString();
}

// The password from the file named by --haslo-plik (its first line), otherwise from KZP_HASLO.
bool readPassword(const CliOptions& options, QString* password, QString* error)
{
    // Without --haslo-plik the environment variable is used as is. An unset variable gives an
    // empty password, which matches a user stored without a password.
    if (options.passwordFile.isEmpty()) {
        *password = qEnvironmentVariable("KZP_HASLO");
        return true;
    }
    QFile file(options.passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("--haslo-plik: nie można odczytać pliku %1 (%2).").arg(options.passwordFile, file.errorString());
        return false;
    }
    // At most 4096 bytes are read and only the first line is kept, with a trailing carriage return
    // removed. For example, "abc\r\ndef" gives "abc".
    QString text = QString::fromUtf8(file.read(4096));
    *password = text.section('\n', 0, 0);
    if (password->endsWith('\r'))
        password->chop(1);
    return true;
}

int execute(CliOptions& options, CliDialogs& dialogs, QJsonObject& result)
{
    // Shows the text as an error under the kzp-cli caption and passes the exit code through
    // unchanged.
    auto refuse = [&dialogs](const QString& text, int code) {
        dialogs.error(text, Caption);
        return code;
    };
    if (!options.error.isEmpty())
        return refuse(options.error + HelpHint, ExitBadArguments);
    if (options.command.isEmpty())
        return refuse(QStringLiteral("Brak polecenia.") + HelpHint, ExitBadArguments);
    const CliCommand* command = findCommand(options.command);
    if (!command)
        return refuse(QStringLiteral("Nieznane polecenie: %1").arg(options.command) + HelpHint, ExitBadArguments);
    if (const QString error = argumentError(*command, options); !error.isEmpty())
        return refuse(error + HelpHint, ExitBadArguments);
    // A command that runs alone skips the password, the data check, the lock and the login.
    if (command->runAlone)
        return command->runAlone(options, dialogs, result);
    QString password, passwordError;
    if (!readPassword(options, &password, &passwordError))
        return refuse(passwordError, ExitBadArguments);

    // A relative --katalog is resolved from the current folder. canonicalPath is empty when the
    // folder does not exist, which the check below refuses.
    const QString workDir = QDir(QDir::current().absoluteFilePath(options.workDir.isEmpty() ? QStringLiteral(".")
                                                                                           : options.workDir))
                                .canonicalPath();
    // A folder without the program's data is never made into a new working directory here.
    if (workDir.isEmpty() || !QFileInfo(QDir(workDir).filePath(QStringLiteral("dane.sqlite"))).isFile())
        return refuse(QStringLiteral("W folderze %1 nie ma danych programu KZP (brak pliku dane.sqlite).")
                          .arg(options.workDir.isEmpty() ? QDir::currentPath() : options.workDir),
                      ExitStorage);
    // From here on, the command sees the canonical path in options.workDir.
    options.workDir = workDir;

    // The lock object lives until execute returns, so it spans the login and the whole command.
    InstanceLock lock;
    if (!lock.acquire(workDir))
        return refuse(lock.errorText(), ExitRefused);
    // A restore left unfinished is completed before the database is opened. If that fails, execute
    // returns a storage code without adding a message of its own.
    if (!RestoreSwitch::finishPending(workDir, dialogs))
        return ExitStorage;

    int year = 0, month = 0;
    // With --miesiac the date is the last day of that month, so a 30-day month gives day 30.
    // Without it the date is today.
    const DateTriple date = parseMonth(options.value(QStringLiteral("miesiac")), &year, &month)
                                ? DateTriple::fromValues(year, month, daysInMonth(year, month))
                                : DateTriple::fromDate(QDate::currentDate());
    try {
        store::Database db;
        WorkingDirectory::open(db, workDir);
        TDM dm(db);
        Session session;
        session.workDir = workDir;
        RuleContext ctx{dm, session, dialogs, {}};
        // rules keeps the ledger and accounting rule objects alive for the rest of the try block.
        const ProgramRules rules = ProgramRules::install(ctx);

        dm.THasla.open();
        dm.setReportFlag(false);
        if (!UserList::load(ctx))
            return ExitStorage;
        // login logs in a user who lacks the right to work, after showing its message. This check
        // then refuses that user.
        if (!UserList::login(ctx, options.user, password, date) || !session.hasRight(RightActive))
            return ExitRefused;
        // The message names the carried-over case when the stored hash must be replaced, otherwise
        // the initial password. Both end the run before the command.
        if (UserList::mustChoosePassword(password, session.currentUser))
            return refuse((PasswordHash::mustReplace(session.currentUser.haslo) ? CarriedOverPasswordRefusal
                                                                                  : InitialPasswordRefusal)
                              .arg(options.user),
                          ExitRefused);
        // Shared cursors are opened only once the login has passed. The fund register is then put
        // on its first row.
        dm.openSharedCursors();
        dm.TKasy.first();

        CliRun run(ctx, dialogs, options);
        const int code = command->run(run);
        // The command's result is copied out only when run returns. An exception inside the
        // command leaves result as it was.
        result = run.result;
        return code;
    } catch (const store::RuleError& e) {
        return refuse(e.message(), ExitRefused);
    } catch (const store::StoreError& e) {
        return refuse(store::describeStoreError(e), ExitStorage);
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("Błąd programu: %1").arg(QString::fromLocal8Bit(e.what())), ExitStorage);
    }
}

} // namespace

int CliProgram::run(const QStringList& arguments)
{
    CliOptions options = CliOptions::parse(arguments);
    // --help is honoured only on a line that parsed. A line with an error is reported through
    // execute instead.
    if (options.help && options.error.isEmpty()) {
        print(stdout, helpText());
        return ExitDone;
    }
    CliDialogs dialogs(options.yes);
    QJsonObject result;
    const int code = execute(options, dialogs, result);
    // With --json, one object on stdout holds the command, the exit code, the result and every
    // message. Otherwise each result entry that is not an array is printed as "key: value".
    if (options.json) {
        const QJsonObject out{{QStringLiteral("polecenie"), options.command},
                              {QStringLiteral("kod"), code},
                              {QStringLiteral("wynik"), result},
                              {QStringLiteral("komunikaty"), dialogs.shown()}};
        print(stdout, QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)));
    } else {
        for (auto it = result.constBegin(); it != result.constEnd(); ++it)
            if (!it.value().isArray())
                print(stdout, it.key() + QStringLiteral(": ") + it.value().toVariant().toString() + '\n');
    }
    return code;
}

bool CliProgram::rendersPages(const QStringList& arguments)
{
    // Parse errors are ignored here: only the command name matters, and an unknown or missing
    // command answers false.
    const CliCommand* command = findCommand(CliOptions::parse(arguments).command);
    return command && command->rendersPages;
}

QString CliProgram::helpText()
{
    QString text = QStringLiteral(
        "kzp-cli: polecenia programu KZP bez okien (harmonogram zadań, skrypty).\n\n"
        "Użycie:\n"
        "  kzp-cli [--katalog <katalog roboczy>] --uzytkownik <nazwa krótka> <polecenie> [opcje]\n\n"
        "Hasło: zmienna środowiska KZP_HASLO albo pierwszy wiersz pliku --haslo-plik <plik>\n"
        "(nigdy w wierszu poleceń). Logowanie, uprawnienia i blokada katalogu jak w programie kzp;\n"
        "użytkownik z hasłem początkowym albo przeniesionym z poprzedniego programu musi je najpierw\n"
        "zmienić w programie kzp.\n\n"
        "Opcje ogólne:\n"
        "  --katalog <folder>     katalog roboczy z danymi (domyślnie bieżący folder)\n"
        "  --uzytkownik <nazwa>   nazwa krótka użytkownika\n"
        "  --haslo-plik <plik>    plik z hasłem\n"
        "  --tak                  odpowiedź \"Tak\" na pytania programu; bez niej pytanie przerywa polecenie\n"
        "  --json                 wynik i komunikaty jako JSON na standardowym wyjściu\n"
        "  --help, -h             ten opis\n\n"
        "--kasa <n> to identyfikator kasy z rejestru kas; --miesiac <rrrr-mm> ustala datę przetwarzania\n"
        "na ostatni dzień miesiąca.\n\n"
        "Polecenia:\n");
    // Each command gets its name and synopsis on one line, with each line of its description
    // indented beneath.
    for (const CliCommand& command : commandTable()) {
        text += QStringLiteral("  ") + command.name;
        if (!command.synopsis.isEmpty())
            text += ' ' + command.synopsis;
        text += '\n';
        for (const QString& line : command.description.split('\n'))
            text += QStringLiteral("      ") + line + '\n';
    }
    text += QStringLiteral(
        "\nKomunikaty programu idą na standardowe wyjście błędów.\n\n"
        "Kody wyjścia:\n"
        "  0  wykonano\n"
        "  1  odmowa: brak uprawnień, błędne hasło, pytanie bez --tak, miesiąc zamknięty, katalog\n"
        "     zajęty przez inną kopię programu itp. (komunikat programu na stderr)\n"
        "  2  błędne argumenty wiersza poleceń\n"
        "  3  błąd danych lub pliku: brak danych w katalogu, błąd zapisu/odczytu, nieudana kopia\n");
    return text;
}

} // namespace kzp::cli
