#pragma once

#include "AppFixture.h"
#include "app/TFGlowny.h"
#include "support/ModalWindows.h"

#include <QApplication>
#include <QTimer>
#include <functional>

namespace kzp::test {

// The main window over the fixture's working directory; ending the program is only recorded.
class MainWindowFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_window = std::make_unique<TFGlowny>(*m_ctx);
        m_window->endProgram = [this] { ++m_ended; };
    }
    void TearDown() override
    {
        cancelModalWaits();
        m_window.reset();
        AppFixture::TearDown();
    }

    // Runs f on the next modal window to appear (the login window, a sub-window).
    static void whenModal(std::function<void(QWidget*)> f) { kzp::test::whenModal(std::move(f)); }

    std::unique_ptr<TFGlowny> m_window;
    int m_ended = 0;
};

} // namespace kzp::test
