/*
 * Builds the takeover window, which moves fund data from a folder of old Paradox tables into a new
 * working directory. Its collaborators come in TakeoverServices: openSource opens the Paradox
 * folder, preview shows a report, and openWorkingDirectory switches to the new folder; each is
 * checked before use. transfer checks both paths, opens the source, and runs Takeover with a
 * progress callback that updates the stage label and the bar. It then reports the outcome,
 * previews the report and, after success, may open the new folder. m_working disables the inputs
 * and blocks closing during the run.
 */
#include "maintenance/TFPrzeniesienieDanych.h"

#include "common/Dialogs.h"
#include "maintenance/logic/Takeover.h"
#include "report/Report.h"
#include "reports/logic/TakeoverReport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kzp {

namespace {

// Puts an edit and its browse button on one row with no margins, so the row lines up with the
// other rows of the form.
QWidget* withButton(QLineEdit* edit, QPushButton* button, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
}

} // namespace

TFPrzeniesienieDanych::TFPrzeniesienieDanych(Dialogs& dialogs, TakeoverServices services, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_services(std::move(services))
{
    setObjectName(QStringLiteral("TFPrzeniesienieDanych"));
    setWindowTitle(Takeover::Caption);

    auto* intro = new QLabel(QStringLiteral("Dane kas z katalogu roboczego poprzedniego programu (tabele Paradox) "
                                            "zostaną przeniesione do nowego katalogu roboczego. Katalog Paradox "
                                            "jest tylko czytany; nowy folder nie może jeszcze istnieć."),
                             this);
    intro->setWordWrap(true);

    EditParadox = new QLineEdit(this);
    EditParadox->setObjectName(QStringLiteral("EditParadox"));
    BtnParadox = new QPushButton(QStringLiteral("…"), this);
    BtnParadox->setObjectName(QStringLiteral("BtnParadox"));
    BtnParadox->setAutoDefault(false);
    BtnParadox->setFixedWidth(32);
    EditNowy = new QLineEdit(this);
    EditNowy->setObjectName(QStringLiteral("EditNowy"));
    BtnNowy = new QPushButton(QStringLiteral("…"), this);
    BtnNowy->setObjectName(QStringLiteral("BtnNowy"));
    BtnNowy->setAutoDefault(false);
    BtnNowy->setFixedWidth(32);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Katalog tabel Paradox:"), withButton(EditParadox, BtnParadox, this));
    form->addRow(QStringLiteral("Nowy katalog roboczy:"), withButton(EditNowy, BtnNowy, this));

    LblEtap = new QLabel(this);
    LblEtap->setObjectName(QStringLiteral("LblEtap"));
    Postep = new QProgressBar(this);
    Postep->setObjectName(QStringLiteral("Postep"));
    Postep->setValue(0);

    BtnPrzenies = new QPushButton(QStringLiteral("Przenieś"), this);
    BtnPrzenies->setObjectName(QStringLiteral("BtnPrzenies"));
    BtnPrzenies->setDefault(true);
    BtnZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    BtnZamknij->setObjectName(QStringLiteral("BtnZamknij"));
    BtnZamknij->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnPrzenies);
    buttons->addWidget(BtnZamknij);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(LblEtap);
    layout->addWidget(Postep);
    layout->addLayout(buttons);
    // The width is fixed at 640, and the height is just what the contents need.
    resize(640, sizeHint().height());

    setTabOrder(EditParadox, BtnParadox);
    setTabOrder(BtnParadox, EditNowy);
    setTabOrder(EditNowy, BtnNowy);
    setTabOrder(BtnNowy, BtnPrzenies);
    setTabOrder(BtnPrzenies, BtnZamknij);

    connect(BtnParadox, &QPushButton::clicked, this, &TFPrzeniesienieDanych::chooseParadox);
    connect(BtnNowy, &QPushButton::clicked, this, &TFPrzeniesienieDanych::chooseNew);
    connect(BtnPrzenies, &QPushButton::clicked, this, &TFPrzeniesienieDanych::transfer);
    connect(BtnZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

void TFPrzeniesienieDanych::chooseParadox()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Katalog tabel Paradox"),
                                                             EditParadox->text());
    // A cancelled folder dialog returns an empty string and leaves the field unchanged.
    if (!folder.isEmpty())
        EditParadox->setText(QDir::toNativeSeparators(folder));
}

