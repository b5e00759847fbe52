#pragma once

#include <QString>

namespace kzp {

class Dialogs;
class Session;

// The refusal of a command that would change a fund's data for a user without the update right
// (Aktualizacja).
inline const QString NoUpdateRightCommand = QStringLiteral("Nie masz uprawnień do aktualizacji !!!");
inline const QString UsersCheckCaption = QStringLiteral("Kontrola użytkowników.");

// Whether the logged-in user may update; without the right the user is told so.
bool mayUpdate(const Session& session, Dialogs& dialogs);

} // namespace kzp
