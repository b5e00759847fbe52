/*
 * Builds the F2 document list as a master-detail report over one shared `State`. When the report
 * starts, every selected document and its entries are loaded by a single ordered join. The
 * report's source then moves `index` over the documents, and the sub-detail moves `entry` over the
 * current document's entries. Each document band adds its sums to the running totals as it prints.
 * The summary band freezes those totals for display and clears them.
 */
#include "accounting/logic/DocumentListF2.h"

#include "accounting/logic/AccountingHeading.h"
#include "common/MonthNames.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <vector>

namespace kzp {

namespace {

// One entry row as the sub-detail prints it.
struct Entry {
    int lp = 0;
    QString account;
    double wn = 0;
    double ma = 0;
    QString text;
};

// A printed document; `wn` and `ma` are filled by `loadDocuments` as the sums of its entries.
struct Document {
    QString code;
    int number = 0;
    QDate date;
    QString text;
    double wn = 0;
    double ma = 0;
    std::vector<Entry> entries;
};

// `index` and `entry` point at the current document and entry, and -1 means before the first. The
// totals grow as document bands print, and the shown values hold what the summary displays.
struct State {
    std::vector<Document> documents;
    int index = -1;
    int entry = -1;
    double totalWn = 0;
    double totalMa = 0;
    double shownWn = 0;
    double shownMa = 0;
};

// Per-row amounts are grouped, with two decimals.
QString money(double v)
{
    return report::formatNumber(v, QStringLiteral("### ### ##0.00"));
}

// The summary totals print with up to 15 significant digits and no grouping; 1234.5 prints as
// "1234.5".
QString plain(double v)
{
    return QString::number(v, 'g', 15);
}

// The printed documents with their entries; the document totals are the sums of their entries.
std::vector<Document> loadDocuments(TDM& dm, const AccountStatementSelection& sel)
{
    store::Database& db = dm.database();
    const store::Tables tables(db);
    std::vector<Document> documents;
    const store::TableRef docs = dm.TDokumenty.table();
    const store::TableRef entries = dm.TDokPoz.table();
    // When either table is missing, the list is empty and the report prints only its headings and
    // summary.
    if (!tables.exists(docs) || !tables.exists(entries))
        return documents;
    const QString where = sel.chosenDocument ? QStringLiteral("d.ID = ?1") : QStringLiteral("d.DataDokumentu BETWEEN ?1 AND ?2");
    // The LEFT JOIN still yields one row for a document without entries. Ordering by `ID` before
    // `Lp` keeps each document's rows together even when two documents share date, code and
    // number.
    store::Statement q = db.prepare(
        QStringLiteral("SELECT d.ID, k.Symbol, d.NrDokumentu, d.DataDokumentu, d.Tresc, p.Lp, ko.SymbolKonta, p.KwotaWN, "
                       "p.KwotaMA, p.Tresc FROM %1 d LEFT JOIN %2 p ON p.IdDokumentu = d.ID "
                       "LEFT JOIN %3 k ON k.Id = d.IdKoduDokumentu LEFT JOIN %4 ko ON ko.Id = p.IdKonta "
                       "WHERE %5 ORDER BY d.DataDokumentu, d.IdKoduDokumentu, d.NrDokumentu, d.ID, p.Lp, p.Id")
            .arg(tables.qualified(docs), tables.qualified(entries), tables.qualified({db.workDir(), table::KodyDok}),
                 tables.qualified({db.workDir(), table::Konta}), where));
    if (sel.chosenDocument) {
        q.bindInt(1, sel.documentId);
    } else {
        q.bindText(1, sel.monthStart().toString(Qt::ISODate));
        q.bindText(2, sel.monthEnd().toString(Qt::ISODate));
    }
    qint64 current = -1;
    while (q.step()) {
        // A new document begins whenever the ID changes. The empty check starts the first document
        // even if its ID equals the starting -1.
        if (q.int64(0) != current || documents.empty()) {
            current = q.int64(0);
            documents.push_back({q.text(1), int(q.int64(2)), QDate::fromString(q.text(3), Qt::ISODate), q.text(4), 0, 0, {}});
        }
        // A row with `Lp`, WN and MA all null adds no entry, so a document without entries keeps
        // totals of 0.
        if (q.isNull(5) && q.isNull(7) && q.isNull(8))
            continue;
        Document& d = documents.back();
        d.entries.push_back({int(q.int64(5)), q.text(6), q.real(7), q.real(8), q.text(9)});
        d.wn += q.real(7);
        d.ma += q.real(8);
    }
    return documents;
}

} // namespace

std::unique_ptr<report::Report> makeDocumentListF2(TDM& dm, const Session& session, const AccountStatementSelection& sel)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Zestawienie dokumentów F-K"));
    auto state = std::make_shared<State>();
    const QString title = sel.chosenDocument ? QStringLiteral("Wydruk dokumentu ")
                                             : QStringLiteral("Zestawienie dokumentów w m-cu: ") + QString::number(sel.year)
                                                   + QStringLiteral("  ") + monthName(sel.month);
    // Each run of the report reloads the documents and rewinds the index and totals. The selection
    // is copied into the hook, while `dm` is held by reference.
    report->onStart = [&dm, state, sel] {
        state->documents = loadDocuments(dm, sel);
        state->index = -1;
        state->totalWn = state->totalMa = 0;
    };
    // The heading is added after this hook is set, so it wraps it. When the report starts, the
    // fund and company values are read first and the documents loaded second.
    addAccountingHeading(*report, dm, session, QStringLiteral("( F2 )"), [title] { return title; });

