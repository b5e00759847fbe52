/*
 * Returns the picture folder named by KZP_SCREENSHOT_DIR, creating it if missing and throwing when
 * the variable is empty or unset.
 */
#include "PictureFolder.h"

#include <QDir>
#include <stdexcept>

namespace kzp::test {

QString pictureFolder()
{
    const QString folder = qEnvironmentVariable("KZP_SCREENSHOT_DIR");
    if (folder.isEmpty())
        throw std::runtime_error("KZP_SCREENSHOT_DIR is not set: run scripts/pictures <folder>");
    QDir().mkpath(folder);
    return folder;
}

} // namespace kzp::test
