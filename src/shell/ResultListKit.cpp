#include "shell/ResultListKit.h"

#include "platform/Messages.h"
#include "shell/Controls.h"
#include "shell/KeptScrollBarStyle.h"
#include "shell/ResultLineDelegate.h"
#include "shell/ResultLineModel.h"
#include "shell/UnfinishedRead.h"

#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <new>

namespace kit {

namespace {

// Characters one click on an arrow of the horizontal bar moves the lines by.
constexpr int HorizontalStepColumns = 4;

} // namespace

ResultListBox::ResultListBox(QWidget *parent) : QListView(parent), m_model(new ResultLineModel(this))
{
    setModel(m_model);
}

int ResultListBox::count() const { return int(m_model->lines().size()); }

QString ResultListBox::line(int row) const { return m_model->lines().value(row); }

const QStringList &ResultListBox::lines() const { return m_model->lines(); }

void ResultListBox::clear()
{
    if (count() > 0)
        m_model->replace(QStringList());
}

ResultListBox *addResultList(QWidget *parent, const QRect &geometry)
{
    auto *list = named(new ResultListBox(parent), QStringLiteral("lstRecords"));
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line has the one font, so the view need not measure each. The
    // view has it too: a line's font is then the view's own, already matched
    // to a face, not a copy looked up again for each line painted.
    list->setUniformItemSizes(true);
    list->setFont(ResultListItem::look().font);
    list->setItemDelegate(new ResultLineDelegate(list));
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->horizontalScrollBar()->setStyle(KeptScrollBarStyle::instance());
    list->verticalScrollBar()->setStyle(KeptScrollBarStyle::instance());
    // An arrow of the horizontal bar moves the lines a few characters; left
    // to the view, it would move them by a whole item's width. Set here, the
    // view leaves it alone when it lays the items out again.
    list->horizontalScrollBar()->setSingleStep(
        qRound(QFontMetricsF(ResultListItem::look().font).horizontalAdvance(QLatin1Char('M')) * HorizontalStepColumns));
    return list;
}

void addResultLine(ResultListBox *list, const QString &line)
{
    list->m_model->insert(resultlist::insertPosition(list->lines(), line), line);
}

void fillResultList(ResultListBox *list, QStringList lines)
{
    resultlist::sortLines(lines);
    list->m_model->replace(std::move(lines));
    finishResultList(list);
}

QString whyFillFailed(ResultListBox *list, const std::function<QStringList()> &read)
{
    list->clear();
    // The sort takes memory as the lines do: memory that cannot hold it is
    // told as memory that cannot hold what was read.
    const QString why = whyReadFailed([&] { fillResultList(list, read()); });
    // Memory may also run out once the lines are in, as the list lays them
    // out: what got in goes.
    if (!why.isEmpty())
        list->clear();
    return why;
}

void finishResultList(ResultListBox *list)
{
    // The delegate already gives every item its width; what is left is to
    // show both bars whatever the list holds.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->doItemsLayout();
}

QStringList resultLines(const ResultListBox *list) { return list->lines(); }

int selectedResultLine(const ResultListBox *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void selectResultLine(ResultListBox *list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    if (!index.isValid())
        return;
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

void findInResultList(QWidget *window, ResultListBox *list, const QString &key, QString &lastSearchKey)
{
    if (list->count() == 0) {
        platform::plain(window, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    try {
        if (selectedResultLine(list) < 0)
            selectResultLine(list, 0);
        selectResultLine(list, resultlist::FindInList(resultLines(list), selectedResultLine(list), key, lastSearchKey));
    } catch (const std::bad_alloc &) {
        // A find goes through every line at once; one that memory cannot
        // hold simply finds nothing.
    }
}

} // namespace kit
