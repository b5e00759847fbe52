// libFuzzer target for the payroll table reader: whatever bytes a LIS or KART file holds, opening
// and reading it ends in rows or in an xbase::Error, never in a crash, a hang or a bad access.
#include "cycle/logic/PayrollImportFiles.h"
#include "xbase/Error.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <unistd.h>

namespace {

QString scratchFile()
{
    static const QString path = [] {
        const QString dir = QDir::temp().filePath(QStringLiteral("kzp-fuzz-%1").arg(::getpid()));
        QDir().mkpath(dir);
        return QDir(dir).filePath(QStringLiteral("LIS01A.DBF"));
    }();
    return path;
}

void readEveryField(const QString& path)
{
    const xbase::Table t(path);
    for (qint64 row = 0; row < t.recordCount() && row < 300; ++row) {
        (void)t.isDeleted(row);
        for (int f = 0; f < t.fields().size(); ++f) {
            (void)t.text(row, f);
            try {
                if (t.fields().at(f).type == 'D')
                    (void)t.date(row, f);
                else
                    (void)t.numberOrBlank(row, f);
            } catch (const xbase::Error&) {
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = scratchFile();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    for (int step = 0; step < 4; ++step) {
        try {
            switch (step) {
            case 0: readEveryField(path); break;
            case 1: (void)kzp::payrollFiles::lisBelongsTo(path, 2003, 6); break;
            case 2: (void)kzp::payrollFiles::readLis(path); break;
            case 3: (void)kzp::payrollFiles::readKart(path, 6); break;
            }
        } catch (const xbase::Error&) {
        }
    }
    return 0;
}
