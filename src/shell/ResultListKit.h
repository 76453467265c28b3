#pragma once
// The widgets of the result lists (project search, overdue list, worker
// search, renewal list, cost summary list), built on common/ResultList:
//
// - the sorted list box `lstRecords`, whose lines stay in the ASCII-folded
//   order of resultlist::compareLines, equal lines kept in the order added;
// - `ResultListItem`, the look of one line (Courier New 12, black), which
//   every line of the box has;
// - list finishing: items 1600 wide, both scroll bars shown; an arrow of
//   the horizontal bar moves the lines four characters;
// - the find-next behind a Trova button.
//
// The list holds text only; windows find a line's record again by its text.
// Its lines are held by ResultLineModel, measured and painted by
// ResultLineDelegate; its scroll bars keep their looks (KeptScrollBarStyle);
// the panels around it are built by ResultListPanels.

#include "common/ResultList.h"
#include "shell/ResultLineModel.h"

#include <QListView>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kit {

// The list box `lstRecords`: a view over the lines held as text, single
// selection, no sorting of Qt's own (its sort is not stable); lines go in
// through the functions below. A whole list goes in at once, so showing
// tens of thousands of lines costs little more than sorting them.
class ResultListBox : public QListView
{
    Q_OBJECT
public:
    explicit ResultListBox(QWidget *parent);
    int count() const;
    QString line(int row) const;
    const QStringList &lines() const;
    // Empties the list.
    void clear();

private:
    friend void addResultLine(ResultListBox *, const QString &);
    friend void fillResultList(ResultListBox *, QStringList);
    ResultLineModel *m_model;
};

ResultListBox *addResultList(QWidget *parent, const QRect &geometry);
// Adds one line at its sorted place, after the lines equal to it.
void addResultLine(ResultListBox *list, const QString &line);
// Empties the list and shows `lines` in sorted order, then finishes it.
void fillResultList(ResultListBox *list, QStringList lines);
// Empties the list and fills it with the lines `read` gives. Empty when
// done; else the message that says why not, as whyReadFailed gives it (the
// archive could not be read whole, or memory could not hold the lines or
// their sort), and the list holds nothing.
QString whyFillFailed(ResultListBox *list, const std::function<QStringList()> &read);
// Once after a fill: items 1600 wide (long lines scroll sideways), both
// scroll bars shown.
void finishResultList(ResultListBox *list);
// The lines in list order.
QStringList resultLines(const ResultListBox *list);
// The selected line's index, -1 when none is selected.
int selectedResultLine(const ResultListBox *list);
// Selects line `row` and brings it into view.
void selectResultLine(ResultListBox *list, int row);

// Trova: on an empty list the plain message "Ricerca non applicabile: la
// lista non contiene nessuna voce." and nothing else; otherwise the
// find-next of resultlist::FindInList from the selected line with the typed
// key, and the line it gives selected.
void findInResultList(QWidget *window, ResultListBox *list, const QString &key, QString &lastSearchKey);

} // namespace kit
