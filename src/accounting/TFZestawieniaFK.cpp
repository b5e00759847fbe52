/*
 * Lets the user choose and start one of three account statements. Combo index 0 is F1, turnover
 * and balances at month end; 1 is F2, documents; 2 is F3, turnover from the start of the year. The
 * choices persist in a StatementChoices the caller owns: the constructor restores them, clamped to
 * the valid button ids, and storeChoices writes them back on every start and in done. prepare
 * validates the statement through AccountingStatements, fills the caption, year and month, and
 * binds the documents grid to TDokumenty when that cursor is open. Radio clicks and combo changes
 * call updatePanels, which shows the groups the current statement uses. Preview and print build an
 * AccountStatementSelection and pass it to AccountingStatements::start inside runCommand.
 */
#include "accounting/TFZestawieniaFK.h"

#include "common/MonthNames.h"
#include "data/FundRegisterRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

namespace {

// Each radio's id equals its index in entries, and the first radio starts checked, so entries must
// not be empty. The button group is returned through the group reference, and its parent is the
// box.
QGroupBox* radioGroup(const QString& title, const QStringList& entries, QButtonGroup*& group, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < entries.size(); ++i) {
        auto* radio = new QRadioButton(entries[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

TFZestawieniaFK::TFZestawieniaFK(RuleContext& ctx, StatementChoices& choices, AccountingStatements::PrintFunction print,
                                 QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_choices(choices), m_statements(ctx, std::move(print)),
      m_statementCombo(new QComboBox(this)), m_year(new QLineEdit(this)), m_month(new QComboBox(this)),
      m_monthlyPanel(new QWidget(this)), m_monthlyOnly(new QCheckBox(QStringLiteral("tylko podsumowanie miesięczne"), m_monthlyPanel)),
      m_accountPanel(new QWidget(this)), m_account(new QLineEdit(m_accountPanel)), m_documentPanel(new QWidget(this)),
      m_documents(new widgets::CursorGrid(ctx.dialogs, m_documentPanel)),
      m_preview(new QPushButton(QStringLiteral("Podgląd"), this)), m_printer(new QPushButton(QStringLiteral("Drukuj"), this)),
      m_close(new QPushButton(QStringLiteral("Zamknij"), this))
{
    setObjectName(QStringLiteral("FZestawieniaFK"));
    m_statementCombo->setObjectName(QStringLiteral("ComboBox1"));
    // There are five entries, and the last two are empty. setUpFor ignores indexes 3 and 4, so
    // choosing one keeps the statement chosen before.
    m_statementCombo->addItems({QStringLiteral("( F1  )  Zestawienie obrotów i sald na koniec m-ca"),
                                QStringLiteral("( F2 )  Zestawienie dokumentów F-K"),
                                QStringLiteral("( F3 ) Zestawienie obrotów  od początku roku"), QString(), QString()});
    m_year->setObjectName(QStringLiteral("edtRok"));
    m_year->setReadOnly(true);
    m_year->setMaximumWidth(60);
    m_month->setObjectName(QStringLiteral("cmbMiesiac"));
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(m == 12 ? QStringLiteral("Grudzień") : monthName(m));

    m_modeBox = radioGroup(QStringLiteral("Rodzaj wydruku"),
                           {QStringLiteral("Dokumentami /miesiącami"), QStringLiteral("Sumarycznie"),
                            QStringLiteral("Syntetycznie (3 znaki)")},
                           m_modes, this);
    m_modeBox->setObjectName(QStringLiteral("RadioGroupCzyWszyscy"));
    m_monthlyPanel->setObjectName(QStringLiteral("pnlTylkoMiesieczne"));
    m_monthlyOnly->setObjectName(QStringLiteral("cbTylkoMiesieczne"));
    (new QHBoxLayout(m_monthlyPanel))->addWidget(m_monthlyOnly);

    m_accountsBox = radioGroup(QStringLiteral("Zakres kont"), {QStringLiteral("Wszystkie konta"), QStringLiteral("Wybrane konto")},
                               m_accountRange, this);
    m_accountsBox->setObjectName(QStringLiteral("RadioGroupKonta"));
    m_accountPanel->setObjectName(QStringLiteral("pnlKonto"));
    m_account->setObjectName(QStringLiteral("edtKonto"));
    m_account->setMaxLength(24);
    auto* accountRow = new QHBoxLayout(m_accountPanel);
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->addWidget(new QLabel(QStringLiteral("Konto:"), m_accountPanel));
    accountRow->addWidget(m_account);
    // The account field sits inside the accounts group box, so it disappears with that box when F2
    // is chosen.
    m_accountsBox->layout()->addWidget(m_accountPanel);

    m_documentsBox = radioGroup(QStringLiteral("Zakres dokumentów"),
                                {QStringLiteral("Wszystkie dokumenty "), QStringLiteral("Wybrany dokument")},
                                m_documentRange, this);
    m_documentsBox->setObjectName(QStringLiteral("RadioGroupDokumenty"));
    m_documentPanel->setObjectName(QStringLiteral("pnlDok"));
    auto* docLayout = new QVBoxLayout(m_documentPanel);
    docLayout->setContentsMargins(0, 0, 0, 0);
    docLayout->addWidget(new QLabel(QStringLiteral("Wybierz:"), m_documentPanel));
    docLayout->addWidget(m_documents);
    m_documents->setMinimumHeight(160);
    m_documentsBox->layout()->addWidget(m_documentPanel);

    m_preview->setObjectName(QStringLiteral("BBMonitor"));
    m_printer->setObjectName(QStringLiteral("BBDrukarka"));
    m_close->setObjectName(QStringLiteral("BitBtn4"));
    m_preview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_printer->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_preview->setDefault(true);
    m_printer->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_preview, &QPushButton::clicked, this, [this] { start(true); });
    connect(m_printer, &QPushButton::clicked, this, [this] { start(false); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // A user's choice in the combo and a programmatic one from prepare both go through setUpFor.
    connect(m_statementCombo, &QComboBox::currentIndexChanged, this, [this](int index) { setUpFor(index); });
    connect(m_modes, &QButtonGroup::idClicked, this, [this] { updatePanels(); });
    connect(m_accountRange, &QButtonGroup::idClicked, this, [this] { updatePanels(); });
    connect(m_documentRange, &QButtonGroup::idClicked, this, [this] { updatePanels(); });

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Rok:"), this));
    period->addWidget(m_year);
    period->addSpacing(16);
    period->addWidget(new QLabel(QStringLiteral("Miesiąc:"), this));
    period->addWidget(m_month);
    period->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_preview);
    buttons->addWidget(m_printer);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_statementCombo);
    layout->addLayout(period);
    layout->addWidget(m_modeBox);
    layout->addWidget(m_monthlyPanel);
    layout->addWidget(m_accountsBox);
    layout->addWidget(m_documentsBox);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(480);
    resize(520, 420);

    // Clamping keeps a stored id usable. For example, -1, which checkedId returns when no radio is
    // checked, becomes button 0, and 5 becomes the last button.
    m_modes->button(std::clamp(choices.printMode, 0, 2))->setChecked(true);
    m_monthlyOnly->setChecked(choices.monthlyOnly);
    m_accountRange->button(std::clamp(choices.accountRange, 0, 1))->setChecked(true);
    m_account->setText(choices.account);
    m_documentRange->button(std::clamp(choices.documentRange, 0, 1))->setChecked(true);
}

TFZestawieniaFK::~TFZestawieniaFK()
{
    m_documents->unbind();
}

// A statement that checkStatement rejects leaves the dialog unchanged and returns false.
// showWindow then returns Rejected without calling exec.
bool TFZestawieniaFK::prepare(int statement, int month)
{
    if (!m_statements.checkStatement(statement))
        return false;
    setWindowTitle(fundTypeText(m_ctx.dm.TKasy.field("RodzajKasy").asString()) + QStringLiteral("    ")
                   + m_ctx.dm.TKasy.field("NazwaKasy").asString());
    m_year->setText(QString::number(m_ctx.session.processingDate.year));
    // The month is clamped into 1 to 12 before becoming a row, so 0 selects January and 13 selects
    // December.
    m_month->setCurrentIndex(std::clamp(month, 1, 12) - 1);
    // The grid is bound once and only when TDokumenty is open. Otherwise it stays empty, and
    // selection takes no document Id.
    if (m_ctx.dm.TDokumenty.isOpen() && !m_documents->isBound())
        m_documents->bindCursor(m_ctx.dm.TDokumenty, {widgets::gridColumn("DOKUMENT_kod", QStringLiteral("Dok."), 5),
                                                      widgets::gridColumn("NrDokumentu", QStringLiteral("Nr"), 6),
                                                      widgets::gridColumn("DataDokumentu", QStringLiteral("Data"), 10)});
    // setCurrentIndex emits a change only when the index differs. When the combo already shows
    // this statement, setUpFor is called directly, so the panels are refreshed in both cases.
    m_statement = statement;
    if (m_statementCombo->currentIndex() == statement)
        setUpFor(statement);
    else
        m_statementCombo->setCurrentIndex(statement);
    return true;
}

int TFZestawieniaFK::showWindow(int statement, int month)
{
    if (!prepare(statement, month))
        return QDialog::Rejected;
    return exec();
}

void TFZestawieniaFK::setUpFor(int comboIndex)
{
    // An empty entry keeps the statement chosen before.
    if (comboIndex >= 0 && comboIndex <= 2)
        m_statement = comboIndex;
    updatePanels();
}

// F2 (statement 1) shows only the documents group. F1 and F3 show the print-mode and accounts
// groups. The monthly-only box appears only for F3 with the first print mode. The account field
// and the document grid appear only when their group's second radio is checked.
void TFZestawieniaFK::updatePanels()
{
    const bool f2 = m_statement == 1;
    m_modeBox->setVisible(!f2);
    m_accountsBox->setVisible(!f2);
    m_documentsBox->setVisible(f2);
    m_monthlyPanel->setVisible(m_statement == 2 && m_modes->checkedId() == 0);
    m_accountPanel->setVisible(m_accountRange->checkedId() == 1);
    m_documentPanel->setVisible(m_documentRange->checkedId() == 1);
}

// The year comes from the session, not from the read-only field. A mode of -1 from an unchecked
// group becomes 0. monthlyOnly is true only for F3, even if the box was checked earlier.
// documentId is set only when a document is chosen and TDokumenty has a current record; otherwise
// it keeps the struct's default.
AccountStatementSelection TFZestawieniaFK::selection() const
{
    AccountStatementSelection sel;
    sel.year = m_ctx.session.processingDate.year;
    sel.month = m_month->currentIndex() + 1;
    sel.mode = AccountStatementSelection::PrintMode(std::max(0, m_modes->checkedId()));
    sel.monthlyOnly = m_statement == 2 && m_monthlyOnly->isChecked();
    sel.chosenAccount = m_accountRange->checkedId() == 1;
    sel.accountPrefix = m_account->text();
    sel.chosenDocument = m_documentRange->checkedId() == 1;
    store::Cursor& documents = m_ctx.dm.TDokumenty;
    if (sel.chosenDocument && documents.isOpen() && !documents.isEmpty())
        sel.documentId = documents.field("ID").asInt();
    return sel;
}

// Choices are stored before the run, so they persist even when the statement fails.
void TFZestawieniaFK::start(bool preview)
{
    storeChoices();
    const AccountStatementSelection sel = selection();
    widgets::runCommand(m_ctx.dialogs, [&] { m_statements.start(m_statement, sel, preview); });
}

// The raw checkedId values are stored, and -1 is possible. The constructor clamps them when they
// are read back.
void TFZestawieniaFK::storeChoices()
{
    m_choices.printMode = m_modes->checkedId();
    m_choices.monthlyOnly = m_monthlyOnly->isChecked();
    m_choices.accountRange = m_accountRange->checkedId();
    m_choices.account = m_account->text();
    m_choices.documentRange = m_documentRange->checkedId();
}

// Storing here keeps the user's choices after Zamknij or Escape too, not only after a statement
// has been run.
void TFZestawieniaFK::done(int result)
{
    storeChoices();
    m_documents->unbind();
    QDialog::done(result);
}

} // namespace kzp
