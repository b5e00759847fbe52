#pragma once

#include "report/PageSet.h"

class QPainter;

namespace report {

// Paints one page with its top-left corner at the painter's origin, pxPerMm device pixels to a
// millimetre. The page background is not painted.
void paintPage(QPainter& painter, const Page& page, double pxPerMm);

} // namespace report
