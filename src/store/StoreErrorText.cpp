/*
 * Turns a StoreError into the text a clerk sees. A refusal raised by the program itself, which
 * carries no SQL, is passed on as its message. An engine error gets a Polish sentence picked by
 * the primary result code, then the fund or file it concerns in parentheses, then the engine's own
 * message on the next line.
 */
#include "store/StoreErrorText.h"

#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace store {

namespace {

QString causeOf(int code)
{
    // Masking with 0xff drops the extended part of the code, so for example SQLITE_IOERR_WRITE
    // gets the I/O sentence.
    switch (code & 0xff) {
    case SQLITE_FULL: return QStringLiteral("Brak miejsca na dysku: danych nie można zapisać");
    case SQLITE_READONLY: return QStringLiteral("Plik danych jest tylko do odczytu: danych nie można zapisać");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("Plik danych jest uszkodzony lub nie jest plikiem danych programu");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("Plik danych jest zablokowany przez inny program");
    case SQLITE_IOERR: return QStringLiteral("Błąd odczytu lub zapisu pliku danych na dysku");
    case SQLITE_CANTOPEN: return QStringLiteral("Nie można otworzyć pliku danych");
    case SQLITE_PERM: return QStringLiteral("Brak uprawnień do pliku danych");
    case SQLITE_ABORT: return QStringLiteral("Operacja została przerwana");
    case SQLITE_CONSTRAINT: return QStringLiteral("Dane naruszają ograniczenie tabeli");
    default: return QStringLiteral("Błąd bazy danych");
    }
}

// "kasy Kas3 (<path>)" for a fund's database, "katalogu roboczego (<path>)" for the shared one.
QString placeOf(const QString& file)
{
    if (file.isEmpty())
        return QString();
    // The name of the file's own folder decides the wording: a folder such as KAS3, matched in any
    // case, is reported as that fund, and any other folder as a plain file path.
    const QString folder = QFileInfo(file).absoluteDir().dirName();
    static const QRegularExpression fund(QStringLiteral("^Kas\\d+$"), QRegularExpression::CaseInsensitiveOption);
    const QString path = QDir::toNativeSeparators(file);
    if (fund.match(folder).hasMatch())
        return QStringLiteral("kasa %1, plik %2").arg(folder, path);
    return QStringLiteral("plik %1").arg(path);
}

} // namespace

QString describeStoreError(const StoreError& error)
{
    // Our own refusals are already sentences; the engine's texts (errors of an SQL text) are
    // English and get one before them.
    if (error.sql().isEmpty())
        return error.message();
    QString text = causeOf(error.code());
    const QString place = placeOf(error.file());
    if (!place.isEmpty())
        text += QStringLiteral(" (%1)").arg(place);
    // The result takes the form "<cause> (plik <path>).\n<engine text>"; without a known file the
    // parentheses are left out.
    return text + QStringLiteral(".\n") + error.message();
}

} // namespace store
