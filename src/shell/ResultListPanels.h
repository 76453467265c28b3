#pragma once
// The panels of the result list windows: the list panel the four searchable
// lists share, and the filter panel of the two searches (ten filter edits
// with captions, focus frames and a Return chain, the waiting notice and the
// hidden counters).

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kit {

class ResultListBox;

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
