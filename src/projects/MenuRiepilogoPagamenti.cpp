/*
 * Collects the parameters of the cost summary and opens the result window with them. The year box
 * feeds the two year labels shown at each end of the interval. The day and month fields are
 * drop-down lists: typing into them is refused, and any text that is not one of their items is
 * cleared when the field is left. "Visualizza riepilogo" checks the fields in a fixed order and
 * stops at the first failure through refuse(); it then builds both ends as dates in hidden labels,
 * checks that they exist and are in order, and runs TfrmRiepPagamenti modally with a
 * CostSummaryRequest. The waiting notice goes up on the mouse press before the click and comes
 * down on every refusal and when the result window finishes.
 */
#include "projects/MenuRiepilogoPagamenti.h"

#include "common/Clock.h"
#include "common/FormatSettings.h"
#include "common/ProjectRecord.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "projects/ProjectLook.h"
#include "projects/RiepPagamenti.h"
#include "shell/Controls.h"
#include "shell/DeferredContents.h"
#include "shell/FieldKeys.h"
#include "shell/FocusFrame.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QShowEvent>

using projectlook::verdana;

namespace {

const QColor darkBlue(0x00, 0x00, 0x8B);
const QColor darkCyan(0x00, 0x8B, 0x8B);
const QColor ink(0x10, 0x24, 0x3f);

// An editable combo whose list never grows: NoInsert keeps Return from adding the typed text as an
// item. The length cap sets how much fits in the edit (2 for days, 9 for months, the length of
// "Settembre"), and index -1 leaves the field empty at the start.
QComboBox *addComboEdit(QWidget *parent, const QString &name, const QStringList &items, int maxLength,
                        const QRect &geometry)
{
    auto *combo = kit::named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setMaxVisibleItems(12);
    combo->lineEdit()->setMaxLength(maxLength);
    combo->setFont(verdana(14, true));
    combo->lineEdit()->setFont(verdana(14, true));
    combo->setGeometry(geometry);
    combo->setCurrentIndex(-1);
    // No completion: a text pasted in stays as it is (GENNAIO is accepted
    // and keeps its capitals) until the field's own exit checks it.
    combo->setCompleter(nullptr);
    return combo;
}

// Nothing can be typed into the day and month fields: a value is chosen from
// the drop-down list. Return moves on; Tab and the keys that open the list
// still work.
void chooseOnly(QComboBox *combo, QWidget *next)
{
    // The handler receives only the key code and its text, so Alt is read from QApplication's
    // state at the moment of the press, not from the event.
    kit::onKeyPress(combo, [next](int key, const QString &) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        const bool opensList = key == Qt::Key_F4
            || ((key == Qt::Key_Down || key == Qt::Key_Up)
                && (QApplication::keyboardModifiers() & Qt::AltModifier));
        return !(key == Qt::Key_Tab || key == Qt::Key_Backtab || opensList);
    });
}

// Two-digit, zero-padded day numbers from "01" to "31", the same list for every month. Whether the
// day exists in the chosen month is checked only once the dates are built: "31" with "Aprile"
// passes here.
QStringList dayItems()
{
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days.append(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    return days;
}

QLabel *addFieldTitle(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    return kit::addLabel(parent, name, text, geometry, verdana(14, true), ink);
}

} // namespace