void TFPrzeniesienieDanych::chooseNew()
{
    const QString parent = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Folder, w którym powstanie nowy katalog roboczy"), EditNowy->text());
    if (!parent.isEmpty())
        EditNowy->setText(QDir::toNativeSeparators(QDir(parent).filePath(QStringLiteral("KZP"))));
}

void TFPrzeniesienieDanych::reject()
{
    // Closing is refused while the takeover runs, because its progress callback processes events.
    if (!m_working)
        QDialog::reject();
}

void TFPrzeniesienieDanych::setWorking(bool working)
{
    m_working = working;
    // All inputs and both buttons are disabled together, so nothing can change the paths or start
    // a second run part-way through.
    for (QWidget* w : std::initializer_list<QWidget*>{EditParadox, EditNowy, BtnParadox, BtnNowy, BtnPrzenies, BtnZamknij})
        w->setEnabled(!working);
}

void TFPrzeniesienieDanych::transfer()
{
    if (m_working)
        return;
    // Paths typed with native separators are converted to the / form before use.
    const QString paradox = QDir::fromNativeSeparators(EditParadox->text().trimmed());
    const QString target = QDir::fromNativeSeparators(EditNowy->text().trimmed());
    if (paradox.isEmpty() || target.isEmpty()) {
        m_dialogs.warning(QStringLiteral("Wskaż katalog tabel Paradox i nowy katalog roboczy."), Takeover::Caption);
        (paradox.isEmpty() ? EditParadox : EditNowy)->setFocus();
        return;
    }
    QString error;
    // Without an openSource service the source is null and the generic message is shown; a service
    // may instead fill error with its own reason.
    std::unique_ptr<legacy::Source> source = m_services.openSource ? m_services.openSource(paradox, error) : nullptr;
    if (!source) {
        m_dialogs.error(error.isEmpty() ? QStringLiteral("Nie można odczytać tabel Paradox.") : error, Takeover::Caption);
        return;
    }

    setWorking(true);
    // The stage argument is ignored. The bar's maximum is at least 1 and the value is capped at
    // it, so done 5 with total 0 shows 1 of 1.
    Takeover takeover(m_dialogs, [this](Takeover::Stage, const QString& text, int done, int total) {
        LblEtap->setText(text);
        Postep->setMaximum(std::max(total, 1));
        Postep->setValue(std::min(done, std::max(total, 1)));
        // Paint events run between steps, with user input held back.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_result = takeover.run(*source, target);
    setWorking(false);
    // The bar is filled at the end whatever the outcome.
    Postep->setValue(Postep->maximum());
    LblEtap->setText(m_result.message);

    if (m_result.succeeded)
        m_dialogs.information(m_result.message, Takeover::Caption);
    else
        m_dialogs.error(m_result.message, Takeover::Caption);
    // The report shows what was read and compared; a refusal before any table was read has none.
    if (!m_result.tables.isEmpty() && m_services.preview) {
        // The report is built only when a preview service exists to show it.
        const auto report = makeTakeoverReport(m_result, paradox, QDate::currentDate());
        m_services.preview(*report);
    }
    if (m_result.succeeded) {
        // The question is asked only when the service exists, and a No answer still closes the
        // window.
        if (m_services.openWorkingDirectory
            && m_dialogs.askYesNo(QStringLiteral("Otworzyć nowy katalog roboczy %1 ?")
                                      .arg(QDir::toNativeSeparators(m_result.targetFolder)),
                                  Takeover::Caption))
            m_services.openWorkingDirectory(m_result.targetFolder);
        // Only a success closes the window; after a failure it stays open with the message in the
        // stage label, so the paths can be changed and the takeover tried again.
        accept();
    }
}

} // namespace kzp
