// The deductions list Z6 and Z6a: which members are listed, the "**" mark against the month
// before, the department groups and the totals; and the window that chooses them.
#include "DeductionsFixture.h"

#include "report/Report.h"
#include "report/TextExport.h"
#include "reports/TFZestawieniaZ6.h"
#include "reports/logic/DeductionsListZ6.h"
#include "store/Tables.h"
#include "widgets/CursorGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace kzp::test {
namespace {

// Fixture with five members across two departments and deductions for June against May 2003. The
// members are chosen to cover each case of the "**" mark and of being listed at all.
class DeductionsList : public Deductions {
protected:
    void SetUp() override
    {
        Deductions::SetUp();
        // The fund is made with the default setup before any department or member rows are added.
        makeFund();
        store::Cursor& departments = dm().TDzialy;
        departments.append();
        departments.setValue("NazwaDzialu", QStringLiteral("Produkcja"));
        departments.setValue("Symbol", QStringLiteral("PR"));
        departments.post();
        production = departments.field("Identyfikator").asInt();

        // The setup fields go surname, name, number, own, left, suspension dates, other
        // contribution, department. Cieślak and Ełk go to production; the others keep department
        // 1.
        same = addMember({"Adamczyk", "Jan", 101});
        changed = addMember({"Baran", "Ewa", 102});
        stopped = addMember({"Cieślak", "Jan", 103, true, {}, {}, {}, 0, production});
        nothing = addMember({"Dudek", "Jan", 104});
        newcomer = addMember({"Ełk", "Ola", 105, true, {}, {}, {}, 0, production});
        // June: Adamczyk 120 under 30 and 30 under 20, the same as May. Baran 30 under 20, against
        // 25 in May. Ełk 50 under 10, with nothing in May. Cieślak has nothing in June against 30
        // in May. Dudek has nothing in either month.
        addDeduction(same, "30", 120);
        addDeduction(same, "20", 30);
        addDeduction(changed, "20", 30);
        addDeduction(newcomer, "10", 50);
        addPrevious(same, "30", 120);
        addPrevious(same, "20", 30);
        addPrevious(changed, "20", 25);
        addPrevious(stopped, "20", 30);
        refresh();
    }
    // Writes a row into POTR20035, the table of the month before, dated 2003-05-31. The
    // placeholder surname is 'x' and the status is left unset.
    void addPrevious(int member, const char* operation, double amount)
    {
        store::Database& db = m_world->db;
        store::Statement q = db.prepare(
            QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"Nazwisko\", \"Operacja\", \"Kwota\", "
                           "\"DataOperacji\") VALUES (?, 'x', ?, ?, '2003-05-31')")
                .arg(store::Tables(db).qualified({fundFolder(), QStringLiteral("POTR20035")})));
        q.bindInt(1, member);
        q.bindText(2, QString::fromLatin1(operation));
        q.bindDouble(3, amount);
        q.exec();
    }
    // Builds the Z6 report for the selection, runs it and splits its plain-text export into lines.
    QStringList lines(const Z6Selection& selection)
    {
        const auto report = makeDeductionsListZ6(dm(), m_world->session, selection);
        return report::toText(report->run()).split('\n');
    }
    // Gives the first line containing the text, or an empty string when none does, so isEmpty()
    // checks that the text is absent.
    static QString lineWith(const QStringList& lines, const QString& text)
    {
        for (const QString& l : lines)
            if (l.contains(text))
                return l;
        return QString();
    }

    int production = 0, same = 0, changed = 0, stopped = 0, nothing = 0, newcomer = 0;
};

TEST_F(DeductionsList, ListsMembersWithDeductionsAndMarksChangesAgainstTheMonthBefore)
{
    const QStringList text = lines({});
    // "czerwiec" is Polish for June, the month of the deductions.
    EXPECT_TRUE(lineWith(text, "Wykaz wygenerowanych potrąceń za miesiąc:").contains("czerwiec"));
    EXPECT_FALSE(lineWith(text, "( Z6 )").isEmpty());
    EXPECT_FALSE(lineWith(text, "KASA: KZP przy ZM Beskid").isEmpty());

    const QString unchanged = lineWith(text, "Adamczyk Jan");
    // Adamczyk's line shows both amounts and their sum: 120 + 30 = 150.
    EXPECT_TRUE(unchanged.contains("120,00 zł") && unchanged.contains("30,00 zł") && unchanged.contains("150,00"));
    EXPECT_FALSE(unchanged.contains("**"));
    // Numbering starts at 1.
    EXPECT_TRUE(unchanged.trimmed().startsWith("1."));
    EXPECT_TRUE(lineWith(text, "Baran Ewa").contains("**"));
    // Deductions that fell to nothing: listed with an empty amount row and the mark.
    const QString fell = lineWith(text, "Cieślak Jan");
    EXPECT_TRUE(fell.contains("**"));
    EXPECT_FALSE(fell.contains("zł"));
    EXPECT_TRUE(fell.contains("0,00"));
    EXPECT_TRUE(lineWith(text, "Dudek").isEmpty()) << "nothing in either month";
    EXPECT_TRUE(lineWith(text, "Ełk Ola").contains("**")) << "nothing the month before";
    // Dudek is not listed, so the order Adamczyk, Baran, Cieślak, Ełk numbers Ełk 4.
    EXPECT_TRUE(lineWith(text, "Ełk Ola").trimmed().startsWith("4."));

    const QString total = lineWith(text, "R A Z E M");
    // Totals per operation: 10 gives 50 (Ełk), 20 gives 30 + 30 = 60, 30 gives 120. The grand
    // total is 50 + 60 + 120 = 230.
    for (const char* figure : {"50,00", "60,00", "120,00", "230,00"})
        EXPECT_TRUE(total.contains(figure)) << figure << " in " << total.toStdString();
}

