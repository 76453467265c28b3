/*
 * Builds the two panels of the result list windows from small helpers that put named labels,
 * buttons and edits at fixed pixel places on a given panel widget. buildResultListPanel lays out
 * the find row, the list box and the buttons, and hands their pointers back in a ResultListPanel
 * for the window to wire up. buildFilterPanel lays the filter table out in two columns, chains Tab
 * and Return through its edits and hooks the Cerca button so the waiting notice shows on press.
 * resultCountText and countFilledFilters give the count line's text and how many filters take
 * part.
 */
#include "shell/ResultListPanels.h"

#include "common/TextRoutines.h"
#include "shell/Controls.h"
#include "shell/EventWatch.h"
#include "shell/FieldKeys.h"
#include "shell/FocusFrame.h"
#include "shell/Fonts.h"
#include "shell/Pictures.h"
#include "shell/ResultListKit.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kit {

namespace {

const QColor DarkCyan(0x00, 0x8B, 0x8B);
const QColor Crimson(0xDC, 0x14, 0x3C);

// Every text line uses Verdana 12; when no colour is given, a default-constructed QColor is passed
// to addLabel unchanged.
QLabel *textLine(QWidget *panel, const char *name, const QString &text, const QRect &geometry,
                 const QColor &colour = QColor())
{
    return addLabel(panel, QString::fromLatin1(name), text, geometry, verdana(12), colour);
}

QPushButton *button(QWidget *panel, const char *name, const QString &text, const QRect &geometry)
{
    auto *b = named(new QPushButton(text, panel), QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setFont(verdana(12));
    setHandCursor(b);
    // No button of a list window is the dialog's default, so Return in the
    // list or an edit never closes or searches by itself; Return on a
    // focused button runs that button, like Space.
    b->setAutoDefault(false);
    // The trailing true swallows the key, as for txtTrova in buildResultListPanel, so Return on a
    // focused button runs only this click.
    onReturn(b, [b]() { b->click(); }, true);
    return b;
}

QLineEdit *boldEdit(QWidget *panel, const QString &name, const QRect &geometry)
{
    auto *edit = named(new QLineEdit(panel), name);
    edit->setGeometry(geometry);
    edit->setFont(verdana(12, true));
    return edit;
}

QLabel *hiddenLabel(QWidget *panel, const char *name, const QString &text)
{
    // Named but never shown: the label only carries a value that the window's code reads or
    // writes, such as the filter count or the caller's tag.
    auto *label = named(new QLabel(text, panel), QString::fromLatin1(name));
    label->hide();
    return label;
}

} // namespace

// ---- the list panel ----------------------------------------------------------------

ResultListPanel buildResultListPanel(QWidget *panel, const QString &bannerResource, bool withCount)
{
    ResultListPanel p;
    // All geometry is in fixed pixels on the panel: rows start 16 from the left and are 801 wide,
    // so they end at 817, where the Trova and Chiudi buttons end too (707 + 110).
    p.imgLogo = addPicture(panel, QStringLiteral("imgLogo"), bannerResource, QRect(16, 8, 801, 60));
    p.lblRigo01 = textLine(panel, "lblRigo01",
                           QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da "
                                          "cercare e premere il pulsante Trova."),
                           QRect(16, 76, 801, 18));
    p.lblRigo02 = textLine(panel, "lblRigo02",
                           QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                                          "fare di nuovo clic su Trova."),
                           QRect(16, 96, 801, 18));
    p.txtTrova = boldEdit(panel, QStringLiteral("txtTrova"), QRect(16, 122, 681, 30));
    p.btnTrova = button(panel, "btnTrova", QStringLiteral("Trova"), QRect(707, 121, 110, 32));
    p.lstRecords = addResultList(panel, QRect(16, 162, 801, 273));
    p.lblRigo03 = textLine(panel, "lblRigo03",
                           QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."),
                           QRect(16, 442, 801, 18), Crimson);
    // Only when asked for: without the count line lblTrovate stays null in the returned struct.
    if (withCount) {
        p.lblTrovate = textLine(panel, "lblTrovate", QStringLiteral("Il presente elenco contiene 0 schede."),
                                QRect(16, 464, 801, 18), DarkCyan);
    }
    p.btnStampa = button(panel, "btnStampa", QStringLiteral("Stampa"), QRect(587, 487, 110, 32));
    p.btnChiudi = button(panel, "btnChiudi", QStringLiteral("Chiudi"), QRect(707, 487, 110, 32));

    // Copied out of p for the lambda, since p itself is returned by value and the lambda outlives
    // this call.
    QPushButton *trova = p.btnTrova;
    // Swallowed, so that the dialog's default button does not run as well:
    // Return only takes the user to Trova.
    onReturn(p.txtTrova, [trova]() { trova->setFocus(Qt::TabFocusReason); }, true);
    return p;
}

