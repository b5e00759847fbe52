/*
 * Paints one laid-out page with a QPainter. Millimetre positions are multiplied by UnitsPerMm, and
 * the painter is scaled by pxPerMm / UnitsPerMm. Lines are drawn first, then texts, and the
 * painter's earlier state is restored at the end.
 */
#include "report/PagePainter.h"

#include "report/Fonts.h"

#include <QPainter>

namespace report {

void paintPage(QPainter& painter, const Page& page, double pxPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double scale = pxPerMm / UnitsPerMm;
    painter.scale(scale, scale);
    for (const LineItem& line : page.lines) {
        QPen pen(Qt::black);
        // The pen is never thinner than one device pixel, so hairlines stay visible at small
        // scales.
        pen.setWidthF(std::max(line.width * UnitsPerMm, 1.0 / scale));
        pen.setStyle(line.style == LineStyle::Dot ? Qt::DotLine : line.style == LineStyle::Dash ? Qt::DashLine : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(line.from * UnitsPerMm, line.to * UnitsPerMm);
    }
    painter.setPen(Qt::black);
    const Font* current = nullptr;
    for (const TextItem& item : page.texts) {
        // The font changes only when an item's font differs from the previous item's.
        if (!current || !(*current == item.font)) {
            painter.setFont(toQFont(item.font));
            current = &item.font;
        }
        const QRectF r(item.rect.topLeft() * UnitsPerMm, item.rect.size() * UnitsPerMm);
        painter.drawText(r, item.alignment | Qt::TextDontClip | Qt::TextSingleLine, item.text);
    }
    painter.restore();
}

} // namespace report
