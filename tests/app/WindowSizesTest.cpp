// The session and administration windows fit a 1024 x 768 screen whole, every control reachable.
#include "MainWindowFixture.h"

#include "app/TFDaneFirmy.h"
#include "app/TFDzialy.h"
#include "app/TFInformacja.h"
#include "app/TFKasy.h"
#include "app/TFOpisy.h"
#include "app/TFStart.h"
#include "app/TFUzytkownicy.h"
#include "app/TFZmHasla.h"
#include "support/WindowFit.h"

#include <QDialog>

namespace kzp::test {
namespace {

using AppWindowSizes = MainWindowFixture;

TEST_F(AppWindowSizes, EveryWindowFitsTheSmallestScreen)
{
    addFund(1, "Kasa z płacami", true);
    addFund(2, QStringLiteral("ZFM przy ZM „Beskid” w Żywcu"), false);
    // The longest name a user can have and the longest month in the period panels.
    const UserSpec longest{"GRAZYNA", QStringLiteral("Grażyna Żółkiewska-Świętochows"), "tajne",
                           {true, true, true, true, true, true}};
    addUser(longest);
    logInAs(longest, {2003, 10, 31});
    m_dm->TKasy.open();
    m_dm->TKasy.first();

    // The main window as a 1024 x 768 screen maximises it.
    whenModal([](QWidget* login) { login->close(); }); // shown, the main window asks for a login first
    m_window->setGeometry(0, 0, 1024, 768 - 32);
    EXPECT_EQ(misfitsOnSmallestScreen(*m_window).join(" | ").toStdString(), "") << "main window";
    keepPicture(*m_window, "glowny");

    std::vector<std::unique_ptr<QDialog>> windows;
    windows.push_back(std::make_unique<TFKasy>(*m_ctx));
    windows.push_back(std::make_unique<TFDzialy>(*m_ctx));
    windows.push_back(std::make_unique<TFOpisy>(*m_ctx));
    windows.push_back(std::make_unique<TFDaneFirmy>(*m_ctx));
    windows.push_back(std::make_unique<TFUzytkownicy>(*m_ctx));
    windows.push_back(std::make_unique<TFZmHasla>(*m_ctx));
    windows.push_back(std::make_unique<TFInformacja>());
    for (const auto& w : windows) {
        EXPECT_EQ(misfitsOnSmallestScreen(*w).join(" | ").toStdString(), "") << w->metaObject()->className();
        keepPicture(*w, QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1));
        w->hide();
    }
    EXPECT_EQ(misfitsOnSmallestScreen(*m_window->start()), QStringList{}) << "login window";
    keepPicture(*m_window->start(), "start");
    m_window->start()->hide();
}

} // namespace
} // namespace kzp::test
