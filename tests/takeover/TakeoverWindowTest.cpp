/*
 * Tests the takeover command as the main window runs it. The window itself is real, while the
 * services it calls are stubbed. Opening the source only records the folder and hands back the
 * in-memory books, preview keeps the report's text, and opening a working directory only records
 * its path. runWith registers a handler for the modal takeover window before running the command.
 * The handler fills in both folders, clicks the transfer button, and reports whether the window
 * appeared at all. Questions after the takeover are answered by the scripted dialogs, queued
 * beforehand in the order they are asked.
 */
#include "LegacyBooks.h"

#include "app/TFGlowny.h"
#include "app/logic/MainCommands.h"
#include "maintenance/TFPrzeniesienieDanych.h"
#include "report/Report.h"
#include "report/TextExport.h"
#include "support/FundFixture.h"
#include "support/ModalWindows.h"
#include "support/WindowFit.h"
#include "wiring/TakeoverCommand.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace kzp::test {

namespace {

class TakeoverWindow : public FundFixture {
protected:
    void SetUp() override
    {
        FundFixture::SetUp();
        m_window = std::make_unique<TFGlowny>(*m_ctx);
        TakeoverServices services;
        // The second parameter, an error message, is never set, so opening the source always
        // succeeds here.
        services.openSource = [this](const QString& folder, QString&) -> std::unique_ptr<legacy::Source> {
            m_openedFolder = folder;
            return std::make_unique<FakeSource>(legacyBooks());
        };
        services.preview = [this](report::Report& r) { m_previewed = report::toText(r.run()); };
        services.openWorkingDirectory = [this](const QString& workDir) { m_opened = workDir; };
        // This must come after the window exists, since the services are wired into that window.
        wireTakeoverCommand(*m_window, *m_ctx, services);
    }
    void TearDown() override
    {
        // Modal waits still pending are cancelled first, so none fires on a window being
        // destroyed. The window is reset before the fixture, because the window was built from
        // *m_ctx.
        cancelModalWaits();
        m_window.reset();
        FundFixture::TearDown();
    }
    // Runs the command; the window, when it comes, gets the two folders and "Przenieś".
    bool runWith(const QString& paradox, const QString& target)
    {
        bool shown = false;
        whenModalOf<TFPrzeniesienieDanych>([&](TFPrzeniesienieDanych* w) {
            shown = true;
            // The window must fit the smallest screen, and a picture of it is kept as a record.
            EXPECT_EQ(misfitsOnSmallestScreen(*w), QStringList{});
            keepPicture(*w, "TFPrzeniesienieDanych");
            w->EditParadox->setText(paradox);
            w->EditNowy->setText(target);
            w->BtnPrzenies->click();
            // After a refusal the window may stay open, so it is closed here to let runCommand
            // return.
            if (w->isVisible())
                w->BtnZamknij->click();
        });
        m_window->runCommand(Command::PrzeniesienieDanych);
        return shown;
    }

    QTemporaryDir m_place;
    std::unique_ptr<TFGlowny> m_window;
    QString m_openedFolder, m_previewed, m_opened;
};

TEST_F(TakeoverWindow, TakesOverShowsTheReportAndOffersTheNewWorkingDirectory)
{
    const QString target = m_place.filePath("KZP");
    m_dialogs.answer(Dialogs::Ok);  // the outcome
    m_dialogs.answer(Dialogs::Yes); // open the new working directory
    ASSERT_TRUE(runWith("/stare/dane", target));
    EXPECT_EQ(m_openedFolder, "/stare/dane");
    // The fund folder's database file is on disk, so the takeover really ran into the target.
    EXPECT_TRUE(QFileInfo(QDir(target).filePath("Kas3/dane.sqlite")).isFile());
    EXPECT_TRUE(m_previewed.contains("Raport przeniesienia danych"));
    EXPECT_TRUE(m_previewed.contains("zgodne"));
    EXPECT_EQ(m_opened, target);
    EXPECT_EQ(m_dialogs.pendingAnswers(), 0);
    ASSERT_GE(m_dialogs.shown().size(), 2) << m_dialogs.texts().join("\n").toStdString();
    // The outcome message comes before the question about opening the directory, matching the
    // order of the queued answers.
    EXPECT_TRUE(m_dialogs.shown()[0].text.startsWith("Dane przeniesiono do nowego katalogu roboczego"));
    EXPECT_TRUE(m_dialogs.shown()[1].text.startsWith("Otworzyć nowy katalog roboczy"));
}

TEST_F(TakeoverWindow, IsRefusedToAUserWhoIsNotAnAdministrator)
{
    // Without the administrator right, the command stops before the window: one message, and the
    // source is never opened.
    m_session.currentUser.rights[RightAdministrator] = false;
    EXPECT_FALSE(runWith("/stare/dane", m_place.filePath("KZP")));
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Nie masz uprawnień administratora !!!"});
    EXPECT_TRUE(m_openedFolder.isEmpty());
}

TEST_F(TakeoverWindow, RefusesAnExistingFolderAndMakesNothing)
{
    const QString target = m_place.filePath("KZP");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(runWith("/stare/dane", target));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_dialogs.shown()[0].text.contains("już istnieje"));
    // The existing folder is reported as an error and left empty. Neither the report preview nor
    // the directory opening is reached.
    EXPECT_EQ(m_dialogs.shown()[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_TRUE(m_previewed.isEmpty());
    EXPECT_TRUE(m_opened.isEmpty());
}

} // namespace

} // namespace kzp::test
