/*
 * Shows a cost summary of the year's project archive for the date interval and optional scope
 * handed over by setRequest(), which must come before the window is first shown. The first
 * non-spontaneous show runs subScan(), which streams each matching line into the result list and
 * then fills the total and interval labels. Trova searches the list. Stampa lays the list out in
 * pages and prints each copy as a separate job. A failed scan leaves its message in m_unread,
 * which later blocks printing, and hiding the window clears the list.
 */
#include "projects/RiepPagamenti.h"

#include "common/Clock.h"
#include "common/CostSummary.h"
#include "common/FormatSettings.h"
#include "common/MemoryRoom.h"
#include "common/RecordFile.h"
#include "common/ResultList.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "projects/ProjectLook.h"
#include "shell/Controls.h"
#include "shell/FocusFrame.h"
#include "shell/Guida.h"
#include "shell/Pictures.h"
#include "shell/ResultListKit.h"
#include "shell/UnfinishedRead.h"

#include <QHideEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <cmath>
#include <new>

using projectlook::verdana;

namespace {

const QColor maroon(0x80, 0x00, 0x00);
const QColor ink(0x10, 0x24, 0x3f);

// Placeholder texts: the scope title when no scope is given, the interval until a scan succeeds,
// and the total at start and after a failed scan.
const QString NoScope = QStringLiteral("Tutti gli ambiti");
const QString NoInterval = QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa");
const QString ZeroTotal = QStringLiteral("0,00");

// Maps each role in the printout to Courier New at its size and style. printOneCopy may later
// shrink the Line font, but it never changes the others.
QFont printFont(CostSummary::PrintFont kind)
{
    using CostSummary::PrintFont;
    QFont font(QStringLiteral("Courier New"));
    switch (kind) {
    case PrintFont::Title:
        font.setPointSize(14);
        font.setBold(true);
        font.setUnderline(true);
        break;
    case PrintFont::Line:
        font.setPointSize(10);
        break;
    case PrintFont::Closing:
        font.setPointSize(12);
        font.setBold(true);
        break;
    case PrintFont::ClosingUnderlined:
        font.setPointSize(12);
        font.setBold(true);
        font.setUnderline(true);
        break;
    }
    return font;
}

QPushButton *addButton(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *button = kit::named(new QPushButton(text, parent), name);
    button->setFont(verdana(13));
    button->setGeometry(geometry);
    // Return in the find box must not press a button of the dialog.
    button->setAutoDefault(false);
    kit::setHandCursor(button);
    return button;
}

} // namespace

