// The child process of the takeover's fault tests: takes the small Paradox working directory of
// the tests (held in memory) over into the folder named, with the fault shim preloaded.
//   kzp_takeover_fault_child <new working directory>
// Exit codes: 0 taken over; 10 refused or failed (the reason on standard error); 2 wrong arguments.
#include "LegacyBooks.h"

#include "common/Dialogs.h"
#include "maintenance/logic/Takeover.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

class Quiet : public kzp::Dialogs {
public:
    Button show(const Message&) override { return No; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    Quiet dialogs;
    const kzp::TakeoverResult r = kzp::Takeover(dialogs).run(kzp::test::legacyBooks(), app.arguments()[1],
                                                             kzp::Takeover::WithoutRefused::No);
    if (!r.succeeded)
        std::fprintf(stderr, "%s\n", r.message.toUtf8().constData());
    return r.succeeded ? 0 : 10;
}
