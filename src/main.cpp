// The program: the working directory is the folder it is started in.
#include "wiring/Commands.h"
#include "wiring/MaintenanceCommands.h"
#include "app/TFGlowny.h"
#include "cycle/logic/PayrollExportRecovery.h"
#include "data/FundOpening.h"
#include "common/InstanceLock.h"
#include "data/AccountingRules.h"
#include "data/DepartmentRules.h"
#include "data/FundRegisterRules.h"
#include "data/LedgerRules.h"
#include "data/RuleContext.h"
#include "data/UserRules.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/WorkingDirectory.h"
#include "maintenance/logic/RestoreSwitch.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "reports/ReportPrinting.h"
#include "transfers/logic/TransferRecovery.h"
#include "widgets/MessageBoxDialogs.h"
#include "widgets/QtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

void fatal(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("KASA ZAPOMOGOWO POŻYCZKOWA"), text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kzp"));
    QApplication::setApplicationVersion(QStringLiteral(KZP_VERSION));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    widgets::installQtTranslations(app);

    const QString workDir = QDir::currentPath();
    kzp::InstanceLock lock;
    if (!lock.acquire(workDir)) {
        fatal(lock.errorText());
        return 1;
    }

    bool restart = false;
    try {
        kzp::MessageBoxDialogs dialogs;
        // A restore of a backup killed half-way is finished (or undone) before anything is read.
        if (!kzp::RestoreSwitch::finishPending(workDir, dialogs))
            return 1;
        store::Database db;
        kzp::WorkingDirectory::open(db, workDir);

        kzp::TDM dm(db);
        kzp::Session session;
        dm.userFullName = [&session](int id) { return session.userFullName(id); };
        kzp::RuleContext ctx{dm, session, dialogs, {}};
        kzp::FundOpening::installHrRegisterRule(ctx);
        kzp::installFundRegisterRules(ctx);
        kzp::installUserRules(ctx);
        kzp::installDepartmentRules(ctx);
        kzp::PayrollExportRecovery::install(ctx);
        kzp::TransferRecovery::install(ctx);
        const auto ledgerRules = kzp::installLedgerRules(ctx);
        const auto accountingRules = kzp::installAccountingRules(ctx);

        kzp::TFGlowny glowny(ctx);
        kzp::ReportPrinting printing(dialogs, &glowny);
        kzp::wireCommands(glowny, ctx, *ledgerRules, printing);
        dm.TParametry.open();
        // Maximised also where no window manager does it for us.
        if (const QScreen* screen = QApplication::primaryScreen())
            glowny.setGeometry(screen->availableGeometry());
        glowny.showMaximized();
        const int result = app.exec();
        if (result != kzp::RestartExitCode)
            return result;
        restart = true;
    } catch (const store::StoreError& error) {
        fatal(store::describeStoreError(error));
    } catch (const std::exception& error) {
        fatal(QStringLiteral("Błąd programu: %1").arg(QString::fromLocal8Bit(error.what())));
    }
    // The data module and the windows are gone: the working directory is let go and opened again
    // by a fresh start (after a backup was restored into it).
    if (restart) {
        lock.release();
        return kzp::relaunchProgram(workDir) ? 0 : 1;
    }
    return 1;
}
