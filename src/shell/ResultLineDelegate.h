#pragma once
// How a result list measures and paints its lines: items wider than the
// list, so that long lines scroll sideways, and each line painted as the
// style paints an item, by a quicker way where the line allows it.

#include <QStyledItemDelegate>

namespace kit {

class ResultLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every item is this wide at least.
    static constexpr int ItemWidth = 1600;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace kit
