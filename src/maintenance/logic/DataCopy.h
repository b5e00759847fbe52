#pragma once

#include "maintenance/logic/FileCopier.h"

#include <QDate>
#include <QString>

namespace kzp {

class TDM;

// The data copy of the working directory: the day's backup folder "KZP__yyyy-mm-dd" below the
// company's archive folder (KatalogArchiwum), and the copier's parameters for it.
class DataCopy {
public:
    static inline const QString Question = QStringLiteral("Czy chcesz zrobić kopię ?");
    static inline const QString Prefix = QStringLiteral("KZP__");

    // The archive folder named in the company data, as an absolute path (a relative name is taken
    // from the working directory); empty when none is named.
    static QString archiveFolder(TDM& dm, const QString& workDir);
    // The name of a day's backup folder.
    static QString folderName(const QDate& day);

    // The whole working directory into the backup folder, asking first, overwriting what an earlier
    // copy of the day left there. The archive folder is never copied into the backup, wherever it
    // lies (a copy of the backups inside every backup would grow without end), nor is the lock
    // file of the running program.
    static CopyParameters parameters(const QString& workDir, const QString& backupFolder, const QString& archiveFolder);
};

} // namespace kzp
