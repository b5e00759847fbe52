// Pictures of the deductions windows and the deductions list for looking at their layout: written
// into the folder that scripts/pictures names.
#include "DeductionsFixture.h"

#include "cycle/TFPotraceniaDoPlac.h"
#include "cycle/TfrmGenerujPotracenia.h"
#include "cycle/logic/DeductionGeneration.h"
#include "report/PdfExport.h"
#include "report/Report.h"
#include "reports/TFZestawieniaZ6.h"
#include "reports/logic/DeductionsListZ6.h"

#include <QApplication>
#include "PictureFolder.h"

#include <QDir>
#include <QTest>

namespace kzp::test {
namespace {

// Grabs the deductions windows after building members, loans and generated deductions; unlike the
// administration pictures, shoot leaves each window shown until its block ends.
class DeductionScreenshots : public Deductions {
protected:
    void SetUp() override
    {
        // Read first, so a missing KZP_SCREENSHOT_DIR throws before the base setup runs.
        folder = pictureFolder();
        Deductions::SetUp();
    }
    void shoot(QWidget& w, const char* name)
    {
        w.show();
        QApplication::processEvents();
        // Waits 50 ms after processing events so the window can lay itself out and paint before it
        // is grabbed.
        QTest::qWait(50);
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"))));
    }

    QString folder;
};

TEST_F(DeductionScreenshots, WindowsAndList)
{
    makeFund();
    const char* const names[][2] = {{"Kowalski", "Jan"},      {"Wiśniewska", "Małgorzata"}, {"Łukasik", "Halina"},
                                    {"Żak", "Wiesław"},       {"Ścibor", "Bożena"},         {"Dąbrowski", "Andrzej"},
                                    {"Kozłowska", "Ewa"},     {"Nowak", "Anna"}};
    int i = 0;
    for (const auto& n : names) {
        // Member numbers run 1000, 1007, … 1049; members with i of 1, 4 and 7 get 45.0, the rest
        // 0.0.
        const int m = addMember({QString::fromUtf8(n[0]), QString::fromUtf8(n[1]), 1000 + 7 * i, true, {}, {}, {},
                                 i % 3 == 1 ? 45.0 : 0.0, 1});
        // Even i take a loan of 1000 × (1 + i % 3): i of 0 and 6 borrow 1000, i of 2 borrows 3000,
        // i of 4 borrows 2000.
        if (i % 2 == 0)
            addLoan(m, {1000.0 * (1 + i % 3), 5, 105, 105, 0});
        // Only i of 3 and 7 get a contribution.
        if (i % 4 == 3)
            addContribution(m, "10", 50);
        ++i;
    }
    // refresh runs both before and after the generation, so each step reads what the previous one
    // wrote.
    refresh();
    DeductionGeneration(ctx()).run(QDate(2003, 6, 30));
    refresh();
    {
        TFPotraceniaDoPlac w(ctx());
        w.prepare();
        shoot(w, "TFPotraceniaDoPlac");
        w.reject();
    }
    {
        TfrmGenerujPotracenia w(ctx());
        w.prepare();
        shoot(w, "TfrmGenerujPotracenia");
    }
    {
        // The print callback does nothing, so this window never prints.
        TFZestawieniaZ6 w(ctx(), [](report::Report&, bool) {});
        w.prepare();
        shoot(w, "TFZestawieniaZ6");
    }
    // One PDF per kind: the by-department list goes to Z6a.pdf, the all-members list to Z6.pdf.
    for (const auto kind : {Z6Selection::Kind::AllMembers, Z6Selection::Kind::AllDepartments}) {
        Z6Selection s;
        s.kind = kind;
        const auto report = makeDeductionsListZ6(dm(), m_world->session, s);
        EXPECT_TRUE(report::savePdf(report->run(), QDir(folder).filePath(s.byDepartment() ? "Z6a.pdf" : "Z6.pdf")));
    }
}

} // namespace
} // namespace kzp::test
