/*
 * Moves the old data into a new working directory built under a temporary name beside the target,
 * so that the target appears only when complete. run() checks the target and clears a leftover
 * building folder. It then carries the shared tables and each fund's tables through TakeoverWriter
 * while LegacyFigures gathers the old side's control figures. After that it reopens the new files,
 * recomputes the figures with ourFigures and requires every fund's figures to agree. Only then
 * does it flush the tree and rename it into place. BuildingFolder removes the unfinished tree on
 * any earlier return.
 */
#include "maintenance/logic/Takeover.h"

#include "common/Dialogs.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "maintenance/logic/FolderTree.h"
#include "maintenance/logic/OurFigures.h"
#include "maintenance/logic/TakeoverWriter.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <list>
#include <stdio.h>

namespace kzp {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Anything at the path, a dangling link included.
bool taken(const QString& path)
{
    // QFileInfo::exists follows links, so a dangling link reports false there and is caught by
    // isSymLink.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Removes the building folder on every way out but the rename.
class BuildingFolder {
public:
    explicit BuildingFolder(const QString& path) : m_path(path) {}
    ~BuildingFolder()
    {
        if (m_keep)
            return;
        QStringList left;
        FolderTree::remove(m_path, left);
    }
    void keep() { m_keep = true; }

private:
    QString m_path;
    bool m_keep = false;
};

// The control figures of both sides in the order the old rows gave them, then any only ours has.
FundControlFigures merged(int fundId, const QString& name, const FigureSet& paradox, const FigureSet& ours)
{
    FundControlFigures fund{fundId, name, {}};
    QStringList order = paradox.order;
    for (const QString& n : ours.order)
        if (!paradox.values.contains(n))
            order.append(n);
    for (const QString& n : order) {
        // A figure that one side lacks shows 0 on that side and takes its amount flag from the
        // side that has it.
        const auto p = paradox.values.value(n, {0.0, ours.values.value(n).second});
        const auto o = ours.values.value(n, {0.0, p.second});
        fund.figures.append({n, p.first, o.first, p.second});
    }
    return fund;
}

struct FundPlan {
    int id = 0;
    QString name;
    QString folder;
    QList<int> years;
    LegacyFigures figures;
};

} // namespace

QString Takeover::buildingFolder(const QString& target)
{
    return QDir::cleanPath(target) + BuildingSuffix;
}

void Takeover::report(Stage stage, const QString& text, int done, int total) const
{
    if (m_observer)
        m_observer(stage, text, done, total);
}

// An answer fixed by the caller skips the dialog. Otherwise at most ten refusals are listed, plus
// a line with the total when there are more, and the dialog defaults to No.
bool Takeover::goOnWithout(const TakeoverResult& result, WithoutRefused withoutRefused) const
{
    if (withoutRefused != WithoutRefused::Ask)
        return withoutRefused == WithoutRefused::Yes;
    QStringList shown;
    for (const TakeoverRefusal& r : result.refusals.mid(0, 10))
        shown << QStringLiteral("%1, wiersz %2: %3").arg(r.table).arg(r.row).arg(r.reason);
    if (result.refusals.size() > shown.size())
        shown << QStringLiteral("… (razem %1; wszystkie są w raporcie)").arg(result.refusals.size());
    return m_dialogs.askYesNo(QStringLiteral("Nie wszystkie wiersze można przenieść:\n\n%1\n\n"
                                             "Przenieść dane bez tych wierszy?\n"
                                             "(Nie - przeniesienie zostanie przerwane i nic nie powstanie.)")
                                  .arg(shown.join(QLatin1Char('\n'))),
                              Caption, Dialogs::No, Dialogs::Icon::Warning);
}

TakeoverResult Takeover::run(const legacy::Source& source, const QString& newWorkingDirectory,
                             WithoutRefused withoutRefused)
{
    TakeoverResult result;
    // A relative target is resolved against the current directory and cleaned, so that the
    // building folder's name is derived from one form.
    const QString target = QDir::cleanPath(QDir::current().absoluteFilePath(newWorkingDirectory));
    result.targetFolder = target;
    const auto fail = [&](const QString& message) {
        result.succeeded = false;
        result.message = message;
        return result;
    };
    // The blank test is made on the text as given, since a blank text resolves to the current
    // directory.
    if (newWorkingDirectory.trimmed().isEmpty())
        return fail(QStringLiteral("Nie wskazano folderu nowego katalogu roboczego."));
    if (taken(target))
        return fail(QStringLiteral("Folder %1 już istnieje.\nDane przenosi się tylko do nowego folderu, "
                                   "którego jeszcze nie ma: nic nie zostało zmienione.")
                        .arg(native(target)));
    const QString parent = QFileInfo(target).path();
    if (!FolderTree::isRealFolder(parent))
        return fail(QStringLiteral("Nie ma folderu %1, w którym ma powstać nowy katalog roboczy.").arg(native(parent)));

    // What a killed run left behind is not data of anybody's: it goes.
    const QString building = buildingFolder(target);
    // Only a real folder is removed; a file or link with that name stays and makes the run fail.
    if (taken(building)) {
        QStringList left;
        if (FolderTree::isRealFolder(building))
            FolderTree::remove(building, left);
        if (taken(building))
            return fail(QStringLiteral("Nie można usunąć folderu %1, który pozostał po przerwanym przeniesieniu "
                                       "danych. Usuń go i spróbuj ponownie.")
                            .arg(native(building)));
    }

    report(Stage::Reading, QStringLiteral("Odczyt tabel"));
    QList<TakeoverTable> shared;
    if (const QString missing = TakeoverTables::shared(source, shared); !missing.isEmpty())
        return fail(missing);
    // The building folder is made only after the shared tables are found and is guarded at once,
    // so every later return removes it.
    if (!QDir().mkdir(building))
        return fail(QStringLiteral("Błąd generowania katalogu: %1").arg(native(building)));
    BuildingFolder guard(building);

    // std::list keeps each FundPlan at a fixed address as more plans are added, so the pointer to
    // its figures given to startFund stays valid.
    std::list<FundPlan> funds;
    try {
        store::Database db;
        WorkingDirectory::open(db, building);
        // Nothing here counts until the whole tree is flushed and renamed: the commits need not wait
        // for the disk one by one.
        db.exec(QStringLiteral("PRAGMA main.synchronous = OFF"));
        TakeoverWriter writer(db, result);
        // total grows as each fund's tables become known, so the progress total is final only once
        // the last fund is reached.
        int done = 0, total = int(shared.size());
        for (const TakeoverTable& t : shared) {
            report(Stage::Table, t.sourcePath, done++, total);
            writer.carry(source, t);
        }
        for (const auto& [id, name] : writer.funds()) {
            const QString folder = fundFolderName(id);
            // The funds are those listed by the shared tables, and a fund whose folder is missing
            // from the source stops the whole run.
            if (!source.hasFolder(folder))
                return fail(QStringLiteral("Brak folderu %1 kasy „%2” wymienionej w kasy.db: nic nie zostało "
                                           "przeniesione.")
                                .arg(folder, name.trimmed()));
            QList<TakeoverTable> tables;
            if (const QString missing = TakeoverTables::ofFund(source, folder, tables); !missing.isEmpty())
                return fail(missing);
            FundPlan& plan = funds.emplace_back();
            plan.id = id;
            plan.name = name.trimmed();
            plan.folder = QDir(building).filePath(folder);
            total += int(tables.size());
            FundTables fundTables(db);
            fundTables.createFundTables(plan.folder);
            db.exec(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(db.schemaFor(plan.folder)));
            writer.startFund(&plan.figures);
            for (const TakeoverTable& t : tables) {
                // Journal tables need their year's tables and record the year for the turnover
                // figures later; deductions need their month's table.
                if (t.kind == TakeoverKind::Documents || t.kind == TakeoverKind::Entries) {
                    fundTables.ensureYearTables(plan.folder, t.year);
                    if (!plan.years.contains(t.year))
                        plan.years.append(t.year);
                } else if (t.kind == TakeoverKind::Deductions)
                    fundTables.ensureMonthTable(plan.folder, t.year, t.month);
                report(Stage::Table, t.sourcePath, done++, total);
                writer.carry(source, t);
            }
        }
        for (FundPlan& plan : funds)
            result.funds.append(merged(plan.id, plan.name, plan.figures.figures(writer.accountSymbols()), FigureSet{}));
    } catch (const TakeoverStop& stop) {
        return fail(stop.message());
    } catch (const store::StoreError& e) {
        return fail(QStringLiteral("Błąd zapisu nowego katalogu roboczego %1: %2").arg(native(building), e.message()));
    } catch (const std::exception& e) {
        // Out of memory (a password's hash needs its share) or the like: nothing is made.
        return fail(QStringLiteral("Błąd przeniesienia danych: %1").arg(QString::fromLocal8Bit(e.what())));
    }

    // The writer collects refusals rather than stopping, so the decision is made only after every
    // table has been read.
    if (!result.refusals.isEmpty() && !goOnWithout(result, withoutRefused))
        return fail(QStringLiteral("Przeniesienie danych przerwano: %1 wierszy nie można przenieść. Nic nie powstało.")
                        .arg(result.refusals.size()));

    // The figures read back from the new files, through a connection of their own.
    report(Stage::Verifying, QStringLiteral("Sprawdzanie liczb kontrolnych"));
    try {
        store::Database db;
        db.open(building);
        int i = 0;
        for (FundPlan& plan : funds) {
            const FigureSet ours = ourFigures(db, plan.folder, plan.years, m_dialogs);
            // result.funds was filled in the same order as funds, so the i-th entry belongs to
            // this plan. Its old figures are turned back into a FigureSet to be merged with ours.
            FundControlFigures& fund = result.funds[i++];
            FigureSet paradox;
            for (const ControlFigure& f : fund.figures)
                paradox.add(f.name, f.paradox, f.amount);
            fund = merged(plan.id, plan.name, paradox, ours);
        }
    } catch (const store::StoreError& e) {
        return fail(QStringLiteral("Błąd odczytu nowego katalogu roboczego %1: %2").arg(native(building), e.message()));
    }
    // Figures that differ in any one fund fail the whole run, and the guard then removes the
    // building folder.
    for (const FundControlFigures& fund : result.funds)
        if (!fund.equal())
            return fail(QStringLiteral("Liczby kontrolne kasy „%1” różnią się od liczb z tabel Paradox: "
                                       "przeniesienie danych przerwano, nic nie powstało.")
                            .arg(fund.fundName));

    report(Stage::Syncing, QStringLiteral("Zapis na dysk"));
    // The tree is synced before the rename, because commits made with synchronous set to OFF have
    // not waited for the disk.
    if (!FolderTree::syncTree(building))
        return fail(QStringLiteral("Błąd zapisu na dysk folderu %1.").arg(native(building)));
    report(Stage::Renaming, QStringLiteral("Nadawanie nazwy"));
    // Never over anything that appeared at the target meanwhile.
    if (::renameat2(AT_FDCWD, QFile::encodeName(building).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), RENAME_NOREPLACE) != 0)
        return fail(QStringLiteral("Nie można nadać folderowi %1 nazwy %2.").arg(native(building), native(target)));
    // The tree is kept only once the rename has succeeded, and the parent is synced so that the
    // new name itself reaches the disk.
    guard.keep();
    FolderTree::sync(parent);
    report(Stage::Done, QStringLiteral("Gotowe"));

    // The reported row count is the sum of the rows written over all carried tables.
    qint64 written = 0;
    for (const TakeoverTableCount& c : result.tables)
        written += c.written;
    result.succeeded = true;
    result.message = QStringLiteral("Dane przeniesiono do nowego katalogu roboczego %1: %2 wierszy, odrzuconych %3.")
                         .arg(native(target))
                         .arg(written)
                         .arg(result.refusals.size());
    return result;
}

} // namespace kzp
