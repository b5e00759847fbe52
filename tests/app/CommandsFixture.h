#pragma once

#include "MainWindowFixture.h"
#include "data/AccountingRules.h"
#include "data/LedgerRules.h"
#include "reports/ReportPrinting.h"

#include <memory>
#include <type_traits>

namespace kzp::test {

// The main window with a unit's commands wired, the record rules they need (LedgerRules or
// AccountingRules) and the print routine for their previews, the administrator logged in for the
// processing date 2003-05-31 and the first fund of the register selected.
template <class Rules>
class CommandsFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if constexpr (std::is_same_v<Rules, LedgerRules>)
            m_rules = installLedgerRules(*m_ctx);
        else
            m_rules = installAccountingRules(*m_ctx);
        m_printing = std::make_unique<ReportPrinting>(m_dialogs, m_window.get());
        wire();
        addFunds();
        logInAs({"ADMIN", "Administrator", "admin", {}}, DateTriple::fromValues(2003, 5, 31));
        m_dm->TKasy.open();
        m_dm->TKasy.first();
    }
    void TearDown() override
    {
        m_printing.reset();
        m_rules.reset();
        MainWindowFixture::TearDown();
    }

    // Connects the unit's commands to the main window.
    virtual void wire() = 0;
    // The fund register before the login.
    virtual void addFunds() { addFund(1, "KZP testowa", false); }

    std::unique_ptr<Rules> m_rules;
    std::unique_ptr<ReportPrinting> m_printing;
};

} // namespace kzp::test
