/*
 * Holds what the statement selection windows do apart from their controls: the refusal to open
 * while a ledger table is in edit mode, the checks that a member or department has been chosen and
 * that the period is in order, building the report for statement 1, 2, 3, 4 or 7, and handing that
 * report to a printer the caller supplies. print runs its checks in a fixed order, and the first
 * one that fails shows its message and stops it. printGuarded saves the session's processing date
 * and the data module's report flag, and puts both back when printing ends, whether the printer
 * returns or throws.
 */
#include "reports/logic/MemberStatementChoice.h"

#include "common/Dialogs.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/Report.h"
#include "reports/logic/ConfirmationZ7.h"
#include "reports/logic/StatementZ1.h"
#include "reports/logic/StatementZ2.h"
#include "reports/logic/StatementZ3.h"
#include "reports/logic/StatementZ4.h"

namespace kzp {

const QString MemberStatementChoice::UnknownStatement = QStringLiteral("Nieznany rodzaj wydruku !!!");
const QString MemberStatementChoice::ChooseMember = QStringLiteral("Proszę wybrać pracownika !!!");
const QString MemberStatementChoice::ChooseDepartment = QStringLiteral("Proszę wybrać dział!!!");
const QString MemberStatementChoice::PeriodReversed =
    QStringLiteral("Data „Od” jest późniejsza niż data „Do” - proszę poprawić okres !!!");

namespace {

const QString PrintCaption = QStringLiteral("Kontrola generowania wydruku.");

} // namespace

MemberStatementChoice::MemberStatementChoice(TDM& dm, Session& session, Dialogs& dialogs)
    : m_dm(dm), m_session(session), m_dialogs(dialogs)
{
}

// Checked in this order, so when several tables are being edited only the first refusal is shown.
QString MemberStatementChoice::pendingEditsRefusal(TDM& dm)
{
    if (dm.TRaty.isEditing())
        return QStringLiteral("Zapisz lub anuluj zmiany w ratach");
    if (dm.TPozyczki.isEditing())
        return QStringLiteral("Zapisz lub anuluj zmiany w parametrach pożyczki");
    if (dm.TWplaty.isEditing())
        return QStringLiteral("Zapisz lub anuluj zmiany w składkach");
    if (dm.TCzlonkowie.isEditing())
        return QStringLiteral("Zapisz lub anuluj zmiany danych członków kasy");
    return QString();
}

bool MemberStatementChoice::mayOpen()
{
    const QString refusal = pendingEditsRefusal(m_dm);
    if (refusal.isEmpty())
        return true;
    m_dialogs.show({refusal, QStringLiteral("Kontrola"), Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok});
    return false;
}

bool MemberStatementChoice::knowsStatement(int number)
{
    if (number == 1 || number == 2 || number == 3 || number == 4 || number == 7)
        return true;
    m_dialogs.show({UnknownStatement, PrintCaption, Dialogs::Icon::Error, Dialogs::Ok, Dialogs::Ok});
    return false;
}

std::unique_ptr<report::Report> MemberStatementChoice::makeStatement(const StatementSelection& selection)
{
    switch (selection.number) {
    case 1: return makeStatementZ1(m_dm, m_session, selection);
    case 2: return makeStatementZ2(m_dm, m_session, selection);
    case 3: return makeStatementZ3(m_dm, m_session, selection);
    case 4: return makeStatementZ4(m_dm, m_session, selection);
    case 7: return makeConfirmationZ7(m_dm, m_session, selection);
    }
    return nullptr;
}

bool MemberStatementChoice::print(const StatementSelection& selection, bool preview, const Printer& printer)
{
    // An id of 0 means that nothing was chosen in the window.
    if (selection.people == StatementSelection::People::Member && selection.memberId == 0) {
        m_dialogs.show({ChooseMember, PrintCaption, Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok});
        return false;
    }
    if (selection.people == StatementSelection::People::Department && selection.departmentId == 0) {
        m_dialogs.show({ChooseDepartment, PrintCaption, Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok});
        return false;
    }
    if (!periodInOrder(selection.periodStart, selection.periodEnd))
        return false;
    const auto statement = makeStatement(selection);
    // makeStatement answers null only for a number it does not know. knowsStatement then shows the
    // error and answers false.
    if (!statement)
        return knowsStatement(selection.number);
    // Only statement 3 raises the report flag while it prints.
    printGuarded(*statement, preview, selection.number == 3, printer);
    return true;
}

bool MemberStatementChoice::periodInOrder(const DateTriple& start, const DateTriple& end)
{
    // Equal dates pass, so a one-day period is in order. Only an end strictly before the start is
    // refused.
    if (!(end < start))
        return true;
    m_dialogs.show({PeriodReversed, PrintCaption, Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok});
    return false;
}

void MemberStatementChoice::printGuarded(report::Report& report, bool preview, bool raiseReportFlag,
                                         const Printer& printer)
{
    // Put back what printing may change, whatever way it ends.
    struct Restore {
        TDM& dm;
        Session& session;
        DateTriple date;
        bool flag;
        // Runs when printGuarded leaves by any path, returning or throwing, and restores the
        // values that were captured before the flag was raised.
        ~Restore()
        {
            session.processingDate = date;
            dm.setReportFlag(flag);
        }
    } restore{m_dm, m_session, m_session.processingDate, m_dm.reportFlag()};
    if (raiseReportFlag)
        m_dm.setReportFlag(true);
    printer(report, preview);
}

} // namespace kzp
