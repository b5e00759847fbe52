/*
 * Shows the copier window copying a small tree while WatchedCopier checks, on every logged line,
 * that the window cannot be closed mid-copy. For that it records whether Zamknij is enabled and
 * presses Esc through reject. After the copy, the test compares the memo, the folder bar and the
 * file-count label, and then checks that Esc does close the window.
 */
#include "support/ScriptedDialogs.h"

#include "maintenance/TFKopiowaniePlikow.h"
#include "maintenance/logic/DataCopy.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {
namespace {

// The copier's window, watched while it copies: every line it logs is a moment of the copy.
class WatchedCopier : public TFKopiowaniePlikow {
public:
    using TFKopiowaniePlikow::TFKopiowaniePlikow;
    // Called for each line during the copy. The Esc attempt here checks that reject has no effect
    // while copying.
    void log(const QString& line) override
    {
        TFKopiowaniePlikow::log(line);
        closableWhileCopying = closableWhileCopying || btnZamknij->isEnabled();
        reject(); // Esc
        // Still visible after reject means the Esc was ignored.
        closedWhileCopying = closedWhileCopying || !isVisible();
    }
    bool closableWhileCopying = false;
    bool closedWhileCopying = false;
};

TEST(CopierWindow, CopiesWithZamknijWaitingForTheEndAndShowsWhatWasDone)
{
    QTemporaryDir source, archive;
    for (const char* name : {"a.txt", "Kas1/b.txt", "Kas1/c.txt"}) {
        QDir().mkpath(QFileInfo(QDir(source.path()).filePath(name)).path());
        QFile f(QDir(source.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString backup = QDir(archive.path()).filePath("KZP__2004-06-30");
    QDir().mkpath(backup);
    ScriptedDialogs dialogs;
    WatchedCopier w(dialogs);
    dialogs.answer(Dialogs::Yes);
    // prepare shows the copy question, answered Yes above, and must report success before copy is
    // called.
    ASSERT_TRUE(w.prepare(DataCopy::parameters(source.path(), backup, archive.path())));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kopiowanie do folderu: ") + backup);
    w.show();
    const FileCopier::Result result = w.copy();

    EXPECT_TRUE(result.ok());
    EXPECT_FALSE(w.closableWhileCopying);
    EXPECT_FALSE(w.closedWhileCopying);
    EXPECT_TRUE(w.btnZamknij->isEnabled());
    // Only the start and end lines appear when nothing fails.
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("Początek kopiowania.\nKoniec kopiowania"));
    // Two folders: the root and Kas1.
    EXPECT_EQ(w.GKatalogi->value(), 2);
    EXPECT_EQ(w.GKatalogi->maximum(), 2);
    EXPECT_EQ(w.LZbiory->text(), QStringLiteral("Skopiowano zbiorów: 3, błędów: 0"));
    EXPECT_TRUE(QFileInfo::exists(QDir(backup).filePath("Kas1/c.txt")));
    // Copy done, Esc closes it again.
    w.reject();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace kzp::test
