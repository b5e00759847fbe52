/*
 * Prints a page set on a QPrinter. It forces full-page A4 in the set's orientation and names an
 * unnamed document after the title. It then paints every page, shifted back by the printer's
 * physical offset.
 */
#include "report/PagePrinting.h"

#include "report/PagePainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace report {

bool printPageSet(const PageSet& pages, QPrinter& printer)
{
    // An empty set returns false before any printer setting is changed.
    if (pages.isEmpty())
        return false;
    printer.setFullPage(true);
    printer.setPageOrientation(pages.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (printer.docName().isEmpty())
        printer.setDocName(pages.title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // For example, 600 dpi gives about 23.62 device pixels per millimetre.
    const double pxPerMm = printer.resolution() / 25.4;
    // The printer may count pages from a physical origin shifted from the paper's corner.
    const QPointF origin = -printer.pageLayout().fullRectPixels(printer.resolution()).topLeft();
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        // Save and restore keep each page's shift from adding to the one before.
        painter.save();
        painter.translate(origin);
        paintPage(painter, pages.pages[i], pxPerMm);
        painter.restore();
    }
    return painter.end();
}

} // namespace report