    const double width = report->contentWidth();
    // Columns: L.p | Nr dok. | Data dokumentu | Konto | WN | MA | text
    const double cLp = 0, cNr = 12, cDate = 36, cAccount = 64, cWn = 88, cMa = 114, cText = 142;
    report::Band& headings = report->titleBand(7);
    headings.addLabel({cLp, 1, 12, 5}, QStringLiteral("L.p")).bold().size(8);
    headings.addLabel({cNr, 1, 22, 5}, QStringLiteral("Nr dok.")).bold().size(8);
    headings.addLabel({cDate, 1, 26, 5}, QStringLiteral("Data dokumentu")).bold().size(8);
    headings.addLabel({cAccount, 1, 26, 5}, QStringLiteral("Konto")).bold().size(8);
    headings.addLabel({cWn, 1, 24, 5}, QStringLiteral("WN"), Qt::AlignRight | Qt::AlignVCenter).bold().size(8);
    headings.addLabel({cMa, 1, 24, 5}, QStringLiteral("MA"), Qt::AlignRight | Qt::AlignVCenter).bold().size(8);
    headings.addHLine(6.5, 0, width);

    // This is valid only while `index` points into `documents`, which is while a document band or
    // its entries print.
    auto doc = [state]() -> const Document& { return state->documents[state->index]; };
    report::Band& band = report->detail(6);
    band.addHLine(0.3, 0, width);
    // The running number is `index + 1`, so the third document prints "3.".
    band.addField({cLp, 0.5, 10, 5}, [state] { return QString::number(state->index + 1) + QStringLiteral("."); },
                  Qt::AlignRight | Qt::AlignVCenter)
        .size(8);
    band.addField({cNr, 0.5, 8, 5}, [doc] { return doc().code; }).size(8);
    band.addField({cNr + 8, 0.5, 12, 5}, [doc] { return QString::number(doc().number); }).size(8);
    band.addField({cDate, 0.5, 24, 5}, [doc] { return doc().date.toString(QStringLiteral("yyyy-MM-dd")); }).bold().size(8);
    band.addField({cWn, 0.5, 24, 5}, [doc] { return money(doc().wn); }, Qt::AlignRight | Qt::AlignVCenter).bold().size(8);
    band.addField({cMa, 0.5, 24, 5}, [doc] { return money(doc().ma); }, Qt::AlignRight | Qt::AlignVCenter).bold().size(8);
    band.addField({cText, 0.5, width - cText, 5}, [doc] { return doc().text; }).size(8);
    // Each printing of a document band adds its sums to the totals; returning true lets the band
    // print every time.
    band.beforePrint = [state, doc] {
        state->totalWn += doc().wn;
        state->totalMa += doc().ma;
        return true;
    };
    // `next` advances `index` and answers false once it is past the last document. With two
    // documents it moves -1 to 0 to 1, then stops. The reset lambda rewinds it to -1.
    report->setSource(
        [state] {
            if (state->index + 1 >= int(state->documents.size()))
                return false;
            ++state->index;
            return true;
        },
        [state] { state->index = -1; });

    // The entries of the current document are walked the same way through `entry`, with the reset
    // lambda rewinding it to -1.
    report::SubDetail& entries = report->addSubDetail(
        [state] {
            if (state->entry + 1 >= int(state->documents[state->index].entries.size()))
                return false;
            ++state->entry;
            return true;
        },
        [state] { state->entry = -1; });
    auto entry = [state]() -> const Entry& { return state->documents[state->index].entries[state->entry]; };
    report::Band& line = entries.detail();
    line.setHeight(4.5);
    line.addHLine(0.2, cNr, width - cNr).style = report::LineStyle::Dot;
    line.addField({cNr, 0.4, 20, 4}, [entry] { return QString::number(entry().lp); }, Qt::AlignRight | Qt::AlignVCenter).size(7.5);
    line.addField({cAccount, 0.4, 26, 4}, [entry] { return entry().account; }).size(7.5);
    line.addField({cWn, 0.4, 24, 4}, [entry] { return money(entry().wn); }, Qt::AlignRight | Qt::AlignVCenter).size(7.5);
    line.addField({cMa, 0.4, 24, 4}, [entry] { return money(entry().ma); }, Qt::AlignRight | Qt::AlignVCenter).size(7.5);
    line.addField({cText, 0.4, width - cText, 4}, [entry] { return entry().text; }).size(7.5);

    report::Band& summary = report->summary(14);
    summary.addHLine(0.5, 0, width);
    summary.addLabel({cNr, 1, 40, 6}, QStringLiteral("R A Z E M")).bold();
    // Starting 10 mm left of the WN column and 34 mm wide, the field ends at 112 mm, level with
    // the WN column's right edge.
    summary.addField({cWn - 10, 1, 34, 6}, [state] { return plain(state->shownWn); }, Qt::AlignRight | Qt::AlignVCenter).bold();
    summary.addField({cMa, 1, 24, 6}, [state] { return plain(state->shownMa); }, Qt::AlignRight | Qt::AlignVCenter).bold();
    summary.addLabel({0, 8, width, 5}, QStringLiteral("Koniec"), Qt::AlignHCenter | Qt::AlignVCenter);
    // The totals gathered up to this point move into the shown values and are zeroed, so they no
    // longer carry a sum already printed.
    summary.beforePrint = [state] {
        state->shownWn = state->totalWn;
        state->shownMa = state->totalMa;
        state->totalWn = state->totalMa = 0;
        return true;
    };
    return report;
}

} // namespace kzp
