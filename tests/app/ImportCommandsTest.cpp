#include "MainWindowFixture.h"

#include "cycle/TFImport.h"
#include "data/LedgerRules.h"
#include "reports/ReportPrinting.h"
#include "reports/TfrmOrvikPreview.h"
#include "wiring/ImportCommands.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QPushButton>
#include <QSpinBox>

using namespace kzp;
using namespace kzp::test;

namespace {

class ImportCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_rules = installLedgerRules(*m_ctx);
        m_printing = std::make_unique<ReportPrinting>(m_dialogs, m_window.get());
        wireImportCommands(*m_window, *m_ctx, *m_printing);
        addFund(1, "KZP z płacami", true);
        addFund(2, "KZP bez płac", false);
        logInAs({"ADMIN", "Administrator", "admin", {}}, DateTriple::fromValues(2003, 5, 31));
        m_dm->TKasy.open();
        m_dm->TKasy.first();
        m_dm->TKasy.edit();
        m_dm->TKasy.setValue("SciezkaPlac", "place");
        m_dm->TKasy.setValue("RokImportu", 2003);
        m_dm->TKasy.setValue("McImportu", 3);
        m_dm->TKasy.post();
        QDir(m_dir.path()).mkpath("place");
    }
    void TearDown() override
    {
        m_printing.reset();
        m_rules.reset();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<LedgerRules> m_rules;
    std::unique_ptr<ReportPrinting> m_printing;
};

// Waits for the preview window itself: the import window stays the modal one while it works.
void whenPreview(std::function<void(TfrmOrvikPreview*)> f)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* preview = qobject_cast<TfrmOrvikPreview*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            f(preview);
        }
    });
    timer->start();
}

} // namespace

TEST_F(ImportCommandsTest, ImportFromTheMainWindowEndsInTheReconciliationPreview)
{
    QString caption;
    int startMonth = 0;
    QString previewTitle;
    whenModal([&](QWidget* w) {
        auto* window = qobject_cast<TFImport*>(w);
        ASSERT_NE(window, nullptr) << w->metaObject()->className();
        caption = window->windowTitle();
        startMonth = window->SpinEditRok()->value() * 100 + window->SpinEditMc()->value();
        whenPreview([&](TfrmOrvikPreview* preview) {
            previewTitle = preview->windowTitle();
            preview->close();
        });
        window->lisButton()->click();
    });
    m_dialogs.answer(Dialogs::Yes); // make the year's accounting tables
    m_window->runCommand(Command::PotraceniaZPlac);

    EXPECT_EQ(caption, QStringLiteral("I M P O R T   wpłat   z systemu   płacowego"));
    EXPECT_EQ(startMonth, 200304);
    EXPECT_TRUE(previewTitle.contains(QStringLiteral("Uzgodnienie potrąceń z płacami"))) << previewTitle.toStdString();
    EXPECT_EQ(m_dm->TKasy.field("McImportu").asInt(), 4) << m_dialogs.texts().join(" | ").toStdString();
}

TEST_F(ImportCommandsTest, FundWithoutPayrollIsRefusedBeforeAnyWindow)
{
    m_dm->TKasy.last();
    bool opened = false;
    whenModal([&](QWidget* w) {
        opened = true;
        w->close();
    });
    m_window->runCommand(Command::PotraceniaZPlac);
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Ta KASA  nie współpracuje z systemem PŁACOWYM ")});
}