// Builds every control at a fixed pixel geometry on the container prepared by projectlook.
// Scanning waits for the first show, so the request set after construction is the one used.
TfrmRiepPagamenti::TfrmRiepPagamenti(QWidget *owner) : QDialog(owner)
{
    QWidget *container = projectlook::setupMainWindow(this, QStringLiteral("frmRiepPagamenti"),
                                                      QStringLiteral("Corvalume - Visualizzazione riepilogo costi"));

    QFrame *shpTitolo = kit::addRectangle(container, QStringLiteral("shpTitolo"), QRect(40, 24, 915, 44),
                                          QColor(0x17, 0x3f, 0x70));
    lblTipologia = kit::addLabel(shpTitolo, QStringLiteral("lblTipologia"), QStringLiteral("Riepilogo costi - Ambito:"),
                                 QRect(16, 0, 290, 44), verdana(12, true), Qt::white);
    QFrame *shpAmbito = kit::addRectangle(shpTitolo, QStringLiteral("shpAmbito"), QRect(306, 7, 600, 30), Qt::white);
    titTipologia = kit::addLabel(shpAmbito, QStringLiteral("titTipologia"), NoScope, QRect(10, 0, 584, 30),
                                 verdana(12, true), maroon);

    lblRigo01 = kit::addLabel(container, QStringLiteral("lblRigo01"),
                              QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco "
                                             "da cercare e premere il pulsante Trova."),
                              QRect(40, 82, 915, 20), verdana(12), ink);
    lblRigo02 = kit::addLabel(container, QStringLiteral("lblRigo02"),
                              QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di "
                                             "ricerca, fare di nuovo clic su Trova."),
                              QRect(40, 102, 915, 20), verdana(12), ink);
    txtTrova = kit::named(new QLineEdit(container), QStringLiteral("txtTrova"));
    txtTrova->setFont(verdana(12, true));
    txtTrova->setGeometry(44, 132, 760, 26);
    effTrova = kit::addFocusFrame(txtTrova);
    btnTrova = addButton(container, QStringLiteral("btnTrova"), QStringLiteral("Trova"), QRect(835, 128, 120, 34));

    lstRecords = kit::addResultList(container, QRect(40, 176, 915, 370));

    QFrame *shpTotali = projectlook::addBox(container, QStringLiteral("shpTotali"), QRect(40, 558, 915, 72));
    infIntervallo = kit::addLabel(shpTotali, QStringLiteral("infIntervallo"), QStringLiteral("Intervallo selezionato:"),
                                  QRect(16, 8, 300, 26), verdana(14), ink);
    lblIntervallo = kit::addLabel(shpTotali, QStringLiteral("lblIntervallo"), NoInterval, QRect(320, 8, 579, 26),
                                  verdana(12, true), maroon);
    lblIntervallo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    infTotKmPercorsi = kit::addLabel(shpTotali, QStringLiteral("infTotKmPercorsi"), QStringLiteral("Totale costi:"),
                                     QRect(16, 38, 300, 26), verdana(14), ink);
    lblTotCosti = kit::addLabel(shpTotali, QStringLiteral("lblTotCosti"), ZeroTotal, QRect(320, 38, 579, 26),
                                verdana(12, true), maroon);
    lblTotCosti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    imgGuida = kit::addPictureButton(container, QStringLiteral("imgGuida"),
                                     QStringLiteral(":/pictures/progetti_guida.svg"), QRect(40, 638, 44, 44));
    imgGuida->setToolTip(QStringLiteral("Guida"));
    btnStampa = addButton(container, QStringLiteral("btnStampa"), QStringLiteral("Stampa riepilogo"),
                          QRect(655, 644, 170, 36));
    btnEsci = addButton(container, QStringLiteral("btnEsci"), QStringLiteral("Esci"), QRect(835, 644, 120, 36));

    // Hidden counter: subScan sets it to "1" when the request names a scope and to "0" otherwise.
    lblConta = kit::named(new QLabel(QStringLiteral("0"), this), QStringLiteral("lblConta"));
    lblConta->hide();

    // Tab order runs from the find box through the list to the two bottom buttons. The help
    // picture is not in this chain.
    setTabOrder(txtTrova, btnTrova);
    setTabOrder(btnTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnEsci);

    connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepPagamenti::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepPagamenti::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmRiepPagamenti::btnEsciClick);
    connect(imgGuida, &QAbstractButton::clicked, this, &TfrmRiepPagamenti::imgGuidaClick);
}

// Spontaneous shows, such as restoring from the task bar, never rescan. Because the flag is set
// before the scan, a second show does not scan again even if the first scan failed.
void TfrmRiepPagamenti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || scanned)
        return;
    scanned = true;
    subScan();
}

void TfrmRiepPagamenti::setRequest(const CostSummaryRequest &request) { m_request = request; }

// Both interval ends are parsed before anything on screen changes, so a bad date leaves the
// previous list untouched. The list is cleared only once the dates are valid, and Scan appends
// lines through the callback as it reads them. A throw halfway through therefore leaves the lines
// read so far in the list.
void TfrmRiepPagamenti::subScan()
{
    CostSummary::Totals totals;
    try {
        const QString &scope = m_request.scope;
        // Whether a scope counts as given is decided by CostSummary::HasScope, not by the raw
        // text. The same test picks between the trimmed scope and NoScope for the title.
        lblConta->setText(CostSummary::HasScope(scope) ? QStringLiteral("1") : QStringLiteral("0"));
        titTipologia->setText(CostSummary::HasScope(scope) ? TrimText(scope) : NoScope);

        // TextToDate yields no value for unreadable text. Either end missing is routed through the
        // same catch as archive failures, via ArchiveError("interval").
        const std::optional<QDate> from = TextToDate(m_request.from);
        const std::optional<QDate> to = TextToDate(m_request.to);
        if (!from || !to)
            throw ArchiveError("interval");
        lstRecords->clear();
        totals = CostSummary::Scan(TrimText(m_request.archive), {scope, *from, *to},
                                   [this](const QString &line) { kit::addResultLine(lstRecords, line); });
    } catch (const ArchiveError &error) {
        // An archive refused for what is under its name is named as such.
        scanFailed(error.refused() == FolderLinks::Refusal::None
                       ? QStringLiteral("Attenzione: il file di archivio non risulta accessibile.")
                       : ArchiveErrorMessage(error));
        return;
    } catch (const std::bad_alloc &) {
        scanFailed(MemoryShortMessage());
        return;
    }

    // Reached only after a complete scan, so the interval, focus and total shown below always
    // describe a whole list.
    kit::finishResultList(lstRecords);
    lblIntervallo->setText(QStringLiteral("Dal   ") + TrimText(m_request.from) + QStringLiteral("   al   ")
                           + TrimText(m_request.to));
    txtTrova->setFocus(Qt::OtherFocusReason);
    lblTotCosti->setText(CostSummary::TotalText(totals.total));
    // Both warnings can fire for one scan. Each one is queued separately, to appear after the
    // window is on screen.
    if (totals.unreadAmounts > 0)
        sayOnceShown(true, QStringLiteral("Attenzione: il totale dei costi non comprende gli importi versati che non "
                                          "è stato possibile leggere in una o più schede dell'elenco."));
    if (totals.unreadDates > 0)
        sayOnceShown(true, QStringLiteral("Attenzione: il riepilogo non comprende una o più schede dell'elenco la cui "
                                          "data di inizio non è stato possibile leggere."));
}

