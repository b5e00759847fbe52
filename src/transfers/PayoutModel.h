#pragma once

#include "transfers/logic/Payout.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>

#include <functional>

namespace kzp {

// The payouts of the transfers window, one a row, with a box to tick in the first column. A row
// without an account cannot be ticked (its last column says why); ticking a row already sent
// first asks `confirmResend`.
class PayoutModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tick, Date, Member, Account, Amount, Title, Note, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    std::function<bool(const Payout&)> confirmResend;

    void setPayouts(QList<Payout> payouts);
    const QList<Payout>& payouts() const { return m_payouts; }
    // The ticked payouts in the list's order.
    QList<Payout> ticked() const;
    double tickedTotal() const;
    // Ticks every row that can be ticked without a question (has an account, never sent), or none.
    void tickAll(bool on);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    static QString noteOf(const Payout& p);

Q_SIGNALS:
    void tickedChanged();

private:
    QList<Payout> m_payouts;
    QSet<int> m_ticked;
};

} // namespace kzp
