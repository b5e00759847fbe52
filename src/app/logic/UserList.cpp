/*
 * Loads the users table into the session and checks a login against that list. load must run
 * first, because login searches only session.users and mustChoosePassword looks at the stored hash
 * of the matched record. The rights come from six boolean columns read in a fixed order.
 */
#include "app/logic/UserList.h"

#include "common/Dialogs.h"
#include "data/PasswordHash.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/WorkingDirectory.h"
#include "store/Tables.h"

#include <new>

namespace kzp {

namespace {

const QString SystemErrorCaption = QStringLiteral("Błąd systemu.");
const QString UsersCaption = QStringLiteral("Kontrola użytkowników.");

// This order decides which index of UserRecord::rights each column fills: index i holds the column
// RightFields[i].
const char* const RightFields[6] = {"Aktywny",      "Administrator",    "Przegladanie",
                                    "Aktualizacja", "PrzenoszenieDoFK", "Zamkniecie"};

UserRecord readUser(store::Cursor& c)
{
    UserRecord user;
    for (int i = 0; i < 6; ++i)
        user.rights[i] = c.field(QString::fromLatin1(RightFields[i])).asBool();
    user.identyfikator = c.field("Identyfikator").asInt();
    user.identZm = c.field("IdentZm").asInt();
    user.nazwaKrotka = c.field("NazwaKrotka").asString();
    user.haslo = c.field("Haslo").asString();
    user.nazwaPelna = c.field("NazwaPelna").asString();
    return user;
}

} // namespace

bool UserList::load(RuleContext& ctx)
{
    Session& session = ctx.session;
    store::Cursor& hasla = ctx.dm.THasla;
    session.users.clear();
    if (!hasla.isOpen())
        hasla.open();

    // The rows the table holds, then the rows the cursor walks through: a table that changes in
    // between (another program writing it) would give a list that is not the table.
    const qint64 expected = store::Tables(ctx.dm.database()).rowCount(hasla.table());
    QList<UserRecord> users;
    try {
        // If the allocator cannot meet the reservation, load reports it and fails before the
        // cursor is walked; the session list stays cleared.
        users.reserve(expected);
    } catch (const std::bad_alloc&) {
        ctx.dialogs.error(QStringLiteral("Błąd przydziału pamięci dla użytkowników !!!"), SystemErrorCaption);
        return false;
    }

    hasla.refresh();
    qint64 passed = 0;
    for (hasla.first(); !hasla.eof(); hasla.next()) {
        // Rows past the expected count are counted but not read. A table that grew therefore ends
        // in the error below, not in a longer list. For example, with 5 expected and 6 walked,
        // passed is 6 and load fails.
        if (passed < expected)
            users.append(readUser(hasla));
        ++passed;
    }
    if (passed != expected) {
        ctx.dialogs.error(QStringLiteral("Błąd wczytywania użytkowników !!!"), SystemErrorCaption);
        return false;
    }
    // The session list is replaced only after a complete read. On any failure it stays as cleared
    // at the start.
    session.users = users;
    hasla.refresh();
    return true;
}

bool UserList::login(RuleContext& ctx, const QString& shortName, const QString& password,
                     const DateTriple& chosenDate)
{
    Session& session = ctx.session;
    const UserRecord* match = nullptr;
    bool verified = false;
    // Every user with the typed short name is tried in list order. Duplicate names each cost a
    // verification, until one password matches.
    for (const UserRecord& user : session.users) {
        if (user.nazwaKrotka != shortName)
            continue;
        // A user without a password answers as slowly as one with a hash.
        const bool ok = user.haslo.isEmpty() ? (PasswordHash::verifyDummy(password), password.isEmpty())
                                             : PasswordHash::verify(password, user.haslo);
        // Records that at least one verification ran for this name, so the dummy verification
        // below is skipped.
        verified = true;
        if (ok) {
            match = &user;
            break;
        }
    }
    // An unknown name costs one verification too.
    if (!verified)
        PasswordHash::verifyDummy(password);
    if (!match) {
        ctx.dialogs.error(QStringLiteral("Błędna nazwa użytkownika lub niewłaściwe hasło !!!"), UsersCaption);
        return false;
    }
    // The matched record is copied into the session. match points into session.users, which
    // nothing here changes.
    session.currentUser = *match;
    if (!session.hasRight(RightActive))
        ctx.dialogs.error(QStringLiteral("Użytkownikowi: ") + session.currentUser.nazwaPelna
                              + QStringLiteral(" cofnięto uprawnienia do pracy w systemie !!!\n Uprawnienia nadaje "
                                               "użytkownik z uprawnieniami administratora."),
                          UsersCaption);
    // The date is set even for a user without the right to work, so callers must check hasRight
    // themselves after a successful login.
    session.processingDate = chosenDate;
    return true;
}

bool UserList::mustChoosePassword(const QString& typed, const UserRecord& user)
{
    // True when the typed text equals the initial password or when PasswordHash::mustReplace flags
    // the stored hash; either case alone is enough.
    return isInitialPassword(typed) || PasswordHash::mustReplace(user.haslo);
}

bool UserList::isInitialPassword(const QString& password)
{
    return password == QLatin1String(WorkingDirectory::InitialAdministratorPassword);
}

} // namespace kzp
