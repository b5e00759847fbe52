/*
 * Builds the transfers window and connects it to the payout logic. The period's date edits and the
 * "with sent" box feed reload, which fills the PayoutModel from PayoutList. Each change of ticks
 * raises tickedChanged, which rewrites the summary line and enables or disables the write button.
 * writeFile hands the ticked payouts to TransferWriting, keeps the file id it returns and reads
 * the list again. The two statement buttons build a report from TransferStatementData and pass it
 * to the preview hook, which the owner assigns; the constructor assigns only chooseFile.
 */
#include "transfers/TFPrzelewy.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/Report.h"
#include "transfers/PayoutModel.h"
#include "transfers/logic/PayoutList.h"
#include "transfers/logic/TransferJournal.h"
#include "transfers/logic/TransferRecovery.h"
#include "transfers/logic/TransferStatement.h"
#include "transfers/logic/TransferWriting.h"
#include "widgets/CommandBoundary.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kzp {

namespace {

// Every date field of the window uses this yyyy-MM-dd display, the same form the payout titles
// use, and opens a calendar on demand.
QDateEdit* dateEdit(const QDate& date, QWidget* parent)
{
    auto* edit = new QDateEdit(date, parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QString money(double amount)
{
    // Gives Polish grouping and a decimal comma with exactly two decimals; for example 1234.5
    // shows as "1 234,50 zł", where the gap is the locale's group separator.
    return QLocale(QLocale::Polish, QLocale::Poland).toString(amount, 'f', 2) + QStringLiteral(" zł");
}

} // namespace

TFPrzelewy::TFPrzelewy(RuleContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFPrzelewy"));
    const QString fundName = ctx.dm.TKasy.field("NazwaKasy").asString().trimmed();
    setWindowTitle(QStringLiteral("Przelewy - ") + fundName);
    // The default opens a real save dialog. Because chooseFile is a public hook, an owner can
    // replace it so that the path is chosen without a dialog.
    chooseFile = [](QWidget* owner, const QString& start) {
        return QFileDialog::getSaveFileName(owner, QStringLiteral("Plik przelewów dla banku"), start,
                                            QStringLiteral("Przelewy Elixir-O (*.pli *.txt);;Wszystkie pliki (*)"));
    };

    const QDate processing = ctx.session.processingDate.toDate();
    // The period defaults to the calendar month of the processing date: the 17th of a 30-day month
    // gives the 1st to the 30th, because the end is the start plus one month less one day. Without
    // a valid processing date the start is today, so the period becomes a month from today less
    // one day rather than a calendar month.
    const QDate monthStart = processing.isValid() ? QDate(processing.year(), processing.month(), 1) : QDate::currentDate();
    m_from = dateEdit(monthStart, this);
    m_from->setObjectName(QStringLiteral("EditOd"));
    m_to = dateEdit(monthStart.addMonths(1).addDays(-1), this);
    m_to->setObjectName(QStringLiteral("EditDo"));
    m_withSent = new QCheckBox(QStringLiteral("Pokaż także wysłane"), this);
    m_withSent->setObjectName(QStringLiteral("CBWyslane"));
    auto* reread = new QPushButton(QStringLiteral("Odśwież"), this);
    reread->setObjectName(QStringLiteral("BBOdswiez"));
    reread->setAutoDefault(false);

    m_model = new PayoutModel(this);
    // The model calls this hook when a row that was already sent is ticked. The question itself
    // comes from TransferWriting and is shown through the context's dialogs.
    m_model->confirmResend = [this](const Payout& p) { return TransferWriting::confirmResend(m_ctx.dialogs, p); };
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("GridPrzelewy"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row height follows the font, at its height plus 6 pixels, so rows stay compact with word
    // wrap off.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(false);
    QHeaderView* header = m_table->horizontalHeader();
    // Columns as wide as the texts they show; the notes take the rest.
    const auto width = [this](const QString& sample) { return m_table->fontMetrics().horizontalAdvance(sample) + 14; };
    // Only the checkbox column has a fixed width, 28 pixels. The samples below are widest-case
    // texts measured in the table's font.
    header->resizeSection(PayoutModel::Tick, 28);
    header->resizeSection(PayoutModel::Date, width(QStringLiteral("0000-00-00")));
    header->resizeSection(PayoutModel::Member, width(QStringLiteral("Lewandowska Małgorzata")));
    header->resizeSection(PayoutModel::Account, width(QStringLiteral("00 0000 0000 0000 0000 0000 0000")));
    header->resizeSection(PayoutModel::Amount, width(QStringLiteral("000 000,00")));
    header->resizeSection(PayoutModel::Title, width(QStringLiteral("Pożyczka nr 00000 z dnia 0000-00-00")));
    // Note is the last column before ColumnCount, so it is the column that stretches.
    header->setStretchLastSection(true);

    auto* all = new QPushButton(QStringLiteral("Zaznacz wszystkie"), this);
    all->setObjectName(QStringLiteral("BBZaznacz"));
    all->setAutoDefault(false);
    auto* none = new QPushButton(QStringLiteral("Odznacz"), this);
    none->setObjectName(QStringLiteral("BBOdznacz"));
    none->setAutoDefault(false);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LabelZaznaczono"));

    // The execution date defaults to the session's start date, or to today when that date is
    // invalid.
    m_execution = dateEdit(ctx.session.startDate.toDate().isValid() ? ctx.session.startDate.toDate() : QDate::currentDate(),
                           this);
    m_execution->setObjectName(QStringLiteral("EditDataWykonania"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("EditPlik"));
    // The default name is built once, from the month of the period's end, in the session's working
    // folder; a period ending in March gives przelewy-<year>-03.pli. Changing the dates later does
    // not rename it.
    m_file->setText(QDir::toNativeSeparators(QDir(ctx.session.workDir).filePath(
        QStringLiteral("przelewy-%1.pli").arg(m_to->date().toString(QStringLiteral("yyyy-MM"))))));
    auto* pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("BBPlik"));
    pick->setText(QStringLiteral("..."));
    m_csv = new QCheckBox(QStringLiteral("Także plik CSV (obok, z rozszerzeniem .csv)"), this);
    m_csv->setObjectName(QStringLiteral("CBCsv"));

    m_write = new QPushButton(QStringLiteral("Zapisz plik przelewów"), this);
    m_write->setObjectName(QStringLiteral("BBZapisz"));
    // Only the write button is the default; every other button has autoDefault off, so pressing
    // Enter in a field writes the file instead of pressing whichever button had focus last.
    m_write->setDefault(true);
    auto* statementFile = new QPushButton(QStringLiteral("Zestawienie pliku"), this);
    statementFile->setObjectName(QStringLiteral("BBZestawieniePliku"));
    statementFile->setToolTip(QStringLiteral("Zestawienie przelewów ostatnio zapisanego pliku"));
    statementFile->setAutoDefault(false);
    auto* statementPeriod = new QPushButton(QStringLiteral("Zestawienie okresu"), this);
    statementPeriod->setObjectName(QStringLiteral("BBZestawienieOkresu"));
    statementPeriod->setToolTip(QStringLiteral("Zestawienie przelewów wysłanych w wybranym okresie"));
    statementPeriod->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("BBZamknij"));
    close->setAutoDefault(false);

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Wypłaty od:"), this));
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral("do:"), this));
    period->addWidget(m_to);
    period->addSpacing(12);
    period->addWidget(m_withSent);
    period->addWidget(reread);
    period->addStretch();

