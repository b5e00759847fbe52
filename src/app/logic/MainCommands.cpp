/*
 * Decides whether a main-window command may start and reports every refusal. gate maps each
 * command to a CommandGate; prepare applies it in a fixed order: the payroll-link check for
 * PotraceniaZPlac, then the user's right, then opening the selected fund with the matching failure
 * message. Every refusal goes through m_ctx.dialogs and returns false. The same class also builds
 * the day's backup path and confirms the end of the program.
 */
#include "app/logic/MainCommands.h"

#include "data/FundOpening.h"
#include "common/Dialogs.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>

namespace kzp {

namespace {

const QString UsersCaption = QStringLiteral("Kontrola użytkowników.");

} // namespace

// An unknown right code gets an empty text.
QString MainCommands::refusalText(int right)
{
    switch (right) {
    case RightAdministrator:
        return QStringLiteral("Nie masz uprawnień administratora !!!");
    case RightBrowse:
        return QStringLiteral("Nie masz uprawnień do podglądu !!!");
    case RightUpdate:
        return updateRight::Refusal;
    default:
        return QString();
    }
}

CommandGate MainCommands::gate(Command command)
{
    using F = CommandGate::FundFailure;
    switch (command) {
    case Command::Wybierz:
        return {RightBrowse, false, F::Silent}; // the member card opens the fund itself
    case Command::PotraceniaZPlac:
        return {RightUpdate, false, F::Silent}; // the import window opens the fund itself
    case Command::DokumentyKsiegowe:
    case Command::SaldaObroty:
    case Command::Z1:
    case Command::Z2:
    case Command::Z3:
    case Command::Z4:
    case Command::Z7:
    case Command::F1:
    case Command::F2:
    case Command::F3:
        // -1 means no right is checked; the fund is still opened, and a failure adds "Brak danych
        // !!!".
        return {-1, true, F::BrakDanych};
    case Command::GenerowaniePotracen:
        return {-1, true, F::Silent};
    case Command::UsunDane:
        return {RightUpdate, true, F::Silent}; // the purge rewrites the fund's ledger
    case Command::Przelewy:
        return {RightUpdate, true, F::Silent}; // writing the file marks the fund's payouts sent
    case Command::Kasy:
    case Command::Dzialy:
    case Command::KodyDokumentow:
    case Command::SymboleKont:
    case Command::DaneFirmy:
    case Command::Uzytkownicy:
    case Command::KasowanieArchiwum:
    case Command::KontrolaDanych:
    case Command::PrzeniesienieDanych:
        return {RightAdministrator, false, F::Silent};
    case Command::OperacjeKsiegowan:
        return {RightAdministrator, true, F::BrakDanychKontrola};
    case Command::ZmianaOkresu:
    case Command::Zamknij:
    case Command::ZamknijMiesiac:   // the closing checks its rights itself
    case Command::AnulujZamkniecie:
    case Command::ZmianaHasla:
    case Command::KopiowanieDanych:
    case Command::Informacja:
        // These fall through to the default gate: no right, no fund and silent, so prepare lets
        // them straight through.
        break;
    }
    return {};
}

bool MainCommands::refuse(const QString& text)
{
    // It always returns false, so callers can write return refuse(text).
    m_ctx.dialogs.error(text, UsersCaption);
    return false;
}

bool MainCommands::prepare(Command command)
{
    // This check comes before the right check and throws rather than returning false. The fund
    // must be open, non-empty and have CzyPlace set.
    if (command == Command::PotraceniaZPlac) {
        store::Cursor& kasy = m_ctx.dm.TKasy;
        // Said even to a user without the right to update: the fund cannot be imported into at all.
        if (!kasy.isOpen() || kasy.isEmpty() || !kasy.field("CzyPlace").asBool())
            throw store::RuleError(QStringLiteral("Ta KASA  nie współpracuje z systemem PŁACOWYM "));
    }
    const CommandGate g = gate(command);
    // The right is checked before the fund is opened, so a refused user never opens the fund.
    if (g.right >= 0 && !m_ctx.session.hasRight(g.right))
        return refuse(refusalText(g.right));
    if (g.opensFund && !FundOpening(m_ctx).open()) {
        switch (g.fundFailure) {
        case CommandGate::FundFailure::BrakDanych:
            m_ctx.dialogs.error(QStringLiteral("Brak danych !!!"), QStringLiteral("Kontrola generowania wydruku."));
            break;
        case CommandGate::FundFailure::BrakDanychKontrola:
            m_ctx.dialogs.error(QStringLiteral("Brak danych !!!"), QStringLiteral("Kontrola "));
            break;
        case CommandGate::FundFailure::Silent:
            break;
        }
        return false;
    }
    return true;
}

QString MainCommands::prepareBackupFolder(const QDate& today)
{
    store::Cursor& parametry = m_ctx.dm.TParametry;
    // The table is opened if needed, and the archive setting is read from its first record only.
    // An empty table leaves the setting empty and ends in the error below.
    if (!parametry.isOpen())
        parametry.open();
    parametry.first();
    const QString archive = parametry.isEmpty() ? QString() : parametry.field("KatalogArchiwum").asString().trimmed();

    // An empty archive folder would put the copy at the root of the disk: refused like any other
    // folder that cannot be made. The day's folder itself is made by the copy, complete or not at all.
    if (!archive.isEmpty()) {
        // The session's working directory is preferred; the data module's is the fallback.
        const QString workDir = m_ctx.session.workDir.isEmpty() ? m_ctx.dm.workDir() : m_ctx.session.workDir;
        // A relative KatalogArchiwum is resolved against the working directory, and an absolute
        // one is kept. For example, ARCH under W gives W/ARCH, and the day's path is W/ARCH/KZP__
        // followed by today as yyyy-MM-dd.
        const QString folder = QDir::cleanPath(QDir(workDir).absoluteFilePath(archive));
        const QString path = QDir(folder).filePath(QStringLiteral("KZP__") + today.toString(QStringLiteral("yyyy-MM-dd")));
        const QFileInfo info(path);
        // mkpath also succeeds when the folder exists. The day's path must be an existing folder
        // or absent; a file of that name means refusal.
        if (QDir().mkpath(folder) && QFileInfo(folder).isDir() && (info.isDir() || !info.exists()))
            return path;
    }
    m_ctx.dialogs.error(QStringLiteral("Błąd generowania katalogu: ARCHIWUM"), QStringLiteral("Błąd"));
    return QString();
}

bool MainCommands::confirmClose(bool mainWindowInControl)
{
    // While a sub-window is open, the close is refused without a question.
    if (!mainWindowInControl) {
        m_ctx.dialogs.error(QStringLiteral("Automatyczne zamknięcie programu Turmel tylko z głownego okna.\n"
                                           "Zamknij okna podrzędne i wróć do funkcji !!!"),
                            QStringLiteral("Zakończenie programu KZP."));
        return false;
    }
    return m_ctx.dialogs.askYesNo(QStringLiteral("Czy chcesz zakończyć pracę z programem ?"),
                                  QStringLiteral("Zakończenie programu KZP"));
}

} // namespace kzp
