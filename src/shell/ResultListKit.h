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
// - the find-next behind a Trova button;
// - the list panel the four searchable lists share, and the filter panel of
//   the two searches (ten filter edits with captions, focus frames and a
//   Return chain, the waiting notice and the hidden counters).
//
// The list holds text only; windows find a line's record again by its text.

#include "common/ResultList.h"

#include <QBrush>
#include <QFont>
#include <QList>
#include <QListView>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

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

class ResultLineModel;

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

// The list panel of the four searchable lists, on `panel` (833 by 529).
struct ResultListPanel
{
    QLabel *imgLogo = nullptr;
    QLabel *lblRigo01 = nullptr;
    QLabel *lblRigo02 = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    ResultListBox *lstRecords = nullptr;
    QLabel *lblRigo03 = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;
    QLabel *lblTrovate = nullptr;  // the searches' count; null unless asked for
};
// Builds the controls with their texts; Return in txtTrova moves the focus
// to btnTrova without running it. Tab order and handlers are the window's.
ResultListPanel buildResultListPanel(QWidget *panel, const QString &bannerResource, bool withCount);
// "Il presente riepilogo contiene <n> schede."
QString resultCountText(int lines);

// The filter panel of the two searches, on `panel` (833 by 529).
struct FilterField
{
    const char *edit;     // "txtNome"; its frame is "effNome"
    const char *caption;  // "Nome progetto:"
};
struct FilterPanel
{
    QLabel *lblRigo04 = nullptr;
    QLabel *lblRigo05 = nullptr;
    QLabel *lblRigo06 = nullptr;
    QList<QLabel *> captions;  // lblCampo01..lblCampo10
    QList<QLineEdit *> edits;  // in the order of the table; tab order 0..9
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnCerca = nullptr;
    QLabel *lblConta = nullptr;
    QLabel *lblAttendere = nullptr;
    QLabel *lblMemory = nullptr;
};
// Ten fields in two columns of five (odd rows left, even rows right), each
// edit with its yellow focus frame; Return moves along the table and from
// the last back to the first. Any mouse button going down on btnCerca shows
// lblAttendere at once, before the click's scan runs.
FilterPanel buildFilterPanel(QWidget *panel, const QList<FilterField> &fields);
// The filters that take part in a search: those whose trimmed text is not empty.
int countFilledFilters(const QList<QLineEdit *> &edits);

} // namespace kit
