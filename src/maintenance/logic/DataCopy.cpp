/*
 * Builds the backup settings. The archive folder comes from the first row of the parameters table,
 * resolved against the working directory, and the copy parameters leave it out so that backups do
 * not nest.
 */
#include "maintenance/logic/DataCopy.h"

#include "common/InstanceLock.h"
#include "data/TDM.h"

#include <QDir>
#include <QFileInfo>

namespace kzp {

QString DataCopy::archiveFolder(TDM& dm, const QString& workDir)
{
    store::Cursor& parametry = dm.TParametry;
    if (!parametry.isOpen())
        parametry.open();
    parametry.first();
    // No parameters row and a blank KatalogArchiwum both give an empty result.
    const QString archive = parametry.isEmpty() ? QString() : parametry.field("KatalogArchiwum").asString().trimmed();
    if (archive.isEmpty())
        return QString();
    // A relative name is taken from the working directory, so C:/kzp with arch gives C:/kzp/arch;
    // an absolute name stays as it is.
    return QDir::cleanPath(QDir(workDir).absoluteFilePath(archive));
}

QString DataCopy::folderName(const QDate& day)
{
    return Prefix + day.toString(QStringLiteral("yyyy-MM-dd"));
}

CopyParameters DataCopy::parameters(const QString& workDir, const QString& backupFolder, const QString& archiveFolder)
{
    CopyParameters p;
    p.source = workDir;
    p.mask = QStringLiteral("*.*");
    p.question = Question;
    p.ask = true;
    p.subfolders = true;
    p.overwrite = true;
    p.destination = backupFolder;
    p.skippedFiles << QString::fromLatin1(InstanceLock::FileName);
    if (!archiveFolder.isEmpty()) {
        // canonicalFilePath is empty for a folder that does not exist, so such a folder goes to
        // the else branch and is excluded as given.
        const QString archive = QFileInfo(archiveFolder).canonicalFilePath();
        if (!archive.isEmpty() && archive == QFileInfo(workDir).canonicalFilePath()) {
            // Backups kept in the working directory itself: each of them stays out.
            for (const QFileInfo& entry : QDir(archive).entryInfoList({Prefix + QLatin1Char('*')},
                                                                      QDir::Dirs | QDir::NoDotAndDotDot))
                p.excludedFolders << entry.absoluteFilePath();
        } else {
            p.excludedFolders << archiveFolder;
        }
    }
    return p;
}

} // namespace kzp