// The scan runs while the window is being shown: what it has to say comes
// once the summary is on the screen, over the list and total it concerns.
void TfrmRiepPagamenti::sayOnceShown(bool warning, const QString &text)
{
    kit::sayOnceShown(this, warning ? platform::MessageKind::Warning : platform::MessageKind::Plain, text);
}

// The lines read so far stay, to be looked at; nothing after them is
// trusted, and the summary is not printed as if it were whole.
void TfrmRiepPagamenti::scanFailed(const QString &text)
{
    // Besides resetting the total, keeping the text in m_unread makes every later Stampa repeat
    // this message instead of printing.
    lblTotCosti->setText(ZeroTotal);
    m_unread = text;
    sayOnceShown(false, text);
}

// The search key is kept under the cost-summary list kind, so it is separate from the keys of
// other result lists.
void TfrmRiepPagamenti::btnTrovaClick()
{
    kit::findInResultList(this, lstRecords, txtTrova->text(),
                          resultlist::LastSearchKey(resultlist::ListKind::CostSummary));
}

// Printing needs a complete scan, a non-empty list, a confirmation and a copy count, in that
// order. Cancelling the prompt or the printer dialog ends it silently.
void TfrmRiepPagamenti::btnStampaClick()
{
    if (!m_unread.isEmpty()) {
        platform::plain(this, m_unread);
        return;
    }
    if (lstRecords->count() == 0) {
        platform::plain(this, QStringLiteral("Operazione di stampa non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    if (!platform::confirm(this, QStringLiteral("Si vuole stampare il presente riepilogo?")))
        return;
    const std::optional<QString> answer =
        platform::prompt(this, QStringLiteral("Numero copie da stampare"), QStringLiteral("Copie:"), QStringLiteral("1"));
    if (!answer)
        return;
    QString copiesText = *answer;
    // A blank or non-numeric answer becomes one copy. For example, "abc" gives 1, while "3" passes
    // both tests and gives 3.
    if (TrimText(copiesText).isEmpty() || !IsStrANumber(copiesText))
        copiesText = QStringLiteral("1");
    bool fits = false;
    // Digits alone can still overflow an int. For example, "99999999999" passes IsStrANumber, but
    // toInt reports failure, so one copy is printed.
    int copies = copiesText.toInt(&fits);
    // More copies than a number can hold is taken as a mistyped count.
    if (!fits)
        copies = 1;

    platform::PrintRequest request;
    request.documentName = QStringLiteral("Riepilogo costi");
    request.copies = copies;
    std::unique_ptr<QPrinter> printer = platform::choosePrinter(this, request);
    if (!printer)
        return;
    // Set after the dialog, so that they hold whatever was chosen there.
    printer->setResolution(1200);
    platform::setOrientation(*printer, QPageLayout::Landscape);
    // Every copy is a job of its own; the printer must not multiply them.
    const int jobs = printer->copyCount();
    printer->setCopyCount(1);
    for (int i = 0; i < jobs; ++i) {
        // A copy that cannot start stops the loop, so the copies after it are not attempted
        // either.
        if (!printOneCopy(*printer)) {
            // Nothing was printed: saying nothing would look like success.
            platform::error(this, QStringLiteral("Attenzione: impossibile avviare la stampa sulla stampante scelta."));
            return;
        }
    }
}

// Draws one complete copy as a single job on the printer. It returns false only when the job
// cannot begin, and in that case nothing is drawn.
bool TfrmRiepPagamenti::printOneCopy(QPrinter &printer)
{
    using CostSummary::PrintFont;
    QPainter painter;
    if (!platform::beginJob(painter, printer))
        return false;
    // Solid black text on a transparent background, at full opacity.
    painter.setPen(QColor(0, 0, 0, 255));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setOpacity(1.0);

    // The height of a title line on this printer, rounded half to even, is the
    // advance of every line.
    const QFont titleFont = printFont(PrintFont::Title);
    // std::nearbyint uses the current rounding mode, which by default rounds half to even. For
    // example, a height of 120.5 device units gives an advance of 120.
    const int H = int(std::nearbyint(QFontMetricsF(titleFont, &printer).height()));
    const int width = printer.width();
    const int height = printer.height();

    // The three closing lines repeat the on-screen total and interval and add the moment of
    // printing, so each copy carries its own time.
    const QStringList closing = {
        QStringLiteral("TOTALE COSTI:  ") + TrimText(lblTotCosti->text()),
        QStringLiteral("INTERVALLO SELEZIONATO: ") + TrimText(lblIntervallo->text()),
        QStringLiteral("Stampa eseguita in data ") + DateToText(Clock::today()) + QStringLiteral(" alle ore ")
            + Clock::now().time().toString(QStringLiteral("HH:mm:ss")),
    };
    // LayOutPrintout assigns every text a page and a y position from the line advance H and the
    // page height. Nothing here re-checks that layout.
    const QList<CostSummary::PrintedText> texts = CostSummary::LayOutPrintout(
        QStringLiteral("Riepilogo costi - Ambito: ") + TrimText(titTipologia->text()), kit::resultLines(lstRecords),
        closing, H, height);

    // A whole line at size 10 is wider than a landscape A4 page: the amount
    // paid, at its end, would be cut off. The lines shrink until the longest
    // one fits between the margins.
    QFont lineFont = printFont(PrintFont::Line);
    // Margins of 200 device units on the left, right and bottom; at the 1200 dpi set in
    // btnStampaClick, that is a sixth of an inch. The top margin is whatever y the layout gives.
    const QRect area(QPoint(200, 0), QPoint(width - 200, height - 200));
    qreal widest = 0;
    for (const CostSummary::PrintedText &t : texts) {
        if (t.font == PrintFont::Line)
            widest = qMax(widest, QFontMetricsF(lineFont, &printer).horizontalAdvance(t.text));
    }
    if (widest > area.width())
        lineFont.setPointSizeF(std::floor(lineFont.pointSizeF() * area.width() / widest * 10) / 10);

    int page = 0;
    for (const CostSummary::PrintedText &t : texts) {
        // Pages are advanced until the text's page is reached. A text whose page is lower than the
        // current one is drawn on the current page.
        while (page < t.page) {
            printer.newPage();
            ++page;
        }
        painter.setFont(t.font == PrintFont::Line ? lineFont : printFont(t.font));
        // Each text gets a rectangle from its y down to the bottom margin, but TextSingleLine
        // keeps it on one line with no wrapping.
        painter.drawText(QRect(QPoint(area.left(), t.y), area.bottomRight()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.text);
    }
    painter.end();
    return true;
}

// Help shows the same title and paragraphs that helpTitle and helpParagraphs return.
void TfrmRiepPagamenti::imgGuidaClick() { TfrmGuida::ShowHelp(this, helpTitle(), helpParagraphs()); }

void TfrmRiepPagamenti::btnEsciClick() { close(); }

// However the window goes (Esci, Escape, the title bar), it closes the same way.
void TfrmRiepPagamenti::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Minimising sends a spontaneous hide, which keeps the list. Every real close clears it.
    if (event->spontaneous())
        return;
    lstRecords->clear();
}

// Title and paragraphs of the help window, fixed Italian text passed to TfrmGuida.
QString TfrmRiepPagamenti::helpTitle() { return QStringLiteral("Applicazione Riepilogo Costi."); }

QStringList TfrmRiepPagamenti::helpParagraphs()
{
    return {
        QStringLiteral("Il riepilogo dei costi riporta le spese effettivamente sostenute in un intervallo di tempo, "
                       "secondo quanto registrato nell'archivio annuale dei progetti. Vi si accede con il pulsante "
                       "Riepilogo costi della schermata iniziale, dove è possibile indicare l'ambito dei progetti e "
                       "si scelgono le date di inizio e di fine dell'intervallo; senza un ambito si ottiene lo "
                       "storico di tutti i progetti."),
        QStringLiteral("L'elenco mostra, per ogni progetto, il nome, lo stato di avanzamento, le date di inizio e di "
                       "scadenza, il responsabile e l'importo versato; l'importo complessivo si trova in fondo "
                       "all'elenco. Il riepilogo può essere stampato con il pulsante Stampa riepilogo."),
    };
}
