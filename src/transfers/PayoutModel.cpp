/*
 * A table model of payouts with a check column. The ticked rows are held as row indexes in
 * m_ticked, which is cleared whenever a new list is set. A payout without an account can never be
 * ticked. tickAll skips payouts already sent, while ticking one by hand goes through
 * confirmResend. Every change to the ticks emits tickedChanged, so listeners can re-read ticked()
 * and tickedTotal().
 */
#include "transfers/PayoutModel.h"

#include "common/BankAccount.h"
#include "common/MoneyRounding.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace kzp {

// A missing account takes precedence: such a payout shows only that note, even if it was sent.
QString PayoutModel::noteOf(const Payout& p)
{
    if (!p.hasAccount())
        return QStringLiteral("Brak numeru rachunku");
    if (p.wasSent())
        return QStringLiteral("Wysłany: %1").arg(QFileInfo(p.sentIn).fileName());
    return QString();
}

void PayoutModel::setPayouts(QList<Payout> payouts)
{
    beginResetModel();
    m_payouts = std::move(payouts);
    // The old row indexes would point into the new list, so the ticks must go with it.
    m_ticked.clear();
    endResetModel();
    Q_EMIT tickedChanged();
}

// Ticked payouts are returned in row order, not in the order they were ticked.
QList<Payout> PayoutModel::ticked() const
{
    QList<Payout> out;
    for (int row = 0; row < m_payouts.size(); ++row)
        if (m_ticked.contains(row))
            out << m_payouts[row];
    return out;
}

double PayoutModel::tickedTotal() const
{
    double total = 0;
    for (int row : m_ticked)
        total += m_payouts[row].amount;
    // The ticked amounts are summed as doubles and rounded once at the end.
    return roundMoney(total);
}

void PayoutModel::tickAll(bool on)
{
    m_ticked.clear();
    if (on)
        for (int row = 0; row < m_payouts.size(); ++row)
            if (m_payouts[row].hasAccount() && !m_payouts[row].wasSent())
                m_ticked.insert(row);
    // The empty case is skipped because index(-1, Tick) would not be a valid range.
    if (!m_payouts.isEmpty())
        Q_EMIT dataChanged(index(0, Tick), index(int(m_payouts.size()) - 1, Tick), {Qt::CheckStateRole});
    Q_EMIT tickedChanged();
}

int PayoutModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_payouts.size());
}

int PayoutModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PayoutModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_payouts.size())
        return {};
    const Payout& p = m_payouts[index.row()];
    if (role == Qt::CheckStateRole && index.column() == Tick)
        return m_ticked.contains(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == Amount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == Note)
        return p.wasSent() ? QStringLiteral("Wysłany w pliku %1").arg(QDir::toNativeSeparators(p.sentIn))
                           : p.hasAccount() ? QString()
                                            : QStringLiteral("Brak numeru rachunku na karcie członka - przelewu nie "
                                                             "można zaznaczyć (wypłata gotówką)");
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Date:
        return p.date.toString(QStringLiteral("yyyy-MM-dd"));
    case Member:
        return p.fullName();
    case Account:
        return p.hasAccount() ? bankAccount::grouped(p.account) : QStringLiteral("brak");
    case Amount:
        return QLocale(QLocale::Polish, QLocale::Poland).toString(p.amount, 'f', 2);
    case Title:
        return p.title;
    case Note:
        return noteOf(p);
    default:
        return {};
    }
}

QVariant PayoutModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The empty first title belongs to the Tick column. Sections past the list get an empty text
    // from value().
    static const QStringList titles{QString(),           QStringLiteral("Data"),  QStringLiteral("Członek kasy"),
                                    QStringLiteral("Nr rachunku"), QStringLiteral("Kwota"), QStringLiteral("Tytuł"),
                                    QStringLiteral("Uwagi")};
    return titles.value(section);
}

Qt::ItemFlags PayoutModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Rows without an account are not checkable, so views offer no box for them.
    if (index.column() == Tick && m_payouts[index.row()].hasAccount())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool PayoutModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Tick || role != Qt::CheckStateRole)
        return false;
    const int row = index.row();
    const Payout& p = m_payouts[row];
    // Unchecking is always allowed. Only ticking is refused, for a missing account or an
    // unconfirmed resend.
    const bool on = value.toInt() == Qt::Checked;
    if (on && !p.hasAccount())
        return false;
    // Without a confirmResend callback, a payout already sent cannot be ticked by hand.
    if (on && p.wasSent() && !(confirmResend && confirmResend(p)))
        return false;
    if (on)
        m_ticked.insert(row);
    else
        m_ticked.remove(row);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    Q_EMIT tickedChanged();
    return true;
}

} // namespace kzp
