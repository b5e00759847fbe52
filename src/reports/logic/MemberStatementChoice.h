#pragma once

#include "reports/logic/StatementSelection.h"

#include <QString>

#include <functional>
#include <memory>

namespace report { class Report; }

namespace kzp {

class Dialogs;
class Session;
class TDM;

// What the statement selection windows do apart from arranging their controls: the refusals on
// opening, the checks of the choice, building the chosen statement and printing it with the
// processing date and the report flag put back on every way out.
class MemberStatementChoice {
public:
    // Shows the statement: on screen when preview is set, otherwise on the printer.
    using Printer = std::function<void(report::Report& report, bool preview)>;

    MemberStatementChoice(TDM& dm, Session& session, Dialogs& dialogs);

    // The text refusing to open while a ledger row is being typed (repayments, loans,
    // contributions, members, in that order), or the empty text.
    static QString pendingEditsRefusal(TDM& dm);
    // Shows the refusal ("Kontrola") and answers false when there is one.
    bool mayOpen();
    // Statements the window knows: 1, 2, 3, 4, 7. Any other shows "Nieznany rodzaj wydruku !!!".
    bool knowsStatement(int number);

    // The statement of the selection, or none for a number the window does not know.
    std::unique_ptr<report::Report> makeStatement(const StatementSelection& selection);

    // Checks the choice of a member or department, builds the statement and hands it to the
    // printer. False when the choice was refused (the message has been shown).
    bool print(const StatementSelection& selection, bool preview, const Printer& printer);

    // The same frame of saving and restoring around any printing (the one-member statements too).
    void printGuarded(report::Report& report, bool preview, bool raiseReportFlag, const Printer& printer);

    static const QString UnknownStatement;
    static const QString ChooseMember;
    static const QString ChooseDepartment;
    static const QString PeriodReversed;

    // Shows PeriodReversed and answers false when the period ends before it starts.
    bool periodInOrder(const DateTriple& start, const DateTriple& end);

private:
    TDM& m_dm;
    Session& m_session;
    Dialogs& m_dialogs;
};

} // namespace kzp
