#pragma once
// The widgets of the result lists (project search, overdue list, worker
// search, renewal list, cost summary list), built on common/ResultList:
//
// - the sorted list box `lstRecords`, whose lines stay in the ASCII-folded
//   order of resultlist::compareLines, equal lines kept in the order added;
// - `ResultListItem`, the look of one line (Courier New 12, black);
// - list finishing: items 1600 wide, both scroll bars shown;
// - the find-next behind a Trova button;
// - the list panel the four searchable lists share, and the filter panel of
//   the two searches (ten filter edits with captions, focus frames and a
//   Return chain, the waiting notice and the hidden counters).
//
// The list holds text only; windows find a line's record again by its text.

#include "common/ResultList.h"

#include <QList>
#include <QListWidgetItem>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace kit {

// One line of a result list.
class ResultListItem : public QListWidgetItem
{
public:
    explicit ResultListItem(const QString &line);
    // A line that looks like `look`: the lines of a long list share one
    // font and one brush instead of making their own.
    ResultListItem(const QString &line, const ResultListItem &look);
};

// The list box `lstRecords`: single selection, no sorting of Qt's own (its
// sort is not stable); lines go in through the functions below.
QListWidget *addResultList(QWidget *parent, const QRect &geometry);
// Adds one line at its sorted place, after the lines equal to it.
void addResultLine(QListWidget *list, const QString &line);
// Empties the list and shows `lines` in sorted order, then finishes it.
void fillResultList(QListWidget *list, QStringList lines);
// Once after a fill: items 1600 wide (long lines scroll sideways), both
// scroll bars shown.
void finishResultList(QListWidget *list);
// The lines in list order.
QStringList resultLines(const QListWidget *list);
// The selected line's index, -1 when none is selected.
int selectedResultLine(const QListWidget *list);
// Selects line `row` and brings it into view.
void selectResultLine(QListWidget *list, int row);

// Trova: on an empty list the plain message "Ricerca non applicabile: la
// lista non contiene nessuna voce." and nothing else; otherwise the
// find-next of resultlist::FindInList from the selected line with the typed
// key, and the line it gives selected.
void findInResultList(QWidget *window, QListWidget *list, const QString &key, QString &lastSearchKey);

// The list panel of the four searchable lists, on `panel` (833 by 529).
struct ResultListPanel
{
    QLabel *imgLogo = nullptr;
    QLabel *lblRigo01 = nullptr;
    QLabel *lblRigo02 = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QListWidget *lstRecords = nullptr;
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
