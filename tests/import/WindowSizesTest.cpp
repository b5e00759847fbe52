// The payroll import window fits a 1024 x 768 screen whole, with every control reachable, also
// while its gauge shows.
#include "ImportFixture.h"

#include "cycle/TFImport.h"
#include "support/WindowFit.h"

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

} // namespace
} // namespace kzp::test