// For 3 lines this gives "Il presente riepilogo contiene 3 schede.".
QString resultCountText(int lines)
{
    return QStringLiteral("Il presente riepilogo contiene ") + QString::number(lines) + QStringLiteral(" schede.");
}

// ---- the filter panel ----------------------------------------------------------------

FilterPanel buildFilterPanel(QWidget *panel, const QList<FilterField> &fields)
{
    FilterPanel p;
    p.lblRigo04 = textLine(panel, "lblRigo04",
                           QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle "
                                          "schede da trovare e premere il pulsante Cerca."),
                           QRect(16, 16, 801, 18));
    p.lblRigo05 = textLine(panel, "lblRigo05", QStringLiteral("Lasciare in bianco tutti gli altri campi."),
                           QRect(16, 36, 801, 18));
    p.lblRigo06 = textLine(panel, "lblRigo06",
                           QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."),
                           QRect(16, 56, 801, 18));

    // Field i goes to column i % 2 and row i / 2, rows 68 pixels apart from top 96: the fifth
    // field, i = 4, sits in the left column with its caption at 232 (96 + 2 * 68) and its edit 22
    // lower, at 254.
    const int columnLeft[2] = {24, 428};
    const int columnWidth = 381;
    for (int i = 0; i < fields.size(); ++i) {
        const int column = i % 2;
        const int top = 96 + (i / 2) * 68;
        // The number is padded to two digits with zeros, so the first caption is lblCampo01 and
        // the tenth lblCampo10; the caption text is read as UTF-8, the edit's name as Latin-1.
        QLabel *caption = addLabel(panel, QStringLiteral("lblCampo%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                   QString::fromUtf8(fields[i].caption),
                                   QRect(columnLeft[column], top, columnWidth, 20),
                                   verdana(12));
        QLineEdit *edit = boldEdit(panel, QString::fromLatin1(fields[i].edit),
                                   QRect(columnLeft[column], top + 22, columnWidth, 30));
        addFocusFrame(edit);
        p.captions.append(caption);
        p.edits.append(edit);
    }
    // Tab walks the edits in table order, each one after the one before it.
    for (int i = 1; i < p.edits.size(); ++i)
        QWidget::setTabOrder(p.edits[i - 1], p.edits[i]);
    returnChain(QList<QWidget *>(p.edits.cbegin(), p.edits.cend()));

    p.lblAttendere = textLine(panel, "lblAttendere", QStringLiteral("Ricerca schede in corso. Attendere..."),
                              QRect(24, 448, 500, 20), DarkCyan);
    p.lblAttendere->hide();
    p.btnAnnulla = button(panel, "btnAnnulla", QStringLiteral("Chiudi"), QRect(587, 487, 110, 32));
    p.btnCerca = button(panel, "btnCerca", QStringLiteral("Cerca"), QRect(707, 487, 110, 32));
    // The guard keeps an empty table from calling last() on an empty list; the two buttons are
    // then still chained to each other.
    if (!p.edits.isEmpty())
        QWidget::setTabOrder(p.edits.last(), p.btnAnnulla);
    QWidget::setTabOrder(p.btnAnnulla, p.btnCerca);
    p.lblConta = hiddenLabel(panel, "lblConta", QStringLiteral("0"));
    p.lblMemory = hiddenLabel(panel, "lblMemory", QStringLiteral("lblMemory"));

    QLabel *notice = p.lblAttendere;
    // The watcher returns false, so the press still reaches the button and its click goes on as
    // usual; it reacts to the press, not to clicked, so the notice is up before the click's
    // handler starts.
    watch(p.btnCerca, [notice](QObject *, QEvent *event) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            notice->show();
            // Painted now: the click's scan holds the event loop until it ends.
            notice->repaint();
        }
        return false;
    });
    return p;
}

// Counts by trimmed text, so an edit holding only spaces counts as empty; an empty list of edits
// gives 0.
int countFilledFilters(const QList<QLineEdit *> &edits)
{
    int n = 0;
    for (const QLineEdit *edit : edits) {
        if (!TrimText(edit->text()).isEmpty())
            ++n;
    }
    return n;
}

} // namespace kit
