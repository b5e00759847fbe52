#pragma once

#include <QString>

namespace kzp::test {

// The folder the picture maker writes into: KZP_SCREENSHOT_DIR, which scripts/pictures sets.
// Throws when it is not set, so a picture run never silently makes nothing.
QString pictureFolder();

} // namespace kzp::test
