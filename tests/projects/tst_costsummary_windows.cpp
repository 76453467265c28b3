// The cost summary through its real windows over small archives: the start
// screen's tile, every check of the parameters in its order, the scan's
// scope and interval tests, the lines and their order, the total, damaged
// records, find-next, help and the printout on a recording printer.

#include "ProjectBytes.h"
#include "shell/ShellTestSupport.h"

#include "common/CostSummary.h"
#include "common/FormatSettings.h"
#include "common/ResultList.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/RiepPagamenti.h"
#include "shell/Avvio.h"
#include "shell/Guida.h"
#include "shell/Password.h"
#include "shell/ResultListKit.h"
#include "support/Controls.h"
#include "support/Faults.h"
#include "support/Readers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace shelltest;
using platform::MessageKind;
namespace pb = projectbytes;

namespace {

// Aggregate initialisation fills name, scope and start in that order. For example {"Punti", "",
// "10.03.2014"} leaves the due date, progress, manager and paid amount at the defaults below. With
// paid at "10,00", scopeAndInterval's total is ten times the number of lines listed.
struct Project
{
    QByteArray name, scope, start, due = "30/12/2014", progress = "In corso", manager = "Rossi Mario",
                                    paid = "10,00";
};

// Lays seven of the record's fields out through pb::record, with every other byte zero. An empty
// QByteArray leaves its field all zeros, which reads back as an empty value.
QByteArray recordOf(const Project &p)
{
    return pb::record({{pb::Name, p.name}, {pb::Scope, p.scope}, {pb::StartDate, p.start}, {pb::DueDate, p.due},
                       {pb::Progress, p.progress}, {pb::Manager, p.manager}, {pb::TotalPaid, p.paid}});
}

// What the result window showed while it was open.
struct Shown
{
    // The result list's lines in the order shown, as read through kit::resultLines.
    QStringList lines;
    // The texts of the result window's lblTotCosti, lblIntervallo, titTipologia and lblConta, in
    // that order.
    QString total, interval, scope, conta;
    bool focusOnFind = false;
    // Whether lblAttendere on the parameter window, not on the result window, was visible while
    // the summary was open.
    bool waitingNotice = false;
    // The session's message count at that moment, so it includes warnings given during the scan
    // before the window appeared.
    int messages = 0;
};

} // namespace

class TestCostSummaryWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<Session> s;
    // The parameter window, taken from the session in init. Each test reaches it through the start
    // screen's tile.
    TfrmMenuRiepilogoPagamenti *w = nullptr;
    // Runs inside the open result window, after what it showed is noted.
    std::function<void(TfrmRiepPagamenti *)> inResult;
    // Filled by the modal hook set in init and reset by viewSummary before each view, so values
    // from an earlier view cannot satisfy a check.
    Shown shown;

    // The 2014 archive in the session folder. Tests that use another year build the path from that
    // year instead.
    QString archive() const { return s->folder.file(QStringLiteral("2014.prg")); }
    // Records are concatenated in list order, so record n of the file is the list's n-th project.
    // The result list sorts them anyway.
    void writeArchive(const QList<Project> &projects)
    {
        QByteArray bytes;
        for (const Project &p : projects)
            bytes += recordOf(p);
        QVERIFY(pb::writeFile(archive(), bytes));
    }

    static void choose(QComboBox *combo, const QString &item)
    {
        // Picks by exact visible text. A missing item records a failure naming it and leaves the
        // combo as it was, rather than selecting index -1.
        const int index = combo->findText(item);
        QVERIFY2(index >= 0, qPrintable(item));
        combo->setCurrentIndex(index);
    }
    // The four combos are start day, start month, end day, end month, in that order. An empty item
    // clears a combo fully, to index -1 with no edit text, which is how the checks meet a missing
    // day or month.
    void setInterval(const QString &startDay, const QString &startMonth, const QString &endDay,
                     const QString &endMonth)
    {
        for (auto [combo, item] : {std::pair{ctl<QComboBox>(w, "txtGiornoInizio"), startDay}, std::pair{ctl<QComboBox>(w, "txtMeseInizio"), startMonth},
                                   std::pair{ctl<QComboBox>(w, "txtGiornoFine"), endDay}, std::pair{ctl<QComboBox>(w, "txtMeseFine"), endMonth}}) {
            if (item.isEmpty())
                combo->setCurrentIndex(-1), combo->clearEditText();
            else
                choose(combo, item);
        }
    }
    void setYear(const QString &year)
    {
        // The year is typed key by key into a focused, cleared field, so the field's digit filter
        // and the year labels react as they would to a user; setText would skip both.
        ctl<QLineEdit>(w, "txtAnno")->setFocus();
        ctl<QLineEdit>(w, "txtAnno")->clear();
        QTest::keyClicks(ctl<QLineEdit>(w, "txtAnno"), year);
    }
    // The view button pressed with the mouse; true when the result window opened.
    bool view()
    {
        // s->modal.shown names each modal window in the order shown. A longer list after the click
        // means the result window appeared.
        const int before = s->modal.shown.size();
        QTest::mouseClick(ctl<QPushButton>(w, "btnVisualizza"), Qt::LeftButton);
        return s->modal.shown.size() > before;
    }
    // Sets the scope and the interval, clears `shown` and clicks view. If no window opened it only
    // warns and returns the empty Shown, leaving the caller's comparisons to fail.
    Shown viewSummary(const QString &scope, const QString &from, const QString &fromMonth, const QString &to,
                      const QString &toMonth)
    {
        ctl<QLineEdit>(w, "txtTipologia")->setText(scope);
        setInterval(from, fromMonth, to, toMonth);
        shown = Shown();
        if (!view())
            qWarning("the result window did not open");
        return shown;
    }

