// The year chooser: the year it proposes, what it lets be typed, its one
// check, the archive path and caption it hands to the project editor, where
// it goes when it closes, and the project archive's help.

#include "shell/ShellTestSupport.h"

#include "projects/MenuReferti.h"
#include "projects/ProjectArchiveHelp.h"
#include "projects/Referti.h"
#include "shell/Avvio.h"
#include "shell/Guida.h"
#include "shell/Password.h"
#include "shell/DeferredContents.h"
#include "support/Controls.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

using namespace shelltest;
using platform::MessageKind;

// Each test slot runs between init and cleanup, which build a new FixedClock and Session every
// time, so one test's typed year, labels or windows never reach the next.
class TestMenuReferti : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;
    // Fixes the date the chooser reads when it proposes a year; everyShowingProposesTheCurrentYear
    // swaps it for another date while the test runs.
    std::unique_ptr<FixedClock> clock;

    // Hides the password window so the chooser is the only window shown, then waits until it is
    // active, because several tests compare QApplication::focusWidget() and need focus inside the
    // chooser.
    void showChooser()
    {
        s->windows->frmPassword->hide();
        s->windows->frmMenuReferti->show();
        QApplication::setActiveWindow(s->windows->frmMenuReferti);
        QVERIFY(QTest::qWaitForWindowActive(s->windows->frmMenuReferti));
    }
    // Lists only the plain files in the session folder; a valid year must leave this list empty,
    // since opening the editor creates no year file.
    QStringList dataFiles() const
    {
        return QDir(s->folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        // The clock is built before the Session and before the chooser is shown, so the year
        // proposed on the first showing is 2014.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2014, 3, 5), QTime(10, 0)));
        s = std::make_unique<Session>();
        showChooser();
    }
    void cleanup()
    {
        // Hides the three windows a test can leave on screen (chooser, editor, start screen) so
        // that checkNothingLeftOpen sees only what should not be there.
        for (QWidget *w : {static_cast<QWidget *>(s->windows->frmMenuReferti), static_cast<QWidget *>(s->windows->frmReferti),
                           static_cast<QWidget *>(s->windows->frmAvvio)})
            w->hide();
        checkNothingLeftOpen(s);
        // Dropped after the check, so the fixed date stays in force while the session is
        // inspected.
        clock.reset();
    }

    // Each showing resets three things, whatever was changed before: the year box takes the
    // clock's year, lblMemory goes back to "avvio", and focus goes to the year box.
    void everyShowingProposesTheCurrentYear()
    {
        QCOMPARE(s->windows->frmMenuReferti->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti"));
        QCOMPARE(ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->text(), QStringLiteral("2014"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi"));
        QCOMPARE(ctl<QLabel>(s->windows->frmMenuReferti, "lblMemory")->text(), QStringLiteral("avvio"));

        // Edits are made through setText so that only the next showing can undo them.
        ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->setText(QStringLiteral("1999"));
        ctl<QLabel>(s->windows->frmMenuReferti, "lblMemory")->setText(QStringLiteral("referti"));
        s->windows->frmMenuReferti->hide();
        // The old clock is destroyed before the new one is built, so no two FixedClock objects
        // exist at the same time.
        clock.reset();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
        showChooser();
        QCOMPARE(ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->text(), QStringLiteral("2031"));
        QCOMPARE(ctl<QLabel>(s->windows->frmMenuReferti, "lblMemory")->text(), QStringLiteral("avvio"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi"));
    }

    // Keys that are not digits are dropped and a fifth digit is refused. For example, "2a0-1.,5 x"
    // keeps 2, 0, 1 and 5, giving "2015", and "anno" leaves the box empty.
    void onlyFourDigitsCanBeTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "2015" << "2015";
        QTest::newRow("a fifth digit") << "201567" << "2015";
        QTest::newRow("letters and signs") << "2a0-1.,5 x" << "2015";
        QTest::newRow("nothing typeable") << "anno" << "";
    }
    void onlyFourDigitsCanBeTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // Cleared first because showing the chooser put the current year in the box. keyClicks
        // goes through the same filter as real typing, which setText would bypass.
        ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->clear();
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi"), typed);
        QCOMPARE(ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->text(), kept);
        // Refused keys are dropped silently, with no message.
        QCOMPARE(s->messages.count(), 0);
    }

    void returnMovesToOpenWithoutOpening()
    {
        // Return in the year box only moves focus to the open button: the chooser stays, and the
        // editor is neither shown nor given an archive (lblFile stays empty).
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ctl<QPushButton>(s->windows->frmMenuReferti, "btnApriPreventivi"));
        QVERIFY(s->windows->frmMenuReferti->isVisible());
        QVERIFY(!s->windows->frmReferti->isVisible());
        QCOMPARE(ctl<QLabel>(kit::built(s->windows->frmReferti), "lblFile")->text(), QString());
        // Return on the focused button opens.
        QTest::keyClick(ctl<QPushButton>(s->windows->frmMenuReferti, "btnApriPreventivi"), Qt::Key_Return);
        QVERIFY(s->windows->frmReferti->isVisible());
        QVERIFY(!s->windows->frmMenuReferti->isVisible());
    }

    // Every text shorter than four characters is refused, the empty one included.
    void aYearNeedsFourCharacters_data()
    {
        QTest::addColumn<QString>("year");
        QTest::newRow("empty") << "";
        QTest::newRow("three digits") << "201";
        QTest::newRow("one digit") << "7";
    }
    void aYearNeedsFourCharacters()
    {
        QFETCH(QString, year);
        // lblFile is preset so the test can show that a refused year hands nothing over. setText
        // places short years directly, and focus is put on the button so that its return to the
        // year box can be seen.
        ctl<QLabel>(kit::built(s->windows->frmReferti), "lblFile")->setText(QStringLiteral("prima"));
        ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->setText(year);
        ctl<QPushButton>(s->windows->frmMenuReferti, "btnApriPreventivi")->setFocus();
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmMenuReferti, "btnApriPreventivi"), Qt::LeftButton);
        // A refused year gives exactly one warning and sends focus back to the year box. The
        // editor stays hidden and keeps its label and plain caption, and lblMemory stays "avvio".
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, MessageKind::Warning);
        QCOMPARE(s->messages.last().text,
                 QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi"));
        QVERIFY(s->windows->frmMenuReferti->isVisible());
        QVERIFY(!s->windows->frmReferti->isVisible());
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblFile")->text(), QStringLiteral("prima"));
        QCOMPARE(s->windows->frmReferti->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti"));
        QCOMPARE(ctl<QLabel>(s->windows->frmMenuReferti, "lblMemory")->text(), QStringLiteral("avvio"));
    }

    // Any four digits are accepted, whether or not that year has a file, "0000" included.
    void aValidYearHandsOverToTheEditor_data()
    {
        QTest::addColumn<QString>("year");
        QTest::newRow("this year") << "2014";
        QTest::newRow("a year without file") << "1987";
        QTest::newRow("year zero") << "0000";
    }
    void aValidYearHandsOverToTheEditor()
    {
        QFETCH(QString, year);
        // Cleared so the typed year replaces the one proposed by the chooser.
        ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->clear();
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi"), year);
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmMenuReferti, "btnApriPreventivi"), Qt::LeftButton);

        QCOMPARE(s->messages.count(), 0);
        // The archive path is the folder path, the year and ".prg" joined as they are. For
        // example, "2014" gives folder path + "2014.prg". The caption gets " anno " followed by
        // the same year.
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblFile")->text(), s->folder.path() + year + QStringLiteral(".prg"));
        QCOMPARE(s->windows->frmReferti->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti anno ") + year);
        // lblMemory turns to "referti" once a year is handed over, and the editor is then the only
        // visible window.
        QCOMPARE(ctl<QLabel>(s->windows->frmMenuReferti, "lblMemory")->text(), QStringLiteral("referti"));
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmReferti});
        // The editor opens on a new record; the year's file waits for its
        // first archive operation.
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblPosizione")->text(), QString());
        QCOMPARE(dataFiles(), QStringList());

        // Leaving the editor goes back to the start screen, not here.
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmReferti, "cmdEsci"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
    }

    // The two ways out of the chooser: its exit picture, or closing the window as the title bar
    // would.
    void leavingWithoutAYearGoesBackToTheStartScreen_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("exit picture") << false;
        QTest::newRow("title bar") << true;
    }
    void leavingWithoutAYearGoesBackToTheStartScreen()
    {
        QFETCH(bool, titleBar);
        // A valid year is typed but never opened. Either way out shows only the start screen and
        // hands no archive to the editor.
        ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->setText(QStringLiteral("2020"));
        if (titleBar)
            s->windows->frmMenuReferti->close();
        else
            QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmMenuReferti, "imgEsci"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
        QCOMPARE(ctl<QLabel>(kit::built(s->windows->frmReferti), "lblFile")->text(), QString());
    }

    void theStartScreenTileShowsIt()
    {
        // Starting from the start screen alone proves that the "imgArchivio" tile is what brings
        // the chooser up, and that the start screen is hidden after it.
        s->windows->frmMenuReferti->hide();
        s->windows->frmAvvio->show();
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "imgArchivio"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmMenuReferti});
    }

    void helpShowsTheProjectArchiveText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("year chooser") << "frmMenuReferti";
        QTest::newRow("project editor") << "frmReferti";
    }
    // The handler runs while the help dialog is shown and copies its title, each text block and
    // its parent. The parent must be the window whose help button was pressed.
    void helpShowsTheProjectArchiveText()
    {
        QFETCH(QString, window);
        QString title;
        QStringList blocks;
        QWidget *owner = nullptr;
        s->modal.on(QStringLiteral("TfrmGuida"), [&](QDialog *dialog) {
            auto *help = qobject_cast<TfrmGuida *>(dialog);
            title = ctl<QLabel>(help, "lblTitolo")->text();
            for (QTextBlock b = ctl<QPlainTextEdit>(help, "txtGuida")->document()->begin(); b.isValid(); b = b.next())
                blocks << b.text();
            owner = help->parentWidget();
        });
        // For the editor case the chooser is hidden first, so the editor is the window on screen
        // when its help button is clicked.
        if (window == QLatin1String("frmReferti")) {
            s->windows->frmMenuReferti->hide();
            s->windows->frmReferti->show();
            QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmReferti, "cmdGuida"), Qt::LeftButton);
        } else {
            QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmMenuReferti, "imgGuida"), Qt::LeftButton);
        }
        // Exactly one modal window is shown, and it is the help.
        QCOMPARE(s->modal.shown, QStringList{"TfrmGuida"});
        QCOMPARE(owner->objectName(), window);
        QCOMPARE(title, QStringLiteral("Applicazione Archivio Progetti."));
        const QStringList paragraphs = ProjectArchiveHelp();
        // With 11 paragraphs, the expected text has 21 blocks: each paragraph is followed by an
        // empty block, except the last.
        QCOMPARE(paragraphs.size(), 11);
        // One empty line between two paragraphs, none after the last.
        QStringList expected;
        for (const QString &p : paragraphs)
            expected << p << QString();
        // Drops the empty block that follows the last paragraph.
        expected.removeLast();
        QCOMPARE(blocks, expected);
        // The sections and buttons the text explains, each in its paragraph.
        const QStringList topics{"archivi annuali", "cinque sezioni", "Progetto terminato",
                                 "partecipanti", "materiali", "registro delle attività",
                                 "pagamenti effettuati", "Duplica", "Trova", "Allega file", "RTF"};
        // Topic i must appear in paragraph i, which fixes the order of the paragraphs as well as
        // their content.
        for (int i = 0; i < topics.size(); ++i)
            QVERIFY2(paragraphs[i].contains(topics[i]), qPrintable(topics[i]));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMenuReferti)
#include "tst_menureferti.moc"