    auto* ticking = new QHBoxLayout;
    ticking->addWidget(all);
    ticking->addWidget(none);
    ticking->addSpacing(12);
    ticking->addWidget(m_summary, 1);

    auto* bank = new QGroupBox(QStringLiteral("Plik dla banku (Elixir-O)"), this);
    auto* b = new QGridLayout(bank);
    b->addWidget(new QLabel(QStringLiteral("Data wykonania:"), bank), 0, 0);
    b->addWidget(m_execution, 0, 1);
    b->addWidget(m_csv, 0, 2, 1, 2);
    b->addWidget(new QLabel(QStringLiteral("Plik:"), bank), 1, 0);
    b->addWidget(m_file, 1, 1, 1, 2);
    b->addWidget(pick, 1, 3);
    b->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_write);
    buttons->addStretch();
    buttons->addWidget(statementFile);
    buttons->addWidget(statementPeriod);
    buttons->addSpacing(12);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(m_table, 1);
    layout->addLayout(ticking);
    layout->addWidget(bank);
    layout->addLayout(buttons);
    resize(980, 620);

    QWidget* order[] = {m_from, m_to, m_withSent, reread, m_table, all, none, m_execution, m_csv, m_file, pick,
                        m_write, statementFile, statementPeriod, close};
    // The loop starts at 1 so that each call links a widget to the one before it, which gives the
    // focus chain in the array's order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_model, &PayoutModel::tickedChanged, this, [this] { showSummary(); });
    // Reloading, writing and both previews run through widgets::runCommand with the context's
    // dialogs. The tick buttons and the file picker call the model and the field directly.
    connect(reread, &QPushButton::clicked, this, [this] { widgets::runCommand(m_ctx.dialogs, [this] { reload(); }); });
    // Toggling the box reloads at once. Changing the dates does not; the list follows new dates
    // only after Odśwież.
    connect(m_withSent, &QCheckBox::toggled, this, [this] { widgets::runCommand(m_ctx.dialogs, [this] { reload(); }); });
    connect(all, &QPushButton::clicked, this, [this] { m_model->tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { m_model->tickAll(false); });
    connect(pick, &QToolButton::clicked, this, [this] {
        // The picker starts from the typed text. An empty answer means it was cancelled, so the
        // field keeps what it had.
        const QString chosen = chooseFile(this, m_file->text());
        if (!chosen.isEmpty())
            m_file->setText(QDir::toNativeSeparators(chosen));
    });
    connect(m_write, &QPushButton::clicked, this, [this] { widgets::runCommand(m_ctx.dialogs, [this] { writeFile(); }); });
    connect(statementFile, &QPushButton::clicked, this,
            [this] { widgets::runCommand(m_ctx.dialogs, [this] { previewFile(); }); });
    connect(statementPeriod, &QPushButton::clicked, this,
            [this] { widgets::runCommand(m_ctx.dialogs, [this] { previewPeriod(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // A writing interrupted before is settled first, so the list tells what was really sent.
    TransferRecovery(m_ctx).run();
    reload();
    m_table->setFocus();
}

TFPrzelewy::~TFPrzelewy() = default;

QString TFPrzelewy::folder() const
{
    // Every table of the fund is qualified with this folder, which is taken from the members
    // table.
    return m_ctx.dm.TCzlonkowie.table().folder;
}

void TFPrzelewy::reload()
{
    // Replaces the model's rows with the payouts of the current period; the box decides whether
    // payouts already sent are included.
    m_model->setPayouts(
        PayoutList(m_ctx.dm.database(), folder()).between(m_from->date(), m_to->date(), m_withSent->isChecked()));
}

void TFPrzelewy::showSummary()
{
    const QList<Payout> ticked = m_model->ticked();
    int withoutAccount = 0;
    // Rows without an account are counted over the whole list, ticked or not. For example, 2 of 10
    // ticked for 1500 with 3 rows lacking an account reads "Zaznaczono: 2 z 10, na kwotę 1 500,00
    // zł   (bez numeru rachunku: 3)".
    for (const Payout& p : m_model->payouts())
        if (!p.hasAccount())
            ++withoutAccount;
    QString text = QStringLiteral("Zaznaczono: %1 z %2, na kwotę %3")
                       .arg(ticked.size())
                       .arg(m_model->payouts().size())
                       .arg(money(m_model->tickedTotal()));
    if (withoutAccount > 0)
        text += QStringLiteral("   (bez numeru rachunku: %1)").arg(withoutAccount);
    m_summary->setText(text);
    // Writing is possible only with at least one tick.
    m_write->setEnabled(!ticked.isEmpty());
}

void TFPrzelewy::writeFile()
{
    const QList<Payout> ticked = m_model->ticked();
    TransferWriting::Request request;
    // The typed path is trimmed and turned back to '/' separators before any file test.
    request.file = QDir::fromNativeSeparators(m_file->text().trimmed());
    if (m_csv->isChecked() && !request.file.isEmpty()) {
        const QFileInfo info(request.file);
        // The CSV name keeps everything before the last dot: x.v2.pli gives x.v2.csv in the same
        // absolute folder. No CSV is requested when the path is empty.
        request.csvFile = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".csv");
    }
    request.executionDate = m_execution->date();
    // Ticked payouts that were already sent go into separate id lists for loans and refunds,
    // because the two kinds take their ids from different tables.
    for (const Payout& p : ticked)
        if (p.wasSent())
            (p.kind == Payout::Kind::Loan ? request.resendLoans : request.resendRefunds) << p.id;
    // When the file exists, the question defaults to No; declining returns before anything is
    // written.
    if (QFileInfo::exists(request.file)
        && !m_ctx.dialogs.askYesNo(QStringLiteral("Plik %1 już istnieje.\nCzy zastąpić go nowym plikiem przelewów ?")
                                       .arg(QDir::toNativeSeparators(request.file)),
                                   TransferWriting::Caption, Dialogs::No))
        return;
    const TransferWriting::Result result = TransferWriting(m_ctx).write(ticked, request);
    // A failed or refused write changes nothing here, and m_lastFile keeps its earlier id.
    if (!result.written)
        return;
    // This id is what "Zestawienie pliku" shows later; it stays 0 until this window writes a file.
    m_lastFile = result.fileId;
    // Reading the list again makes the sent state just recorded show in the table.
    reload();
    m_ctx.dialogs.information(QStringLiteral("Zapisano plik przelewów:\n%1\n\nPrzelewów: %2, na kwotę %3.")
                                  .arg(QDir::toNativeSeparators(request.file))
                                  .arg(result.count)
                                  .arg(money(result.total)),
                              TransferWriting::Caption);
}

void TFPrzelewy::previewFile()
{
    qint64 id = m_lastFile;
    // A value of 0 means this window has written nothing yet, so the statement falls back to the
    // first record that TransferJournal::finished returns.
    if (id == 0) {
        const QList<TransferFileRecord> files = TransferJournal(m_ctx.dm.database(), folder()).finished();
        if (files.isEmpty()) {
            m_ctx.dialogs.error(QStringLiteral("Nie zapisano jeszcze żadnego pliku przelewów !!!"),
                                QStringLiteral("Kontrola generowania wydruku."));
            return;
        }
        id = files.first().id;
    }
    // The data is held in a shared pointer to const, which is the form makeTransferStatement
    // takes.
    auto data = std::make_shared<const TransferStatementData>(
        TransferStatementData::ofFile(m_ctx.dm.database(), folder(), id));
    const auto statement = makeTransferStatement(m_ctx.dm, m_ctx.session, data);
    // Without a preview hook the statement is built and then dropped.
    if (preview)
        preview(*statement);
}

void TFPrzelewy::previewPeriod()
{
    // The period statement uses the same from and to dates as the list.
    auto data = std::make_shared<const TransferStatementData>(
        TransferStatementData::ofPeriod(m_ctx.dm.database(), folder(), m_from->date(), m_to->date()));
    // Unlike the file statement, an empty period ends with an error and no report.
    if (data->lines.isEmpty()) {
        m_ctx.dialogs.error(QStringLiteral("Brak danych !!!"), QStringLiteral("Kontrola generowania wydruku."));
        return;
    }
    const auto statement = makeTransferStatement(m_ctx.dm, m_ctx.session, data);
    if (preview)
        preview(*statement);
}

} // namespace kzp
