// The deductions windows fit a 1024 x 768 screen whole, with every control reachable, also with
// long names and every choice of the deductions list.
#include "DeductionsFixture.h"

#include "cycle/TFPotraceniaDoPlac.h"
#include "cycle/TfrmGenerujPotracenia.h"
#include "reports/TFZestawieniaZ6.h"
#include "reports/logic/DeductionsListZ6.h"
#include "store/Tables.h"
#include "support/WindowFit.h"

#include <QFrame>
#include <QLabel>

namespace kzp::test {
namespace {

// Fills a fund with long surnames, first names, a long department name and a long fund name, all
// with Polish letters, so that each deductions window is measured with wide text.
class DeductionWindowSizes : public Deductions {
protected:
    void SetUp() override
    {
        Deductions::SetUp();
        // The fund is made with payroll switched on.
        FundSetup setup;
        setup.payroll = true;
        makeFund(setup);
        setFund("NazwaKasy", QStringLiteral("KZP przy ZM „Beskid” w Żywcu"));
        store::Cursor& departments = dm().TDzialy;
        departments.append();
        departments.setValue("NazwaDzialu", QStringLiteral("Wydział Głównego Mechanika i Energetyka"));
        departments.setValue("Symbol", QStringLiteral("WGMiE"));
        departments.post();
        const int department = departments.field("Identyfikator").asInt();
        const QStringList surnames = {QStringLiteral("Żółkiewska-Świętochowska"), QStringLiteral("Łęczycki"),
                                      QStringLiteral("Wiśniewski-Ćwiękała"), QStringLiteral("Kowalczyk")};
        for (int i = 0; i < surnames.size(); ++i) {
            // Staff numbers run 1001 to 1004. Members with odd i (the second and fourth) go to the
            // new department and the others to department 1, so lists by department have more than
            // one group.
            const int member = addMember({surnames[i], QStringLiteral("Bożydar"), 1001 + i, true, {}, {}, {}, 0,
                                          i % 2 ? department : 1});
            // Amounts with cents, such as 1234.56, give the widest figures in the grids and
            // totals.
            addLoan(member, {12000, 0, 1234.56, 1234.56, 0});
            addDeduction(member, "30", 1234.56);
            addDeduction(member, "20", 30);
            // Writes the long surname into the deductions table by SQL for every row of this
            // member, so the worksheet shows it as stored there.
            m_world->db.exec(QStringLiteral("UPDATE %1 SET \"Nazwisko\" = '%2' WHERE \"IdentyfikatorPracownika\" = %3")
                                 .arg(store::Tables(m_world->db).qualified({fundFolder(), potrTable()}), surnames[i])
                                 .arg(member));
        }
        // The cursors are reread so they see the rows written by SQL.
        refresh();
    }

    // An empty joined list of misfits means the window fits. On failure the message names the
    // window class and the picture.
    void expectFits(QWidget& window, const QString& picture)
    {
        EXPECT_EQ(misfitsOnSmallestScreen(window).join(" | ").toStdString(), "")
            << window.metaObject()->className() << " " << picture.toStdString();
        // The picture is kept even after a failed check, because an EXPECT does not stop the test.
        keepPicture(window, picture);
    }
};

TEST_F(DeductionWindowSizes, EveryWindowFitsTheSmallestScreen)
{
    {
        TFPotraceniaDoPlac worksheet(ctx());
        worksheet.prepare();
        expectFits(worksheet, QStringLiteral("potracenia_do_plac"));
        // Its warning and its waiting panel under the list, as in a long run.
        worksheet.warningMemo()->show();
        // The waiting panel is found by its object name. If it is renamed, the ASSERT stops the
        // test here.
        auto* waiting = worksheet.findChild<QFrame*>(QStringLiteral("pnlCzekaj"));
        ASSERT_NE(waiting, nullptr);
        waiting->show();
        expectFits(worksheet, QStringLiteral("potracenia_do_plac_czekaj"));
        // Both panels are hidden again before the window is closed.
        waiting->hide();
        worksheet.warningMemo()->hide();
        worksheet.reject();
    }
    {
        TfrmGenerujPotracenia generation(ctx());
        generation.prepare();
        expectFits(generation, QStringLiteral("generuj_potracenia"));
        generation.reject();
    }
    // The report callback does nothing, so choosing a kind builds no report.
    TFZestawieniaZ6 list(ctx(), [](report::Report&, bool) {});
    list.prepare();
    using Kind = Z6Selection::Kind;
    const struct {
        Kind kind;
        const char* picture;
    } kinds[] = {{Kind::AllMembers, "zestawienia_z6"},
                 {Kind::OneMember, "zestawienia_z6_pracownik"},
                 {Kind::OneDepartment, "zestawienia_z6a_dzial"},
                 {Kind::AllDepartments, "zestawienia_z6a"}};
    // The same list window is measured once for each choice, with a picture named after it.
    for (const auto& k : kinds) {
        list.choose(k.kind);
        expectFits(list, QString::fromLatin1(k.picture));
    }
    list.reject();
}

} // namespace
} // namespace kzp::test
