#pragma once

#include <QString>

namespace kzp {

class Dialogs;
class Session;

// The right to change a fund's ledger data (Aktualizacja), asked by every operation that writes
// them: batch operations ask with checkUpdateRight before they start, record rules refuse with
// requireUpdateRight.
namespace updateRight {

inline const QString Refusal = QStringLiteral("Nie masz uprawnień do aktualizacji !!!");
inline const QString Caption = QStringLiteral("Kontrola użytkowników.");

// Whether the logged-in user may change the fund's data; when not, tells him so and answers false.
bool checkUpdateRight(const Session& session, Dialogs& dialogs);

// Refuses (RuleError with Refusal) when the logged-in user may not change the fund's data.
void requireUpdateRight(const Session& session);

} // namespace updateRight
} // namespace kzp
