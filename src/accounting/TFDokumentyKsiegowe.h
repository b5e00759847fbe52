#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace kzp {

class DocumentsPane;
class EntriesPane;
struct RuleContext;

// The open fund's accounting journal of the processing year: documents on the left, the current
// document's entries on the right. "Ksieguj" runs the automatic monthly posting, "Numery" opens
// the number counters.
class TFDokumentyKsiegowe : public QDialog {
    Q_OBJECT
public:
    explicit TFDokumentyKsiegowe(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFDokumentyKsiegowe() override;

    DocumentsPane* documents() const { return m_documents; }
    EntriesPane* entries() const { return m_entries; }

    // What "Drukuj" does (the accounting statements); the button stays disabled without one.
    void setPrintHandler(std::function<void()> handler);

    // Binds the grids, goes to the last document and its first entry.
    void prepare();
    // Shows the window modally (prepare first); answers as exec does.
    int showForFund();

    // Closing asks about a document, then an entry, being changed or added; Esc closes too.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openPosting();
    void openNumbers();

    RuleContext& m_ctx;
    DocumentsPane* m_documents = nullptr;
    EntriesPane* m_entries = nullptr;
    QLabel* m_year = nullptr;
    std::function<void()> m_printHandler;
};

} // namespace kzp