// A month's position in this list gives its number: monthNumber() turns index i into i + 1.
QStringList TfrmMenuRiepilogoPagamenti::monthNames()
{
    return {QStringLiteral("Gennaio"),   QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
            QStringLiteral("Aprile"),    QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
            QStringLiteral("Luglio"),    QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
            QStringLiteral("Ottobre"),   QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
}

// Both sides are trimmed and lowered before comparing, so " MARZO " matches "Marzo" at index 2 and
// gives "03". Any text that matches no month, the empty text included, gives an empty string,
// which callers read as "no month".
QString TfrmMenuRiepilogoPagamenti::monthNumber(const QString &name)
{
    const QString wanted = LowerAscii(TrimText(name));
    const QStringList names = monthNames();
    for (int i = 0; i < names.size(); ++i) {
        if (LowerAscii(names.at(i)) == wanted)
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    }
    return QString();
}

// As in the year chooser, the controls are built on first use through the lazy ui member, inside
// the frame's content container.
TfrmMenuRiepilogoPagamenti::TfrmMenuRiepilogoPagamenti(QWidget *parent) : kit::LazyWindow(parent)
{
    QWidget *container = projectlook::setupMainWindow(this, QStringLiteral("frmMenuRiepilogoPagamenti"),
                                                      QStringLiteral("Corvalume - Riepilogo costi"));
    kit::buildContents(this, [this, container]() { buildControls(container); });
}

void TfrmMenuRiepilogoPagamenti::buildControls(QWidget *container)
{
    kit::addPicture(container, QStringLiteral("imgTitolo"), QStringLiteral(":/pictures/avvio_tessera_riepilogo.svg"),
                    QRect(40, 34, 90, 79));
    ui->lblInfo01 = kit::addLabel(container, QStringLiteral("lblInfo01"),
                                  QStringLiteral("Questa applicazione consente di visualizzare lo storico dei versamenti "
                                                 "effettuati in un anno solare indicando, all'occorrenza, l'ambito di"),
                                  QRect(146, 40, 830, 20), verdana(12), ink);
    ui->Label1 = kit::addLabel(container, QStringLiteral("Label1"),
                               QStringLiteral("appartenenza dei progetti e specificando un intervallo di tempo."),
                               QRect(146, 60, 830, 20), verdana(12), ink);
    ui->lblInfo02 = kit::addLabel(container, QStringLiteral("lblInfo02"),
                                  QStringLiteral("Compilare i campi sottostanti e premere il pulsante Visualizza riepilogo."),
                                  QRect(146, 94, 830, 22), verdana(12, true), ink);

    // Year and scope.
    QFrame *shpAnno = projectlook::addBox(container, QStringLiteral("shpAnno"), QRect(40, 150, 915, 170));
    ui->lblCampo01 = kit::addLabel(shpAnno, QStringLiteral("lblCampo01"),
                                   QStringLiteral("Indicare l'anno solare di interesse e l'ambito dei progetti da riepilogare."),
                                   QRect(24, 16, 870, 22), verdana(13), ink);
    ui->lblCampo02 = kit::addLabel(shpAnno, QStringLiteral("lblCampo02"),
                                   QStringLiteral("Per ottenere lo storico di tutti i versamenti effettuati, non indicare "
                                                  "nessun ambito."),
                                   QRect(24, 40, 870, 22), verdana(13), ink);
    ui->titAnno = addFieldTitle(shpAnno, QStringLiteral("titAnno"), QStringLiteral("Anno:"), QRect(24, 84, 120, 24));
    ui->txtAnno = kit::named(new QLineEdit(shpAnno), QStringLiteral("txtAnno"));
    ui->txtAnno->setFont(verdana(14, true));
    ui->txtAnno->setGeometry(24, 112, 90, 30);
    ui->txtAnno->setAlignment(Qt::AlignCenter);
    ui->txtAnno->setMaxLength(4);
    ui->titTipologia = addFieldTitle(shpAnno, QStringLiteral("titTipologia"), QStringLiteral("Ambito:"),
                                     QRect(160, 84, 200, 24));
    ui->txtTipologia = kit::named(new QLineEdit(shpAnno), QStringLiteral("txtTipologia"));
    ui->txtTipologia->setFont(verdana(14, true));
    ui->txtTipologia->setGeometry(160, 112, 560, 30);
    ui->txtTipologia->setMaxLength(50);

    // The interval.
    QFrame *shpIntervallo = projectlook::addBox(container, QStringLiteral("shpIntervallo"), QRect(40, 340, 915, 190));
    ui->lblCampo03 = kit::addLabel(shpIntervallo, QStringLiteral("lblCampo03"),
                                   QStringLiteral("Indicare l'intervallo di tempo relativo al periodo da riepilogare."),
                                   QRect(24, 16, 870, 22), verdana(13), ink);

    // The two ends of the interval, alike but for their names ("...Inizio", "...Fine").
    struct End
    {
        QString suffix;
        QString caption;
        int left;
        QGroupBox *&group;
        QLabel *&titDay;
        QComboBox *&day;
        QLabel *&titMonth;
        QComboBox *&month;
        QLabel *&year;
        QLabel *&date;
    };
    // The reference members bind to the ui pointers themselves, so the assignments through
    // e.group, e.day and the rest in the loop fill the Controls fields. The array is const, but
    // the pointers it refers to are not.
    const End ends[] = {
        {QStringLiteral("Inizio"), QStringLiteral(" Data inizio intervallo: "), 24, ui->grpDataInizio, ui->titGiornoInizio,
         ui->txtGiornoInizio, ui->titMeseInizio, ui->txtMeseInizio, ui->lblAnnoInizio, ui->lblDataInizio},
        {QStringLiteral("Fine"), QStringLiteral(" Data fine intervallo: "), 467, ui->grpDataFine, ui->titGiornoFine,
         ui->txtGiornoFine, ui->titMeseFine, ui->txtMeseFine, ui->lblAnnoFine, ui->lblDataFine},
    };
    for (const End &e : ends) {
        // Each object name is the stem plus the suffix, for example "txtGiorno" + "Inizio" gives
        // "txtGiornoInizio", the same as the Controls field it fills.
        e.group = kit::named(new QGroupBox(e.caption, shpIntervallo), QStringLiteral("grpData") + e.suffix);
        e.group->setFont(verdana(13, true));
        e.group->setGeometry(e.left, 52, 424, 116);
        e.group->setStyleSheet(QStringLiteral("QGroupBox { color: #10243f; }"));
        e.titDay = addFieldTitle(e.group, QStringLiteral("titGiorno") + e.suffix, QStringLiteral("Giorno:"),
                                 QRect(20, 34, 90, 24));
        e.day = addComboEdit(e.group, QStringLiteral("txtGiorno") + e.suffix, dayItems(), 2, QRect(20, 66, 80, 32));
        e.titMonth = addFieldTitle(e.group, QStringLiteral("titMese") + e.suffix, QStringLiteral("Mese:"),
                                   QRect(124, 34, 90, 24));
        e.month = addComboEdit(e.group, QStringLiteral("txtMese") + e.suffix, monthNames(), 9, QRect(124, 66, 170, 32));
        // Shows the placeholder ANNO until showEvent or txtAnnoChanged() puts the year in; each
        // end's date takes its year from this label, not from the year box.
        e.year = kit::addLabel(e.group, QStringLiteral("lblAnno") + e.suffix, QStringLiteral("ANNO"),
                               QRect(314, 66, 96, 32), verdana(18, true), darkBlue);
        e.year->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        // A hidden store for this end's assembled date, parented to the window rather than the
        // group. btnVisualizzaClick fills it and passes its text on in the request.
        e.date = kit::named(new QLabel(this), QStringLiteral("lblData") + e.suffix);
        e.date->hide();
    }

    // A hidden store for the archive path of the last request that passed every check.
    ui->lblFile = kit::named(new QLabel(this), QStringLiteral("lblFile"));
    ui->lblFile->hide();

    ui->lblAttendere = kit::addLabel(container, QStringLiteral("lblAttendere"),
                                     QStringLiteral("Caricamento riepilogo in corso. Attendere..."),
                                     QRect(40, 560, 520, 26), verdana(12), darkCyan);
    // Stays hidden until a mouse press on the view button; see eventFilter.
    ui->lblAttendere->hide();

    ui->btnEsci = kit::named(new QPushButton(QStringLiteral("Esci"), container), QStringLiteral("btnEsci"));
    ui->btnEsci->setFont(verdana(13));
    ui->btnEsci->setGeometry(615, 554, 120, 36);
    kit::setHandCursor(ui->btnEsci);
    ui->btnVisualizza = kit::named(new QPushButton(QStringLiteral("Visualizza riepilogo"), container),
                                   QStringLiteral("btnVisualizza"));
    ui->btnVisualizza->setFont(verdana(13));
    ui->btnVisualizza->setGeometry(755, 554, 200, 36);
    kit::setHandCursor(ui->btnVisualizza);

    // The year labels follow the year box both on each key release and when the field is left, so
    // a year that changes without a key release still reaches them once focus moves away.
    ui->effAnno = kit::addFocusFrame(ui->txtAnno, [this]() { txtAnnoChanged(); });
    ui->effTipologia = kit::addFocusFrame(ui->txtTipologia);
    // A day or month that is not one of the list's (pasted in) is removed
    // when the field is left.
    for (QComboBox *day : {ui->txtGiornoInizio, ui->txtGiornoFine}) {
        QFrame *frame = kit::addFocusFrame(day, [day]() {
            // The list holds zero-padded text, so a pasted "7" is cleared while "07" stays;
            // because of the trim, " 07 " also stays, and buildDate trims it again.
            if (!dayItems().contains(TrimText(day->currentText())))
                day->clearEditText();
        });
        (day == ui->txtGiornoInizio ? ui->effGiornoInizio : ui->effGiornoFine) = frame;
    }
    for (QComboBox *month : {ui->txtMeseInizio, ui->txtMeseFine}) {
        // monthNumber() ignores case, so "GENNAIO" survives this exit check and is converted to
        // its number only when the date is built.
        QFrame *frame = kit::addFocusFrame(month, [month]() {
            if (monthNumber(month->currentText()).isEmpty())
                month->clearEditText();
        });
        (month == ui->txtMeseInizio ? ui->effMeseInizio : ui->effMeseFine) = frame;
    }

    // The Tab order is year, scope, start day, start month, end day, end month, then Esci before
    // Visualizza.
    setTabOrder(ui->txtAnno, ui->txtTipologia);
    setTabOrder(ui->txtTipologia, ui->txtGiornoInizio);
    setTabOrder(ui->txtGiornoInizio, ui->txtMeseInizio);
    setTabOrder(ui->txtMeseInizio, ui->txtGiornoFine);
    setTabOrder(ui->txtGiornoFine, ui->txtMeseFine);
    setTabOrder(ui->txtMeseFine, ui->btnEsci);
    setTabOrder(ui->btnEsci, ui->btnVisualizza);

    // Only digits reach the year box, and Return there moves on to the scope field.
    kit::installKeyFilter(ui->txtAnno, kit::KeyFilter::Digits, ui->txtTipologia);
    kit::onKeyRelease(ui->txtAnno, [this]() { txtAnnoChanged(); });
    kit::onReturn(ui->txtTipologia, [this]() { ui->txtGiornoInizio->setFocus(Qt::TabFocusReason); }, true);
    chooseOnly(ui->txtGiornoInizio, ui->txtMeseInizio);
    chooseOnly(ui->txtMeseInizio, ui->txtGiornoFine);
    chooseOnly(ui->txtGiornoFine, ui->txtMeseFine);
    // Return in the last month field goes straight to Visualizza, skipping Esci.
    chooseOnly(ui->txtMeseFine, ui->btnVisualizza);

    // The notice goes up as the mouse button goes down, so that it is on the
    // screen while the click's scan runs.
    ui->btnVisualizza->installEventFilter(this);
    connect(ui->btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepilogoPagamenti::btnVisualizzaClick);
    connect(ui->btnEsci, &QPushButton::clicked, this, &TfrmMenuRiepilogoPagamenti::btnEsciClick);
}

void TfrmMenuRiepilogoPagamenti::txtAnnoChanged()
{
    // The year is trimmed and copied to both labels, so the two ends always share the same year
    // text, even while it is still incomplete.
    const QString year = TrimText(ui->txtAnno->text());
    ui->lblAnnoInizio->setText(year);
    ui->lblAnnoFine->setText(year);
}

void TfrmMenuRiepilogoPagamenti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Both the selection and any text left in the edit are emptied, so every showing started by
    // the program begins with a blank interval.
    for (QComboBox *combo : {ui->txtGiornoInizio, ui->txtMeseInizio, ui->txtGiornoFine, ui->txtMeseFine}) {
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    ui->txtTipologia->clear();
    // setText() is not a key release, so the two year labels are set here directly rather than
    // through txtAnnoChanged(). Focus goes to the scope field because the year is already filled
    // in.
    const QString year = Clock::today().toString(QStringLiteral("yyyy"));
    ui->txtAnno->setText(year);
    ui->lblAnnoInizio->setText(year);
    ui->lblAnnoFine->setText(year);
    ui->txtTipologia->setFocus(Qt::OtherFocusReason);
}

QString TfrmMenuRiepilogoPagamenti::buildDate(QComboBox *day, QComboBox *month, QLabel *year)
{
    // Example: day "05", month "marzo" and year label Y give "05" + separator + "03" + separator +
    // Y. The day is not checked here, so an unknown month is the only cause of an empty result; an
    // impossible day is left to IsDate().
    const QString number = monthNumber(month->currentText());
    if (number.isEmpty())
        return QString();
    // Written with the system's date separator, like every date the program
    // writes, so that it converts back on systems that do not use "/".
    const QChar separator = FormatSettings::dateSeparator();
    return TrimText(day->currentText()) + separator + number + separator + TrimText(year->text());
}

void TfrmMenuRiepilogoPagamenti::refuse(bool plainBox, const QString &text, QWidget *focus)
{
    // plainBox chooses the plain message box over the warning box.
    if (plainBox)
        platform::plain(this, text);
    else
        platform::warning(this, text);
    // A null focus leaves the focus where it was.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    // Hidden because the mouse press that led to this click has already shown the notice.
    ui->lblAttendere->hide();
}

void TfrmMenuRiepilogoPagamenti::btnVisualizzaClick()
{
    const QString validDate = QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare una data valida.");
    const QString blankLine = QStringLiteral("\n\r\n\r");
    // Cleared first, so a refused click never leaves a date from an earlier attempt in the hidden
    // labels.
    ui->lblDataInizio->clear();
    ui->lblDataFine->clear();

    // The length is taken untrimmed; with digits only, any year shorter than four digits stops
    // here with focus on the year box.
    if (ui->txtAnno->text().size() != 4)
        return refuse(false, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."), ui->txtAnno);

    const struct
    {
        QComboBox *field;
        const char *what;
    } required[] = {
        {ui->txtGiornoInizio, "il giorno di inizio"},
        {ui->txtMeseInizio, "il mese di inizio"},
        {ui->txtGiornoFine, "il giorno di fine"},
        {ui->txtMeseFine, "il mese di fine"},
    };
    // Checked in tab order, start day first; the first empty field gets the message, naming it
    // through what, and receives the focus.
    for (const auto &r : required) {
        if (TrimText(r.field->currentText()).isEmpty())
            return refuse(false,
                          QStringLiteral("Attenzione: indicare %1 intervallo selezionandolo dall'elenco a cascata.")
                              .arg(QString::fromLatin1(r.what)),
                          r.field);
    }

    // The start date is built and checked before the end one, so when both are impossible only the
    // start is reported, with focus on its day field.
    ui->lblDataInizio->setText(buildDate(ui->txtGiornoInizio, ui->txtMeseInizio, ui->lblAnnoInizio));
    if (!IsDate(ui->lblDataInizio->text()))
        return refuse(true,
                      QStringLiteral("Attenzione: la data ") + TrimText(ui->lblDataInizio->text())
                          + QStringLiteral(" di inizio intervallo non esiste.") + blankLine + validDate,
                      ui->txtGiornoInizio);
    ui->lblDataFine->setText(buildDate(ui->txtGiornoFine, ui->txtMeseFine, ui->lblAnnoFine));
    if (!IsDate(ui->lblDataFine->text()))
        return refuse(true,
                      QStringLiteral("Attenzione: la data ") + TrimText(ui->lblDataFine->text())
                          + QStringLiteral(" di fine intervallo non esiste.") + blankLine + validDate,
                      ui->txtGiornoFine);

    // Both texts passed IsDate() above before being dereferenced here. An end equal to the start
    // is accepted; an end before it is refused and the focus is left alone.
    if (*TextToDate(ui->lblDataInizio->text()) > *TextToDate(ui->lblDataFine->text()))
        return refuse(true,
                      QStringLiteral("Attenzione: la data di fine intervallo (") + TrimText(ui->lblDataFine->text())
                          + QStringLiteral(") non può essere anteriore a quella di inizio intervallo (")
                          + TrimText(ui->lblDataInizio->text()) + QStringLiteral(").") + blankLine
                          + QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare un "
                                           "intervallo di tempo valido."),
                      nullptr);

    // The year's own archive; the result window creates it when missing.
    const QString archive = YearArchivePath(TrimText(ui->txtAnno->text()));
    // The path is built from the trimmed year, the same year text that both dates carry.
    ui->lblFile->setText(archive);

    // The scope goes untrimmed and may be empty, which the window's text presents as asking for
    // every payment; the dates go as the separator-based text built above.
    const CostSummaryRequest request{archive, ui->txtTipologia->text(), ui->lblDataInizio->text(),
                                     ui->lblDataFine->text()};
    // However the result window goes, the waiting notice goes with it.
    platform::runModal<TfrmRiepPagamenti>(
        this, [&](TfrmRiepPagamenti &result) { result.setRequest(request); },
        [this](TfrmRiepPagamenti &, int) { ui->lblAttendere->hide(); });
}

bool TfrmMenuRiepilogoPagamenti::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse button, as on the searches' buttons.
    if (watched == ui->btnVisualizza
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // Only mouse presses and double clicks are watched, so activating the button from the
        // keyboard shows no notice.
        ui->lblAttendere->show();
        // Drawn now: the click that follows blocks the window while it scans.
        ui->lblAttendere->repaint();
    }
    // The filter only watches: the base returns false, so the press still reaches the button and
    // produces its click.
    return QWidget::eventFilter(watched, event);
}

void TfrmMenuRiepilogoPagamenti::btnEsciClick() { close(); }

void TfrmMenuRiepilogoPagamenti::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Every close on screen leads back to the start screen; a close while the window is hidden
    // emits nothing.
    if (!kit::closedWhileHidden(this))
        emit startScreenWanted();
}
