/*
 * Serves result lines to a flat list view: one column, no children, each row's text from m_lines
 * and one shared font and foreground for every row. Lines change only through replace, which
 * resets the whole model, and insert, which announces a single row, so attached views stay in step
 * with the list.
 */
#include "shell/ResultLineModel.h"

#include "shell/Fonts.h"

#include <QColor>

namespace kit {

const ResultListItem &ResultListItem::look()
{
    // A function-local static, built on the first call and then shared by every row that asks for
    // its font or colour.
    static const ResultListItem item{pixelFont(QStringLiteral("Courier New"), 12), QBrush(QColor::fromRgba(0xFF000000u))};
    return item;
}

int ResultLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QModelIndex ResultLineModel::index(int row, int column, const QModelIndex &parent) const
{
    return !parent.isValid() && column == 0 && row >= 0 && row < m_lines.size() ? createIndex(row, 0) : QModelIndex();
}

QVariant ResultLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_lines.at(index.row());
    case Qt::FontRole:
        return ResultListItem::look().font;
    case Qt::ForegroundRole:
        return ResultListItem::look().foreground;
    default:
        return QVariant();
    }
}

void ResultLineModel::replace(QStringList lines)
{
    beginResetModel();
    m_lines.swap(lines);
    endResetModel();
}

void ResultLineModel::insert(int row, const QString &line)
{
    beginInsertRows(QModelIndex(), row, row);
    m_lines.insert(row, line);
    endInsertRows();
}

} // namespace kit
