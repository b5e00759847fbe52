#pragma once

#include <QString>

namespace kzp {

class Dialogs;
class Session;

// The check of the update right (Aktualizacja) at the start of a command that writes a fund's
// data, with the main window's refusal.
inline const QString NoUpdateRightText = QStringLiteral("Nie masz uprawnień do aktualizacji !!!");
inline const QString UsersCheckCaption = QStringLiteral("Kontrola użytkowników.");

// Answers whether the current user may update; when not, tells him so first.
bool mayUpdate(const Session& session, Dialogs& dialogs);

} // namespace kzp
