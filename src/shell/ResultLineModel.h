#pragma once
// The lines of a result list box, held as text, and the one look every line
// has.

#include <QAbstractListModel>
#include <QBrush>
#include <QFont>
#include <QStringList>

namespace kit {

// The look of one line of a result list, the same for every line: the
// list's model gives it as each line's own font and colour, so that the
// style overrides neither.
struct ResultListItem
{
    QFont font;        // Courier New, 12 pixels
    QBrush foreground; // opaque black
    static const ResultListItem &look();
};

// The lines of a list box and their one look.
class ResultLineModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The view asks for every row's index when it lays the list out: answered
    // here without the two calls back into the model that the base class makes.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QStringList &lines() const { return m_lines; }
    void replace(QStringList lines);
    void insert(int row, const QString &line);

private:
    QStringList m_lines;
};

} // namespace kit
