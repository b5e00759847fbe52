// The payroll import window fits a 1024 x 768 screen whole, with every control reachable, also
// while its gauge shows.
#include "ImportFixture.h"

#include "cycle/TFImport.h"
#include "support/WindowFit.h"
#include "widgets/MessageListWindow.h"

#include <QListWidget>
#include <QProgressBar>

namespace kzp::test {
namespace {

using ImportWindowSizes = PayrollImportTest;

TEST_F(ImportWindowSizes, EveryWindowFitsTheSmallestScreen)
{
    TFImport window(ctx());
    window.prepare();
    EXPECT_EQ(misfitsOnSmallestScreen(window).join(" | ").toStdString(), "") << "TFImport";
    keepPicture(window, QStringLiteral("import"));

    // While it imports, its gauge shows under the buttons.
    auto* gauge = window.findChild<QProgressBar*>();
    ASSERT_NE(gauge, nullptr);
    gauge->setRange(0, 10);
    gauge->setValue(4);
    gauge->show();
    EXPECT_EQ(misfitsOnSmallestScreen(window).join(" | ").toStdString(), "") << "TFImport while importing";
    keepPicture(window, QStringLiteral("import_w_toku"));
    gauge->hide();
    window.reject();
}

// The messages of an import with thousands of unknown employees: one window, every text listed.
TEST_F(ImportWindowSizes, TheListOfRowMessagesFitsTheSmallestScreen)
{
    QList<Dialogs::Message> messages;
    for (int n = 0; n < 3000; ++n)
        messages.append({PayrollImport::unknownEmployeeText(QString::number(9000 + n)), PayrollImport::RowCaption,
                         Dialogs::Icon::Error, Dialogs::Ok, Dialogs::Ok});
    widgets::MessageListWindow window(PayrollImport::RowCaption, messages);
    window.show();
    EXPECT_EQ(misfitsOnSmallestScreen(window).join(" | ").toStdString(), "");
    ASSERT_EQ(window.list()->count(), 3000);
    EXPECT_EQ(window.list()->item(2999)->text(), PayrollImport::unknownEmployeeText("11999").trimmed());
    keepPicture(window, QStringLiteral("import_komunikaty"));
    window.reject();
}

} // namespace
} // namespace kzp::test
