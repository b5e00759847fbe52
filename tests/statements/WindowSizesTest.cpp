// The statement windows fit a 1024 x 768 screen whole, with every control reachable, for every
// statement and every choice of members, also with long names.
#include "StatementFund.h"

#include "reports/TFZestawienia.h"
#include "reports/TFZestawieniaSplat.h"
#include "support/WindowFit.h"

#include <QRadioButton>

using namespace kzp;
using namespace kzp::test;

namespace {

// Long Polish fund, department and member names and a five-digit loan amount widen the windows'
// labels, to test the fit at its worst.
class StatementWindowSizes : public StatementFund {
protected:
    void SetUp() override
    {
        StatementFund::SetUp();
        setFundValue("NazwaKasy", QStringLiteral("KZP przy ZM „Beskid” w Żywcu"));
        // The department row is written straight through the TDzialy cursor with append, setValue
        // and post.
        m_dm->TDzialy.append();
        m_dm->TDzialy.setValue("Symbol", "WGMiE");
        m_dm->TDzialy.setValue("NazwaDzialu", QStringLiteral("Wydział Głównego Mechanika i Energetyka"));
        m_dm->TDzialy.post();
        m_member = addMember(QStringLiteral("Żółkiewska-Świętochowska"), QStringLiteral("Bożydara"), 1001);
        addContribution(m_member, "20", 30, QDate(2003, 6, 10), "P", "L", QStringLiteral("CZERWIEC"));
        addLoan(m_member, {QDate(2003, 6, 2), 12345.67, 0, 5});
        addMember(QStringLiteral("Wiśniewski-Ćwiękała"), QStringLiteral("Grzegorz"), 1002, QDate(), m_secondDepartment);
        installRules();
    }

    // Joining the misfits into one string and comparing it with empty makes a failure list every
    // misfit at once. keepPicture then keeps an image under the given name.
    void expectFits(QWidget& window, const QString& picture)
    {
        EXPECT_EQ(misfitsOnSmallestScreen(window).join(" | ").toStdString(), "")
            << window.metaObject()->className() << " " << picture.toStdString();
        keepPicture(window, picture);
    }

    // A printer that does nothing, since only the sizes are checked here.
    MemberStatementChoice::Printer noPrinter()
    {
        return [](report::Report&, bool) {};
    }

    int m_member = 0;
};

TEST_F(StatementWindowSizes, EveryWindowFitsTheSmallestScreen)
{
    {
        TFZestawienia statements(*m_ctx, noPrinter());
        // All members, one member (with its search), one department.
        for (int number : {1, 2, 3, 4, 7}) {
            ASSERT_TRUE(statements.prepare(number));
            // People buttons 0, 1 and 2 are all members, one member with its search panel, and one
            // department.
            for (int people = 0; people < 3; ++people) {
                statements.peopleButton(people)->click();
                expectFits(statements, QStringLiteral("zestawienia_z%1_%2").arg(number).arg(people));
            }
            // Hidden and released before the next number, so each statement is prepared from a
            // fresh state.
            statements.hide();
            statements.release();
        }
    }
    // TFZestawieniaSplat works on the current member, so the long-named member is located first.
    ASSERT_TRUE(m_dm->TCzlonkowie.locate("IdentyfikatorPracownika", {m_member}));
    TFZestawieniaSplat repayments(*m_ctx, noPrinter());
    for (int number : {5, 55}) {
        ASSERT_TRUE(repayments.prepare(number));
        expectFits(repayments, QStringLiteral("zestawienia_splat_z%1").arg(number));
        repayments.hide();
    }
}

} // namespace