private slots:
    void init()
    {
        // A fixed clock of 5 March 2014 at 10:00. It is why the year fields open on 2014 and why
        // the printout's date reads 05/03/2014 10:00:00.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2014, 3, 5), QTime(10, 0)));
        s = std::make_unique<Session>();
        w = s->windows->frmMenuRiepilogoPagamenti;
        inResult = nullptr;
        // Runs each time the result window is shown modally. It reads everything the tests compare
        // while that window is still open, then runs inResult for actions inside it.
        s->modal.on(QStringLiteral("TfrmRiepPagamenti"), [this](QDialog *dialog) {
            auto *r = qobject_cast<TfrmRiepPagamenti *>(dialog);
            // What the window says once it is on the screen.
            QCoreApplication::processEvents();
            shown.lines = kit::resultLines(ctl<kit::ResultListBox>(r, "lstRecords"));
            shown.total = ctl<QLabel>(r, "lblTotCosti")->text();
            shown.interval = ctl<QLabel>(r, "lblIntervallo")->text();
            shown.scope = ctl<QLabel>(r, "titTipologia")->text();
            shown.conta = ctl<QLabel>(r, "lblConta")->text();
            // Three ways of asking, so the find box counts whether or not the window is yet the
            // active one.
            shown.focusOnFind = QApplication::focusWidget() == ctl<QLineEdit>(r, "txtTrova") || ctl<QLineEdit>(r, "txtTrova")->hasFocus()
                || r->focusWidget() == ctl<QLineEdit>(r, "txtTrova");
            // `w` is the parameter window: this records whether its waiting notice stays up while
            // the summary is open.
            shown.waitingNotice = ctl<QLabel>(w, "lblAttendere")->isVisible();
            shown.messages = s->messages.count();
            if (inResult)
                inResult(r);
        });
        // The window is reached as a user reaches it: the password screen hidden, the start screen
        // shown, its tile clicked. The wait for activation makes the later focus checks
        // meaningful.
        s->windows->frmPassword->hide();
        s->windows->frmAvvio->show();
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "imgRiepilogo"), Qt::LeftButton);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        for (QWidget *x : {static_cast<QWidget *>(w), static_cast<QWidget *>(s->windows->frmAvvio)})
            x->hide();
        // Restores the '/' separator for the next test, because a test that changed it may have
        // stopped on a failed check before setting it back.
        FormatSettings::setDateSeparator(QLatin1Char('/'));
        // Fails the test if any window the test opened is still open. The clock goes last, after
        // the windows are gone.
        checkNothingLeftOpen(s);
        clock.reset();
    }

    void theTileShowsTheParametersAfresh()
    {
        QVERIFY(w->isVisible());
        QVERIFY(!s->windows->frmAvvio->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral(" Corvalume - Riepilogo costi"));
        QCOMPARE(ctl<QLineEdit>(w, "txtAnno")->text(), QStringLiteral("2014"));
        // Both interval labels start with the year field's 2014.
        QCOMPARE(ctl<QLabel>(w, "lblAnnoInizio")->text(), QStringLiteral("2014"));
        QCOMPARE(ctl<QLabel>(w, "lblAnnoFine")->text(), QStringLiteral("2014"));
        // Focus lands on the scope field, and its focus frame effTipologia shows.
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(w, "txtTipologia"));
        QVERIFY(ctl<QFrame>(w, "effTipologia")->isVisible());
        QVERIFY(!ctl<QLabel>(w, "lblAttendere")->isVisible());
        QVERIFY(!ctl<QLabel>(w, "lblFile")->isVisible() && !ctl<QLabel>(w, "lblDataInizio")->isVisible() && !ctl<QLabel>(w, "lblDataFine")->isVisible());
        // The day list holds 31 zero-padded items from "01". Months are listed by their Italian
        // names, "Dicembre" at index 11.
        QCOMPARE(ctl<QComboBox>(w, "txtGiornoInizio")->count(), 31);
        QCOMPARE(ctl<QComboBox>(w, "txtGiornoInizio")->itemText(0), QStringLiteral("01"));
        QCOMPARE(ctl<QComboBox>(w, "txtMeseFine")->itemText(11), QStringLiteral("Dicembre"));

        // What was left behind goes, except the last view's hidden labels.
        ctl<QLineEdit>(w, "txtTipologia")->setText(QStringLiteral("Sport"));
        setInterval(QStringLiteral("05"), QStringLiteral("Marzo"), QStringLiteral("09"), QStringLiteral("Aprile"));
        setYear(QStringLiteral("2013"));
        // Typing a year updates the start label at once.
        QCOMPARE(ctl<QLabel>(w, "lblAnnoInizio")->text(), QStringLiteral("2013"));
        // Set directly so that reopening can be checked to keep the last view's date label.
        ctl<QLabel>(w, "lblDataInizio")->setText(QStringLiteral("05/03/2013"));
        QTest::mouseClick(ctl<QPushButton>(w, "btnEsci"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(s->windows->frmAvvio->isVisible());

        // Reopened from the start screen's button rather than the tile. The year is back to 2014
        // and the scope and interval are empty, yet lblDataInizio still shows 05/03/2013.
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "btnRiepilogo"), Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(ctl<QLineEdit>(w, "txtAnno")->text(), QStringLiteral("2014"));
        QCOMPARE(ctl<QLabel>(w, "lblAnnoFine")->text(), QStringLiteral("2014"));
        QCOMPARE(ctl<QLineEdit>(w, "txtTipologia")->text(), QString());
        for (QComboBox *c : {ctl<QComboBox>(w, "txtGiornoInizio"), ctl<QComboBox>(w, "txtMeseInizio"), ctl<QComboBox>(w, "txtGiornoFine"), ctl<QComboBox>(w, "txtMeseFine")}) {
            QCOMPARE(c->currentText(), QString());
            QCOMPARE(c->currentIndex(), -1);
        }
        QCOMPARE(ctl<QLabel>(w, "lblDataInizio")->text(), QStringLiteral("05/03/2013"));

        // Closed through the title bar it goes back to the start screen too.
        w->close();
        QVERIFY(s->windows->frmAvvio->isVisible());
    }

    void keysAndTheReturnChain()
    {
        // Only digits go into the year, and the labels follow each key.
        ctl<QLineEdit>(w, "txtAnno")->setFocus();
        ctl<QLineEdit>(w, "txtAnno")->clear();
        // Only the digits survive: "2a0-1 6" becomes "2016", and both year labels follow each key.
        QTest::keyClicks(ctl<QLineEdit>(w, "txtAnno"), QStringLiteral("2a0-1 6"));
        QCOMPARE(ctl<QLineEdit>(w, "txtAnno")->text(), QStringLiteral("2016"));
        QCOMPARE(ctl<QLabel>(w, "lblAnnoInizio")->text(), QStringLiteral("2016"));
        QCOMPARE(ctl<QLabel>(w, "lblAnnoFine")->text(), QStringLiteral("2016"));

        // Nothing can be typed into the day and month fields.
        for (QComboBox *c : {ctl<QComboBox>(w, "txtGiornoInizio"), ctl<QComboBox>(w, "txtMeseInizio"), ctl<QComboBox>(w, "txtGiornoFine"), ctl<QComboBox>(w, "txtMeseFine")}) {
            c->setFocus();
            // Neither typed characters nor Backspace nor the Down arrow gives an empty combo any
            // text. Down would move to the next item in a plain QComboBox.
            QTest::keyClicks(c, QStringLiteral("12ma"));
            QTest::keyClick(c, Qt::Key_Backspace);
            QTest::keyClick(c, Qt::Key_Down);
            QCOMPARE(c->currentText(), QString());
        }
        choose(ctl<QComboBox>(w, "txtMeseInizio"), QStringLiteral("Marzo"));
        ctl<QComboBox>(w, "txtMeseInizio")->setFocus();
        // Once a month is chosen from the list, Delete and Backspace cannot clear it.
        QTest::keyClick(ctl<QComboBox>(w, "txtMeseInizio"), Qt::Key_Delete);
        QTest::keyClick(ctl<QComboBox>(w, "txtMeseInizio"), Qt::Key_Backspace);
        QCOMPARE(ctl<QComboBox>(w, "txtMeseInizio")->currentText(), QStringLiteral("Marzo"));

        // The list itself still opens from the keyboard.
        ctl<QComboBox>(w, "txtGiornoFine")->setFocus();
        // F4 opens the list. QTRY_VERIFY polls because the popup is not visible the moment the key
        // is sent.
        QTest::keyClick(ctl<QComboBox>(w, "txtGiornoFine"), Qt::Key_F4);
        QTRY_VERIFY(ctl<QComboBox>(w, "txtGiornoFine")->view()->isVisible());
        // Dropping the list down does not leave the field: its frame stays.
        QVERIFY(ctl<QFrame>(w, "effGiornoFine")->isVisible());
        ctl<QComboBox>(w, "txtGiornoFine")->hidePopup();
        QVERIFY(ctl<QFrame>(w, "effGiornoFine")->isVisible());

        // Return moves the focus one step along this chain, from the year to the view button.
        const QList<QWidget *> chain = {ctl<QLineEdit>(w, "txtAnno"),      ctl<QLineEdit>(w, "txtTipologia"), ctl<QComboBox>(w, "txtGiornoInizio"), ctl<QComboBox>(w, "txtMeseInizio"),
                                        ctl<QComboBox>(w, "txtGiornoFine"), ctl<QComboBox>(w, "txtMeseFine"),  ctl<QPushButton>(w, "btnVisualizza")};
        ctl<QLineEdit>(w, "txtAnno")->setFocus();
        // The loop stops one short, so Return is never pressed on the view button. That is why no
        // message appears and no modal window is shown.
        for (int i = 0; i + 1 < chain.size(); ++i) {
            QCOMPARE(QApplication::focusWidget(), chain.at(i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), ctl<QPushButton>(w, "btnVisualizza"));
        QCOMPARE(s->messages.count(), 0);
        QVERIFY(s->modal.shown.isEmpty());
        // Exactly one focus frame at a time.
        QVERIFY(!ctl<QFrame>(w, "effMeseFine")->isVisible());
        ctl<QComboBox>(w, "txtMeseFine")->setFocus();
        // Focusing the last combo shows its own frame while the year's and the end day's stay
        // hidden.
        QVERIFY(ctl<QFrame>(w, "effMeseFine")->isVisible());
        QVERIFY(!ctl<QFrame>(w, "effAnno")->isVisible() && !ctl<QFrame>(w, "effGiornoFine")->isVisible());
    }

    // Text put straight into a combo bypasses its key filter. Leaving the field keeps the text
    // only when it matches a list item: days need their leading zero ("7" and " 7" go), months
    // match in any case ("GENNAIO" stays as pasted), and a month's number such as "04" goes.
    void leavingADayOrMonthKeepsOnlyListItems_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a listed day") << false << "07" << "07";
        QTest::newRow("a day with a blank") << false << " 7" << "";
        QTest::newRow("day 32") << false << "32" << "";
        QTest::newRow("day 7 without zero") << false << "7" << "";
        QTest::newRow("a month") << true << "Aprile" << "Aprile";
        QTest::newRow("a month in capitals") << true << "GENNAIO" << "GENNAIO";
        QTest::newRow("not a month") << true << "Aprilee" << "";
        QTest::newRow("a month's number") << true << "04" << "";
    }
    void leavingADayOrMonthKeepsOnlyListItems()
    {
        QFETCH(bool, month);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QComboBox *field = month ? ctl<QComboBox>(w, "txtMeseFine") : ctl<QComboBox>(w, "txtGiornoInizio");
        field->setFocus();
        field->lineEdit()->setText(pasted);  // as a paste from the context menu
        // Moving the focus to the year is what makes the combo lose focus and run its check.
        ctl<QLineEdit>(w, "txtAnno")->setFocus();
        QCOMPARE(field->currentText(), kept);
    }

    // Rows follow the order in which the checks run. Each row fixes every earlier fault so the
    // next check is the one that fires. "no year" with an empty interval shows the year is checked
    // first, and "no start day" with everything else empty shows the start day is checked before
    // its month.
    void everyCheckInItsOrder_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("interval");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QStringList full = {"05", "Marzo", "09", "Aprile"};
        // Missing inputs give a Warning. Dates that do not exist, and an end before the start,
        // give a Plain message.
        const int warning = int(MessageKind::Warning);
        const int plain = int(MessageKind::Plain);
        // Appended, after two "\n\r" pairs, to every message about a date that does not exist.
        const QString valid = QStringLiteral("\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare una data valida.");
        QTest::newRow("year of three digits") << "201" << full << warning
            << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << "txtAnno";
        QTest::newRow("no year") << "" << QStringList{"", "", "", ""} << warning
            << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << "txtAnno";
        QTest::newRow("no start day") << "2014" << QStringList{"", "", "", ""} << warning
            << "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata."
            << "txtGiornoInizio";
        QTest::newRow("no start month") << "2014" << QStringList{"05", "", "", ""} << warning
            << "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata."
            << "txtMeseInizio";
        QTest::newRow("no end day") << "2014" << QStringList{"05", "Marzo", "", "Aprile"} << warning
            << "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata."
            << "txtGiornoFine";
        QTest::newRow("no end month") << "2014" << QStringList{"05", "Marzo", "09", ""} << warning
            << "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata."
            << "txtMeseFine";
        QTest::newRow("31 April") << "2014" << QStringList{"31", "Aprile", "09", "Aprile"} << plain
            << "Attenzione: la data 31/04/2014 di inizio intervallo non esiste." + valid << "txtGiornoInizio";
        QTest::newRow("29 February 2015") << "2015" << QStringList{"29", "Febbraio", "09", "Aprile"} << plain
            << "Attenzione: la data 29/02/2015 di inizio intervallo non esiste." + valid << "txtGiornoInizio";
        // Year 0000 passes the four-digit check but fails as a date: 05/03/0000 is reported as not
        // existing.
        QTest::newRow("year 0000") << "0000" << full << plain
            << "Attenzione: la data 05/03/0000 di inizio intervallo non esiste." + valid << "txtGiornoInizio";
        QTest::newRow("end 30 February") << "2016" << QStringList{"29", "Febbraio", "30", "Febbraio"} << plain
            << "Attenzione: la data 30/02/2016 di fine intervallo non esiste." + valid << "txtGiornoFine";
        QTest::newRow("end before start") << "2014" << QStringList{"02", "Gennaio", "01", "Gennaio"} << plain
            << "Attenzione: la data di fine intervallo (01/01/2014) non può essere anteriore a quella di inizio "
               "intervallo (02/01/2014).\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare un "
               "intervallo di tempo valido."
            << "btnVisualizza";  // where the click put it
    }
    void everyCheckInItsOrder()
    {
        QFETCH(QString, year);
        QFETCH(QStringList, interval);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        setYear(year);
        setInterval(interval.at(0), interval.at(1), interval.at(2), interval.at(3));
        // Marks the file label, so the test can see that a failed view never reaches the point of
        // setting the archive path.
        ctl<QLabel>(w, "lblFile")->setText(QStringLiteral("prima"));
        // Focus starts on the scope field, so the focus found afterwards is the one the failed
        // check chose.
        ctl<QLineEdit>(w, "txtTipologia")->setFocus();
        bool noticeWhileBoxOpen = false;
        // onShow runs while the message box is up. The notice must be visible then (886) and
        // hidden once the box is gone (887).
        s->messages.onShow = [&](const RecordedMessage &) { noticeWhileBoxOpen = ctl<QLabel>(w, "lblAttendere")->isVisible(); };

        QVERIFY(!view());
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(int(s->messages.last().kind), kind);
        QCOMPARE(s->messages.last().text, message);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(noticeWhileBoxOpen);
        QVERIFY(!ctl<QLabel>(w, "lblAttendere")->isVisible());
        QCOMPARE(ctl<QLabel>(w, "lblFile")->text(), QStringLiteral("prima"));
        // A failed check creates no archive for that year, whereas aValidViewOpensTheSummary shows
        // a valid view does.
        QVERIFY(!QFileInfo::exists(s->folder.file(year + QStringLiteral(".prg"))));
        // The fields stay as they were set.
        QCOMPARE(ctl<QComboBox>(w, "txtGiornoInizio")->currentText(), interval.at(0));
        QCOMPARE(ctl<QComboBox>(w, "txtMeseFine")->currentText(), interval.at(3));
    }

    // The waiting notice goes up with a mouse button, any of them, and not
    // with the keyboard; only the main button's click goes on to the checks.
    void theNoticeNeedsTheMouse_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void theNoticeNeedsTheMouse()
    {
        QFETCH(Qt::MouseButton, button);
        // "201" fails the first check, so any click that reaches the checks gives exactly one
        // message.
        setYear(QStringLiteral("201"));
        bool notice = true;
        s->messages.onShow = [&](const RecordedMessage &) { notice = ctl<QLabel>(w, "lblAttendere")->isVisible(); };
        ctl<QPushButton>(w, "btnVisualizza")->setFocus();
        // Space clicks the focused button. The check runs and gives its message, but the notice
        // was not up while it showed.
        QTest::keyClick(ctl<QPushButton>(w, "btnVisualizza"), Qt::Key_Space);
        QCOMPARE(s->messages.count(), 1);
        QVERIFY(!notice);
        // Pressing any mouse button raises the notice.
        QTest::mousePress(ctl<QPushButton>(w, "btnVisualizza"), button);
        QVERIFY(ctl<QLabel>(w, "lblAttendere")->isVisible());
        // Only the left release completes a click, which gives a second message with the notice up
        // and then hides it. After a right or middle release the notice stays up and no message
        // follows.
        QTest::mouseRelease(ctl<QPushButton>(w, "btnVisualizza"), button);
        const bool clicked = button == Qt::LeftButton;
        QCOMPARE(s->messages.count(), clicked ? 2 : 1);
        QCOMPARE(notice, clicked);
        QCOMPARE(ctl<QLabel>(w, "lblAttendere")->isVisible(), !clicked);
    }

    void aValidViewOpensTheSummary_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("interval");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("an interval") << "2014" << QStringList{"05", "Marzo", "09", "Aprile"} << "05/03/2014"
                                     << "09/04/2014";
        QTest::newRow("a single day") << "2014" << QStringList{"09", "Aprile", "09", "Aprile"} << "09/04/2014"
                                      << "09/04/2014";
        QTest::newRow("29 February 2016") << "2016" << QStringList{"29", "Febbraio", "31", "Dicembre"}
                                          << "29/02/2016" << "31/12/2016";
    }
    void aValidViewOpensTheSummary()
    {
        QFETCH(QString, year);
        QFETCH(QStringList, interval);
        QFETCH(QString, from);
        QFETCH(QString, to);
        setYear(year);
        // The archive path for the year typed, which the view puts on lblFile.
        const QString path = s->folder.file(year + QStringLiteral(".prg"));
        const Shown r = viewSummary(QString(), interval.at(0), interval.at(1), interval.at(2), interval.at(3));
        // Exactly one modal window, the summary itself.
        QCOMPARE(s->modal.shown, QStringList{QStringLiteral("TfrmRiepPagamenti")});
        QCOMPARE(ctl<QLabel>(w, "lblDataInizio")->text(), from);
        QCOMPARE(ctl<QLabel>(w, "lblDataFine")->text(), to);
        QCOMPARE(ctl<QLabel>(w, "lblFile")->text(), path);
        // A year without archive: an empty summary, and the archive now exists, empty.
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(r.lines, QStringList());
        QCOMPARE(r.total, QStringLiteral("0,00"));
        // Three blanks on each side of "al" in the interval label, dates as built from the combos.
        QCOMPARE(r.interval, QStringLiteral("Dal   ") + from + QStringLiteral("   al   ") + to);
        // conta is "0" when no scope is given.
        QCOMPARE(r.scope, QStringLiteral("Tutti gli ambiti"));
        QCOMPARE(r.conta, QStringLiteral("0"));
        // The find box has the focus as soon as the summary shows.
        QVERIFY(r.focusOnFind);
        QCOMPARE(r.messages, 0);
        // The notice stays up while the summary is open, and goes with it.
        QVERIFY(r.waitingNotice);
        // The notice came down when the summary closed, while the parameter window stays open.
        QVERIFY(!ctl<QLabel>(w, "lblAttendere")->isVisible());
        QVERIFY(w->isVisible());
    }

    // Where the system writes dates with full stops the interval is built
    // with them too, and the summary works the same.
    void anotherDateSeparator()
    {
        // With '.' as the separator, only "Punti"'s date is readable. "Barre"'s slashed date is
        // left out and brings the one warning.
        FormatSettings::setDateSeparator(QLatin1Char('.'));
        writeArchive({{"Punti", "", "10.03.2014"}, {"Barre", "", "10/03/2014"}});
        const Shown r = viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        // Restored straight after the view, so the label checks below see what the view wrote with
        // '.'.
        FormatSettings::setDateSeparator(QLatin1Char('/'));
        // A date written with the other separator is no date here: the
        // statement says it left that project out.
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().text, QStringLiteral("Attenzione: il riepilogo non comprende una o più schede "
                                                         "dell'elenco la cui data di inizio non è stato possibile "
                                                         "leggere."));
        QCOMPARE(ctl<QLabel>(w, "lblDataInizio")->text(), QStringLiteral("01.03.2014"));
        QCOMPARE(r.interval, QStringLiteral("Dal   01.03.2014   al   31.03.2014"));
        QCOMPARE(r.lines.size(), 1);
        QVERIFY(r.lines.first().startsWith(QStringLiteral("Punti")));
    }

    // The scope key is searched anywhere in a project's scope text. ASCII letters match in any
    // case, so "SPORT" finds both "Trasporti" and "Sport giovanile". A key of blanks only counts
    // as no scope, and the title drops a trailing blank. The accented capital in "CITTÀ" is not
    // folded to the stored lowercase accented byte, so it finds nothing, while "CITTà" finds
    // "Cultura in città".
    void scopeAndInterval_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("conta");
        // The three projects starting in March 2014, listed by name although the file has
        // "Trasporti" first. The due date plays no part: "Cultura 28 febbraio" is left out though
        // due in March, and "Cultura 1 marzo" is in though due in 2013. Both ends of the interval
        // count, and another year's 15 March does not.
        const QStringList inMarch = {"Cultura 1 marzo", "Giovanile 31 marzo", "Trasporti 15 marzo"};
        QTest::newRow("every scope") << "" << inMarch << "Tutti gli ambiti" << "0";
        QTest::newRow("blanks only") << "   " << inMarch << "Tutti gli ambiti" << "0";
        QTest::newRow("anywhere, any case") << "SPORT" << QStringList{"Giovanile 31 marzo", "Trasporti 15 marzo"}
                                            << "SPORT" << "1";
        QTest::newRow("trailing blank") << "sport " << QStringList{"Giovanile 31 marzo"} << "sport" << "1";
        QTest::newRow("accents as they are") << "CITTÀ" << QStringList{} << "CITTÀ" << "1";
        QTest::newRow("accented key") << "CITTà" << QStringList{"Cultura 1 marzo"} << "CITTà" << "1";
    }
    void scopeAndInterval()
    {
        QFETCH(QString, scope);
        QFETCH(QStringList, names);
        QFETCH(QString, title);
        QFETCH(QString, conta);
        writeArchive({
            {"Trasporti 15 marzo", "Trasporti", "15/03/2014"},
            {"Cultura 28 febbraio", "Cultura in citt\xE0", "28/02/2014", "15/03/2014"},
            {"Cultura 1 marzo", "Cultura in citt\xE0", "01/03/2014", "01/01/2013"},
            {"Giovanile 31 marzo", "Sport giovanile", "31/03/2014"},
            {"Giovanile 1 aprile", "Sport giovanile", "01/04/2014"},
            {"Trasporti 2013", "Trasporti", "15/03/2013"},
        });
        const Shown r = viewSummary(scope, QStringLiteral("01"), QStringLiteral("Marzo"), QStringLiteral("31"),
                                    QStringLiteral("Marzo"));
        QStringList listedNames;
        // The first 40 characters are the name column, padded with blanks, so trimming them gives
        // the name back.
        for (const QString &line : r.lines)
            listedNames.append(line.left(40).trimmed());
        QCOMPARE(listedNames, names);
        QCOMPARE(r.scope, title);
        QCOMPARE(r.conta, conta);
        // Each listed project carries the default "10,00", so two lines give "20,00".
        QCOMPARE(r.total, names.isEmpty() ? QStringLiteral("0,00") : QStringLiteral("%1,00").arg(10 * names.size()));
    }

    void linesSortedAndTotalled()
    {
        // Given out of order and in mixed case, yet listed as alfa, Beta, Gamma.
        writeArchive({
            {"Gamma", "", "10/03/2014", "01/01/2015", "Avviato", "Verdi Anna", "0,2"},
            {"alfa", "", "10/03/2014", "", "", "", "0,1"},
            {"Beta con un nome molto lungo che supera i quaranta caratteri", "", "11/03/2014", "30/03/2014",
             "Quasi terminato, mancano i collaudi finali", "Bianchi Giuseppe Maria Alessandro Luigi", " 0 "},
        });
        const Shown r = viewSummary(QString(), QStringLiteral("01"), QStringLiteral("Marzo"), QStringLiteral("31"),
                                    QStringLiteral("Marzo"));
        const QString pad = QStringLiteral("  ");
        // Columns have fixed widths: name 40, state 25, due date 10 and manager 30. They are
        // padded with blanks or cut, as in "Beta con un nome molto lungo che supera " and "Bianchi
        // Giuseppe Maria Alessan". The paid amount is shown trimmed, so " 0 " becomes "0".
        QCOMPARE(r.lines,
                 QStringList({
                     QStringLiteral("alfa") + QString(36, ' ') + "  Stato: " + QString(25, ' ') + "  Inizio: 10/03/2014"
                         + "  Scad. " + QString(10, ' ') + pad + QString(30, ' ') + "  Tot. versato: 0,1",
                     QStringLiteral("Beta con un nome molto lungo che supera ") + "  Stato: Quasi terminato, mancano "
                         + "  Inizio: 11/03/2014  Scad. 30/03/2014  Bianchi Giuseppe Maria Alessan"
                         + "  Tot. versato: 0",
                     QStringLiteral("Gamma") + QString(35, ' ') + "  Stato: Avviato" + QString(18, ' ')
                         + "  Inizio: 10/03/2014  Scad. 01/01/2015  Verdi Anna" + QString(20, ' ')
                         + "  Tot. versato: 0,2",
                 }));
        // 0,1 + 0,2 + 0 gives 0,30, written with two decimals and a comma.
        QCOMPARE(r.total, QStringLiteral("0,30"));
    }

    // A, C and D pay 5 + 4,5 + 5,5 = 15,00, and a sound B adds 1,5 for 16,50. An unreadable start
    // date drops B from the lines, the total and the amount check, and gives the date warning. An
    // unreadable amount keeps B listed, leaves it out of the total and gives the amount warning;
    // "1.234,50" counts as unreadable because of its point. With B dropped and C's amount
    // unreadable, only A + D = 10,50 remains, and the amount warning comes before the date
    // warning.
    void damagedRecordsAreSkippedAndTold_data()
    {
        QTest::addColumn<QByteArray>("badStart");
        QTest::addColumn<QByteArray>("badPaid");
        QTest::addColumn<QByteArray>("otherPaid");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("warnings");
        const QString amounts = QStringLiteral("Attenzione: il totale dei costi non comprende gli importi versati che "
                                               "non è stato possibile leggere in una o più schede dell'elenco.");
        const QString dates = QStringLiteral("Attenzione: il riepilogo non comprende una o più schede dell'elenco la "
                                             "cui data di inizio non è stato possibile leggere.");
        QTest::newRow("sound") << QByteArray("12/03/2014") << QByteArray("1,5") << QByteArray("4,5")
                               << QStringList{"A", "B", "C", "D"} << "16,50" << QStringList();
        QTest::newRow("start date not a date") << QByteArray("31/02/2014") << QByteArray("1,5") << QByteArray("4,5")
                                               << QStringList{"A", "C", "D"} << "15,00" << QStringList{dates};
        QTest::newRow("start date of letters") << QByteArray("xx") << QByteArray("9,00") << QByteArray("4,5")
                                               << QStringList{"A", "C", "D"} << "15,00" << QStringList{dates};
        QTest::newRow("amount with a point") << QByteArray("12/03/2014") << QByteArray("1.234,50") << QByteArray("4,5")
                                             << QStringList{"A", "B", "C", "D"} << "15,00" << QStringList{amounts};
        QTest::newRow("amount of letters") << QByteArray("12/03/2014") << QByteArray("mille") << QByteArray("4,5")
                                           << QStringList{"A", "B", "C", "D"} << "15,00" << QStringList{amounts};
        // A project left out is not listed, so its amount is no part of the statement either.
        QTest::newRow("both in one project") << QByteArray("xx") << QByteArray("mille") << QByteArray("4,5")
                                             << QStringList{"A", "C", "D"} << "15,00" << QStringList{dates};
        QTest::newRow("one in each of two projects")
            << QByteArray("xx") << QByteArray("9,00") << QByteArray("mille") << QStringList{"A", "C", "D"} << "10,50"
            << QStringList{amounts, dates};
    }
    void damagedRecordsAreSkippedAndTold()
    {
        QFETCH(QByteArray, badStart);
        QFETCH(QByteArray, badPaid);
        QFETCH(QByteArray, otherPaid);
        QFETCH(QStringList, names);
        QFETCH(QString, total);
        QFETCH(QStringList, warnings);
        writeArchive({
            {"A", "Sport", "10/03/2014", "", "", "", "5"},
            {"B", "Sport", badStart, "", "", "", badPaid},
            {"C", "Sport", "14/03/2014", "", "", "", otherPaid},
            {"D", "Sport", "15/03/2014", "", "", "", "5,5"},
            // Out of scope: its start date is never looked at.
            {"E", "Cultura", "xx", "", "", "", "7"},
        });
        const Shown r = viewSummary(QStringLiteral("sport"), QStringLiteral("01"), QStringLiteral("Marzo"),
                                    QStringLiteral("31"), QStringLiteral("Marzo"));
        QStringList listedNames;
        for (const QString &line : r.lines)
            listedNames.append(line.left(40).trimmed());
        QCOMPARE(listedNames, names);
        QCOMPARE(r.total, total);
        QCOMPARE(r.interval, QStringLiteral("Dal   01/03/2014   al   31/03/2014"));
        QCOMPARE(r.messages, int(warnings.size()));
        QStringList told;
        // The session starts with no messages, so the last r.messages recorded are exactly the
        // warnings given during the scan.
        for (qsizetype i = s->messages.count() - r.messages; i < s->messages.count(); ++i) {
            QCOMPARE(s->messages.messages.at(i).kind, MessageKind::Warning);
            told.append(s->messages.messages.at(i).text);
        }
        QCOMPARE(told, warnings);
        // A listed B sits on the second line and shows its amount as stored, even when that amount
        // was left out of the total.
        if (names.contains(QStringLiteral("B")))
            QVERIFY(r.lines.at(1).endsWith(QStringLiteral("Tot. versato: ") + QString::fromLatin1(badPaid)));
    }

    void anUnreadableArchiveIsReported_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        // A folder where the archive should be: it can be neither opened nor
        // created. Or an archive that is no file to use, named as such.
        QTest::newRow("folder") << QStringLiteral("folder")
                                << QStringLiteral("Attenzione: il file di archivio non risulta accessibile.");
        // refusedfiles lists other ways an archive can refuse to be used, each row expecting that
        // way's own message.
        for (const refusedfiles::Way &way : refusedfiles::ways())
            QTest::newRow(way.how) << QString::fromLatin1(way.how) << way.archiveMessage;
    }

    void anUnreadableArchiveIsReported()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        if (how == QLatin1String("folder")) {
            // A folder at the archive's path can be neither opened nor created as the archive.
            QVERIFY(QDir().mkpath(archive()));
        } else {
            const QString why = refusedfiles::make(archive(), recordOf({"Progetto", "", "10/03/2014"}), how);
            // make returns a reason when this way cannot be set up on the running system, and the
            // row is skipped with it.
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
        }
        const Shown r = viewSummary(QString(), QStringLiteral("01"), QStringLiteral("Marzo"), QStringLiteral("31"),
                                    QStringLiteral("Marzo"));
        QCOMPARE(r.lines, QStringList());
        QCOMPARE(r.total, QStringLiteral("0,00"));
        // With the archive unreadable, the interval label keeps its "gg/mm/aaaa" placeholders. The
        // only message is a Plain one.
        QCOMPARE(r.interval, QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa"));
        QCOMPARE(r.messages, 1);
        QCOMPARE(s->messages.last().kind, MessageKind::Plain);
        QCOMPARE(s->messages.last().text, message);
    }

    // Another workstation's save comes in the middle of the scan and holds
    // the archive longer than the scan waits for it: the lines read before
    // stay to be looked at, the summary says it is not whole, and it does
    // not print as if it were.
    void aSummaryCutShortIsNotPrinted()
    {
        // 200 records that each carry the default paid amount of "10,00".
        const int written = 200;
        QByteArray bytes;
        for (int i = 0; i < written; ++i)
            bytes += recordOf({"Progetto", "", "10/03/2014"});
        QVERIFY(pb::writeFile(archive(), bytes));
        // Then records of nothing, that take no room on the disk, for the
        // scan to go on with.
        QVERIFY(QFile(archive()).resize(qint64(50000) * pb::RecordSize));
        const LockWait wait(200);
        // StalledSave holds the archive from partway through, and LockWait sets how long the scan
        // waits for it. The save outlasts the wait, so the scan stops early.
        StalledSave save(archive(), pb::RecordSize, true);
        FakePrinting printing;
        // Print is clicked inside the cut-short summary.
        inResult = [&](TfrmRiepPagamenti *r) {
            QTest::mouseClick(ctl<QPushButton>(r, "btnStampa"), Qt::LeftButton);
        };
        const Shown r = viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        QVERIFY(save.holding());
        QVERIFY(!r.lines.isEmpty());
        // Some of the lines read before the stop remain, at most the 200 written.
        QVERIFY(r.lines.size() <= written);
        // The total stays 0,00 although every listed project carries 10,00.
        QCOMPARE(r.total, QStringLiteral("0,00"));
        QCOMPARE(r.messages, 1);
        // One inaccessible-archive message during the scan, the second after the print click. No
        // print dialog was asked for.
        QCOMPARE(s->messages.count(), 2);
        for (const RecordedMessage &told : s->messages.messages) {
            QCOMPARE(told.kind, MessageKind::Plain);
            QCOMPARE(told.text, QStringLiteral("Attenzione: il file di archivio non risulta accessibile."));
        }
        QVERIFY(printing.requests.isEmpty());
    }

    void findNextKeepsItsKeyAcrossWindows()
    {
        writeArchive({{"rosa", "", "10/03/2014", "", "", ""}, {"verde", "", "10/03/2014", "", "", ""},
                      {"rosso", "", "10/03/2014", "", "", ""}});
        // The last search key outlives the windows, so it is cleared first for a known start.
        resultlist::LastSearchKey(resultlist::ListKind::CostSummary).clear();
        QStringList selected;
        inResult = [&](TfrmRiepPagamenti *r) {
            // Typed in capitals and stored in lower case, as the check after the first view shows.
            ctl<QLineEdit>(r, "txtTrova")->setText(QStringLiteral("ROS"));
            // Lines are sorted as rosa, rosso, verde. Three searches select rosa, then rosso, then
            // wrap back past verde to rosa.
            for (int i = 0; i < 3; ++i) {
                QTest::mouseClick(ctl<QPushButton>(r, "btnTrova"), Qt::LeftButton);
                selected.append(ctl<kit::ResultListBox>(r, "lstRecords")->line(ctl<kit::ResultListBox>(r, "lstRecords")->currentIndex().row()).left(5).trimmed());
            }
            // Return in the find box presses no button.
            ctl<QLineEdit>(r, "txtTrova")->setFocus();
            // Return in the find box presses no button, so the window stays open.
            QTest::keyClick(ctl<QLineEdit>(r, "txtTrova"), Qt::Key_Return);
            QVERIFY(r->isVisible());
        };
        viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        QCOMPARE(selected, QStringList({"rosa", "rosso", "rosa"}));
        QCOMPARE(resultlist::LastSearchKey(resultlist::ListKind::CostSummary), QStringLiteral("ros"));

        // A new window remembers the key: the first search starts after the first line.
        selected.clear();
        inResult = [&](TfrmRiepPagamenti *r) {
            ctl<QLineEdit>(r, "txtTrova")->setText(QStringLiteral("ros"));
            QTest::mouseClick(ctl<QPushButton>(r, "btnTrova"), Qt::LeftButton);
            selected.append(ctl<kit::ResultListBox>(r, "lstRecords")->line(ctl<kit::ResultListBox>(r, "lstRecords")->currentIndex().row()).left(5).trimmed());
        };
        viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        QCOMPARE(selected, QStringList({"rosso"}));
        QCOMPARE(s->messages.count(), 0);
    }

    // Taken down while its find box still has the focus and shows its frame,
    // the window goes quietly.
    void deletedWithTheFocusInTheFindBox()
    {
        // The dates and the archive path a result window reads from the parameter window, set
        // directly so the window can be built without a view.
        ctl<QLabel>(w, "lblDataInizio")->setText(QStringLiteral("01/03/2014"));
        ctl<QLabel>(w, "lblDataFine")->setText(QStringLiteral("31/03/2014"));
        ctl<QLabel>(w, "lblFile")->setText(archive());
        // Created as a child of w.
        auto *r = new TfrmRiepPagamenti(w);
        r->show();
        QApplication::setActiveWindow(r);
        QVERIFY(QTest::qWaitForWindowActive(r));
        ctl<QLineEdit>(r, "txtTrova")->setFocus();
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(r, "txtTrova"));
        QVERIFY(ctl<QFrame>(r, "effTrova")->isVisible());
        // Its panel taken down first, as happens when the window goes before
        // the owner is active again: the find box is still the focus widget.
        delete r->findChild<QWidget *>(QStringLiteral("panContainer"));
        delete r;
        // Deleting the window also takes down the parameter window's waiting notice.
        QVERIFY(!ctl<QLabel>(w, "lblAttendere")->isVisible());
    }

    void anEmptySummaryNeitherFindsNorPrints()
    {
        // No archive is written, so the summary is empty. Find and print each give one Plain
        // message, and no print dialog is asked for.
        FakePrinting printing;
        inResult = [&](TfrmRiepPagamenti *r) {
            ctl<QLineEdit>(r, "txtTrova")->setText(QStringLiteral("x"));
            QTest::mouseClick(ctl<QPushButton>(r, "btnTrova"), Qt::LeftButton);
            QTest::mouseClick(ctl<QPushButton>(r, "btnStampa"), Qt::LeftButton);
        };
        viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        QCOMPARE(s->messages.count(), 2);
        QCOMPARE(s->messages.messages.at(0).kind, MessageKind::Plain);
        QCOMPARE(s->messages.messages.at(0).text, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        QCOMPARE(s->messages.messages.at(1).kind, MessageKind::Plain);
        QCOMPARE(s->messages.messages.at(1).text,
                 QStringLiteral("Operazione di stampa non applicabile: la lista non contiene nessuna voce."));
        QVERIFY(printing.requests.isEmpty());
    }

    void help()
    {
        QString title, text;
        // The help window opens as a modal child of the result window, whose object name is
        // frmRiepPagamenti.
        s->modal.on(QStringLiteral("TfrmGuida"), [&](QDialog *dialog) {
            auto *g = qobject_cast<TfrmGuida *>(dialog);
            title = ctl<QLabel>(g, "lblTitolo")->text();
            text = ctl<QPlainTextEdit>(g, "txtGuida")->toPlainText();
            QCOMPARE(g->parentWidget()->objectName(), QStringLiteral("frmRiepPagamenti"));
        });
        inResult = [](TfrmRiepPagamenti *r) { QTest::mouseClick(ctl<QAbstractButton>(r, "imgGuida"), Qt::LeftButton); };
        viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        QCOMPARE(title, QStringLiteral("Applicazione Riepilogo Costi."));
        // The help text holds exactly one blank-line break.
        QCOMPARE(text.count(QStringLiteral("\n\n")), 1);
        QVERIFY(text.contains(QStringLiteral("Riepilogo costi")));
    }

    void printQuestionsAndCopies_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("answer");  // null: the prompt is cancelled
        QTest::addColumn<bool>("dialogAccepted");
        QTest::addColumn<int>("dialogCopies");  // asked of the dialog, -1 when not shown
        QTest::addColumn<int>("jobs");
        // Declining the confirmation prints nothing. "3" asks the dialog for 3 copies and makes
        // three single-copy jobs. Blanks, letters, "2 " and a number beyond any count all fall
        // back to 1. "0" asks for 0 and prints nothing, and a cancelled dialog prints nothing
        // either.
        QTest::newRow("No") << false << QString("3") << true << -1 << 0;
        QTest::newRow("prompt cancelled") << true << QString() << true << -1 << 0;
        QTest::newRow("three copies") << true << QString("3") << true << 3 << 3;
        QTest::newRow("dialog cancelled") << true << QString("3") << false << 3 << 0;
        QTest::newRow("empty answer") << true << QString("  ") << true << 1 << 1;
        QTest::newRow("letters") << true << QString("tre") << true << 1 << 1;
        QTest::newRow("digit and blank") << true << QString("2 ") << true << 1 << 1;
        QTest::newRow("zero") << true << QString("0") << true << 0 << 0;
        QTest::newRow("beyond any count") << true << QString("99999999999") << true << 1 << 1;
    }
    void printQuestionsAndCopies()
    {
        QFETCH(bool, yes);
        QFETCH(QString, answer);
        QFETCH(bool, dialogAccepted);
        QFETCH(int, dialogCopies);
        QFETCH(int, jobs);
        writeArchive({{"alfa", "", "10/03/2014"}});
        FakePrinting printing;
        printing.answers = {dialogAccepted};
        s->messages.answers = {yes};
        // nullopt stands for a prompt the user cancelled.
        s->messages.prompts = {answer.isNull() ? std::nullopt : std::optional<QString>(answer)};
        inResult = [](TfrmRiepPagamenti *r) { QTest::mouseClick(ctl<QPushButton>(r, "btnStampa"), Qt::LeftButton); };
        viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        // Only the confirmation is recorded as a message; the copies prompt is answered from
        // `prompts`.
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.messages.at(0).kind, MessageKind::Confirmation);
        QCOMPARE(s->messages.messages.at(0).text, QStringLiteral("Si vuole stampare il presente riepilogo?"));
        QCOMPARE(printing.requests.size(), dialogCopies < 0 ? 0 : 1);
        if (dialogCopies >= 0)
            QCOMPARE(printing.requests.first().copies, dialogCopies);
        QCOMPARE(printing.jobs.size(), jobs);
        // However many copies, each job is one copy of one page, at 1200 dpi in landscape.
        for (const PrintedJob &job : printing.jobs) {
            QCOMPARE(job.resolution, 1200);
            QCOMPARE(job.layout.orientation(), QPageLayout::Landscape);
            QCOMPARE(job.copies, 1);
            QCOMPARE(job.pageCount(), 1);
        }
    }

    // The copies chosen in the dialog count, and landscape holds whatever the dialog did.
    void theDialogHasTheLastWord()
    {
        writeArchive({{"alfa", "", "10/03/2014"}});
        FakePrinting printing;
        // The dialog sets 2 copies, portrait and 300 dpi. The jobs follow its 2 copies, but each
        // is still printed at 1200 dpi in landscape.
        printing.onDialog = [](QPrinter &printer) {
            printer.setCopyCount(2);
            printer.setPageOrientation(QPageLayout::Portrait);
            printer.setResolution(300);
        };
        s->messages.prompts = {QStringLiteral("5")};
        inResult = [](TfrmRiepPagamenti *r) { QTest::mouseClick(ctl<QPushButton>(r, "btnStampa"), Qt::LeftButton); };
        viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        QCOMPARE(printing.jobs.size(), 2);
        for (const PrintedJob &job : printing.jobs) {
            QCOMPARE(job.resolution, 1200);
            QCOMPARE(job.layout.orientation(), QPageLayout::Landscape);
        }
    }

    // A printer that cannot start the job is said so once, and no further
    // copy is tried.
    void aPrinterThatCannotStartIsReported()
    {
        writeArchive({{"alfa", "", "10/03/2014"}});
        FakePrinting printing;
        // The printer cannot start a job. With 3 copies asked, there is still one request, no job,
        // and one Error after the confirmation.
        printing.printerFails = true;
        s->messages.prompts = {QStringLiteral("3")};
        inResult = [](TfrmRiepPagamenti *r) { QTest::mouseClick(ctl<QPushButton>(r, "btnStampa"), Qt::LeftButton); };
        viewSummary(QString(), "01", "Marzo", "31", "Marzo");
        QCOMPARE(printing.requests.size(), 1);
        QCOMPARE(printing.jobs.size(), 0);
        QCOMPARE(s->messages.count(), 2);
        QCOMPARE(s->messages.last().kind, MessageKind::Error);
        QCOMPARE(s->messages.last().text,
                 QStringLiteral("Attenzione: impossibile avviare la stampa sulla stampante scelta."));
    }

    void thePrintedPages()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            SKIP_WITHOUT_READER("pdftotext (poppler-utils) is needed to read the printed pages");
        QList<Project> projects;
        // Names "Progetto 00" to "Progetto 49", zero-padded so they sort by number. Only the first
        // two pay anything, so the total is 0,1 + 0,2 = 0,30.
        for (int i = 0; i < 50; ++i)
            projects.append({QStringLiteral("Progetto %1").arg(i, 2, 10, QLatin1Char('0')).toLatin1(), "Sport",
                             "10/03/2014", "", "", "", i == 0 ? "0,1" : (i == 1 ? "0,2" : "0")});
        writeArchive(projects);
        FakePrinting printing;
        s->messages.prompts = {QStringLiteral("3")};
        inResult = [](TfrmRiepPagamenti *r) { QTest::mouseClick(ctl<QPushButton>(r, "btnStampa"), Qt::LeftButton); };
        viewSummary(QStringLiteral("SPORT"), "01", "Marzo", "31", "Marzo");
        QCOMPARE(printing.jobs.size(), 3);

        const PrintedJob &job = printing.jobs.first();
        // Fifty lines need more than one page. The title appears only on page 1, and the total,
        // the interval and the clock's date appear on the last page.
        QVERIFY(job.pageCount() >= 2);
        const int pages = job.pageCount();
        auto pageText = [&](int page) {
            QProcess p;
            p.start(pdftotext, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                                QStringLiteral("-layout"), job.file, QStringLiteral("-")});
            p.waitForFinished();
            // Blanks as the PDF's text layout gives them: compared collapsed.
            return QString::fromUtf8(p.readAllStandardOutput()).simplified();
        };
        const QString first = pageText(1);
        QVERIFY(first.contains(QStringLiteral("Riepilogo costi - Ambito: SPORT")));
        QVERIFY(first.contains(QStringLiteral("Progetto 00")));
        QVERIFY(!first.contains(QStringLiteral("TOTALE COSTI")));
        const QString second = pageText(2);
        QVERIFY(!second.contains(QStringLiteral("Riepilogo costi")));
        QCOMPARE(pages, 2);
        const QString last = pageText(pages);
        QVERIFY(last.contains(QStringLiteral("Progetto 49")));
        QVERIFY(last.contains(QStringLiteral("TOTALE COSTI: 0,30")));
        QVERIFY(last.contains(QStringLiteral("INTERVALLO SELEZIONATO: Dal 01/03/2014 al 31/03/2014")));
        QVERIFY(last.contains(QStringLiteral("Stampa eseguita in data 05/03/2014 alle ore 10:00:00")));
        // Every copy has the same number of pages as the first.
        for (const PrintedJob &other : printing.jobs)
            QCOMPARE(other.pageCount(), pages);

        // The list lines lie one line height H apart: the title's, not their own.
        QProcess p;
        // -bbox lists each word of page 1 with its box in points.
        p.start(pdftotext, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                            QStringLiteral("-bbox"), job.file, QStringLiteral("-")});
        p.waitForFinished();
        const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
        // The groups capture xMin, yMin, yMax and the word's text, in that order.
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
        QList<double> tops;
        double titleTop = -1, titleBottom = -1;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            // The top of each "Progetto" word is the top of its list line.
            if (m.captured(4) == QStringLiteral("Progetto"))
                tops.append(m.captured(2).toDouble());
            // The first "Riepilogo" on the page belongs to the title.
            if (m.captured(4) == QStringLiteral("Riepilogo") && titleTop < 0) {
                titleTop = m.captured(2).toDouble();
                titleBottom = m.captured(3).toDouble();
            }
        }
        QVERIFY(tops.size() > 10);
        // Every line whole on the page, its amount paid included.
        static const QRegularExpression pageBox(QStringLiteral("<page width=\"([0-9.]+)\""));
        const double pageWidth = pageBox.match(boxes).captured(1).toDouble();
        // A landscape A4 page is about 842 points wide, and portrait would be about 595.
        QVERIFY(pageWidth > 800);
        int amounts = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            // xMax is not captured by `word`, so it is cut out of the whole match.
            const QString xMax = m.captured(0).section(QStringLiteral("xMax=\""), 1).section(QLatin1Char('"'), 0, 0);
            QVERIFY2(xMax.toDouble() < pageWidth, qPrintable(m.captured(4)));
            if (m.captured(4) == QStringLiteral("versato:"))
                ++amounts;
        }
        // One "versato:" per list line on page 1 means no line lost its amount.
        QCOMPARE(amounts, tops.size());
        QVERIFY(titleTop >= 0);
        // The step between the first two lines must hold, within 0.2 pt, for every pair of
        // neighbouring lines.
        const double step = tops.at(1) - tops.at(0);
        for (int i = 1; i < tops.size(); ++i)
            QVERIFY2(qAbs(tops.at(i) - tops.at(i - 1) - step) < 0.2, qPrintable(QString::number(i)));
        // H at 1200 dpi for Courier 14 bold, in points: the title's own line height.
        QFont title(QStringLiteral("Courier New"));
        title.setPointSize(14);
        title.setBold(true);
        title.setUnderline(true);
        QPrinter probe(QPrinter::HighResolution);
        probe.setResolution(1200);
        // The height in device pixels at 1200 dpi is rounded to a whole number and turned into
        // points by 72/1200; 100 pixels, for example, gives 6 pt.
        const double H = std::nearbyint(QFontMetricsF(title, &probe).height()) * 72.0 / 1200.0;
        QVERIFY2(qAbs(step - H) < 0.2, qPrintable(QStringLiteral("%1 vs %2").arg(step).arg(H)));
        // The first line two H below the title.
        QVERIFY(qAbs((tops.first() - titleTop) - 2 * H) < 2.5);
        Q_UNUSED(titleBottom);
    }
};

// QTEST_MAIN creates the QApplication that the windows and the focus checks need.
QTEST_MAIN(TestCostSummaryWindows)
#include "tst_costsummary_windows.moc"