TEST_F(DeductionsList, OneMemberOnly)
{
    Z6Selection one;
    one.kind = Z6Selection::Kind::OneMember;
    one.member = changed;
    const QStringList text = lines(one);
    EXPECT_FALSE(lineWith(text, "Wybrany pracownik").isEmpty());
    EXPECT_FALSE(lineWith(text, "Baran Ewa").isEmpty());
    EXPECT_TRUE(lineWith(text, "Adamczyk").isEmpty());
    // Only Baran's 30 under operation 20 is counted.
    EXPECT_TRUE(lineWith(text, "R A Z E M").contains("30,00"));
}

TEST_F(DeductionsList, ByDepartmentGroupsMembersWithTheirDepartmentsTotals)
{
    Z6Selection all;
    all.kind = Z6Selection::Kind::AllDepartments;
    all.departmentNewPage = false;
    const QStringList text = lines(all);
    EXPECT_FALSE(lineWith(text, "( Z6a )").isEmpty());
    // The department-1 heading must come before the production heading. Members are checked to
    // fall between or after these two positions.
    const int general = text.indexOf(lineWith(text, "OG   Dział ogólny"));
    const int prod = text.indexOf(lineWith(text, "PR   Produkcja"));
    ASSERT_GE(general, 0) << text.join('\n').toStdString();
    ASSERT_GT(prod, general);
    EXPECT_GT(text.indexOf(lineWith(text, "Baran Ewa")), general);
    EXPECT_LT(text.indexOf(lineWith(text, "Baran Ewa")), prod);
    EXPECT_GT(text.indexOf(lineWith(text, "Ełk Ola")), prod);
    // Cieślak comes first in production, ahead of Ełk.
    EXPECT_TRUE(lineWith(text, "Cieślak Jan").trimmed().startsWith("1.")) << "numbering restarts per department";
    int departmentTotals = 0;
    for (const QString& l : text)
        departmentTotals += l.contains("Razem dział:");
    // One subtotal line per department with listed members, so two.
    EXPECT_EQ(departmentTotals, 2);
    EXPECT_TRUE(lineWith(text, "R A Z E M").contains("230,00"));

    Z6Selection one;
    one.kind = Z6Selection::Kind::OneDepartment;
    one.department = production;
    one.departmentText = QStringLiteral("PR Produkcja");
    const QStringList only = lines(one);
    EXPECT_FALSE(lineWith(only, "Dział : PR Produkcja").isEmpty());
    EXPECT_TRUE(lineWith(only, "Adamczyk").isEmpty());
    EXPECT_FALSE(lineWith(only, "Ełk Ola").isEmpty());
    // Production totals only Ełk's 50, because Cieślak has nothing in June.
    EXPECT_TRUE(lineWith(only, "R A Z E M").contains("50,00"));
}

TEST_F(DeductionsList, TheWindowAsksForWhatIsMissingAndPrintsTheChoice)
{
    QStringList printed;
    m_world->session.processingDate = DateTriple::fromValues(2003, 6, 30);
    // Each print or preview records the kind of output and whether the report text is Z6a or Z6.
    TFZestawieniaZ6 w(ctx(), [&](report::Report& r, bool preview) {
        printed << QStringLiteral("%1 %2").arg(preview ? "podgląd" : "druk", report::toText(r.run()).contains("( Z6a )") ? "Z6a" : "Z6");
    });
    w.prepare();
    w.show();
    // With the default choice, preview gives Z6.
    w.previewButton()->click();
    EXPECT_EQ(printed, QStringList{"podgląd Z6"});

    w.choose(Z6Selection::Kind::OneMember);
    EXPECT_TRUE(w.membersGrid()->isEnabled());
    w.printButton()->click();
    // With no member chosen, printing asks for one and records nothing.
    EXPECT_EQ(dialogs().last().text, TFZestawieniaZ6::ChooseMember);
    // locate moves the member cursor to Baran. The click on the grid's current row then selects it
    // in the window.
    ASSERT_TRUE(dm().TCzlonkowie.locate("IdentyfikatorPracownika", {changed}));
    const QModelIndex row = w.membersGrid()->currentIndex();
    QTest::mouseClick(w.membersGrid()->viewport(), Qt::LeftButton, {}, w.membersGrid()->visualRect(row).center());
    w.printButton()->click();
    EXPECT_EQ(printed.last(), "druk Z6");

    w.choose(Z6Selection::Kind::OneDepartment);
    EXPECT_TRUE(w.departments()->isVisibleTo(&w));
    // After clearing the department and choosing the kind again, preview asks for a department.
    w.departments()->setCurrentIndex(-1);
    w.choose(Z6Selection::Kind::OneDepartment);
    dialogs().clear();
    w.previewButton()->click();
    EXPECT_EQ(dialogs().last().text, TFZestawieniaZ6::ChooseDepartment);
    w.departments()->setCurrentIndex(1);
    // activated is emitted by hand because setCurrentIndex does not emit it; Qt sends it only on
    // user interaction.
    Q_EMIT w.departments()->activated(1);
    w.previewButton()->click();
    EXPECT_EQ(printed.last(), "podgląd Z6a");
    w.choose(Z6Selection::Kind::AllDepartments);
    w.previewButton()->click();
    // Four outputs in all: preview Z6, print Z6, preview Z6a for production, and preview for all
    // departments.
    EXPECT_EQ(printed.size(), 4);
    // Using the window leaves the session's processing date unchanged.
    EXPECT_EQ(m_world->session.processingDate, DateTriple::fromValues(2003, 6, 30));
}

} // namespace
} // namespace kzp::test
