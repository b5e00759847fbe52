#pragma once

#include "report/Report.h"

#include <QList>

#include <memory>

namespace kzp {

// The lines a member statement prints, worked out when the report starts and then walked by its
// detail band. With "Sumarycznie" the walk is empty: the totals still print in the summary.
template <class Line>
struct StatementLines {
    QList<Line> lines;
    qsizetype current = -1;
    bool byName = true;

    const Line& line() const { return lines[current]; }

    static void attach(report::Report& report, const std::shared_ptr<StatementLines>& self)
    {
        report.setSource(std::make_shared<report::CallbackSource>(
            [self] { return self->byName && ++self->current < self->lines.size(); },
            [self] { self->current = -1; }, [self] { return self->byName ? int(self->lines.size()) : 0; }));
    }
};

} // namespace kzp
