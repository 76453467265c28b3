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

class TestMenuReferti : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;
    std::unique_ptr<FixedClock> clock;

    void showChooser()
    {
        frmPassword->hide();
        frmMenuReferti->show();
        QApplication::setActiveWindow(frmMenuReferti);
        QVERIFY(QTest::qWaitForWindowActive(frmMenuReferti));
    }
    QStringList dataFiles() const
    {
        return QDir(s->folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2014, 3, 5), QTime(10, 0)));
        s = std::make_unique<Session>();
        showChooser();
    }
    void cleanup()
    {
        for (QWidget *w : {static_cast<QWidget *>(frmMenuReferti), static_cast<QWidget *>(frmReferti),
                           static_cast<QWidget *>(frmAvvio)})
            w->hide();
        checkNothingLeftOpen(s);
        clock.reset();
    }

    void everyShowingProposesTheCurrentYear()
    {
        QCOMPARE(frmMenuReferti->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti"));
        QCOMPARE(ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi")->text(), QStringLiteral("2014"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi"));
        QCOMPARE(ctl<QLabel>(frmMenuReferti, "lblMemory")->text(), QStringLiteral("avvio"));

        ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi")->setText(QStringLiteral("1999"));
        ctl<QLabel>(frmMenuReferti, "lblMemory")->setText(QStringLiteral("referti"));
        frmMenuReferti->hide();
        clock.reset();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
        showChooser();
        QCOMPARE(ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi")->text(), QStringLiteral("2031"));
        QCOMPARE(ctl<QLabel>(frmMenuReferti, "lblMemory")->text(), QStringLiteral("avvio"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi"));
    }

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
        ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi")->clear();
        QTest::keyClicks(ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi"), typed);
        QCOMPARE(ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi")->text(), kept);
        QCOMPARE(s->messages.count(), 0);
    }

    void returnMovesToOpenWithoutOpening()
    {
        QTest::keyClick(ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ctl<QPushButton>(frmMenuReferti, "btnApriPreventivi"));
        QVERIFY(frmMenuReferti->isVisible());
        QVERIFY(!frmReferti->isVisible());
        QCOMPARE(ctl<QLabel>(kit::built(frmReferti), "lblFile")->text(), QString());
        // Return on the focused button opens.
        QTest::keyClick(ctl<QPushButton>(frmMenuReferti, "btnApriPreventivi"), Qt::Key_Return);
        QVERIFY(frmReferti->isVisible());
        QVERIFY(!frmMenuReferti->isVisible());
    }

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
        ctl<QLabel>(kit::built(frmReferti), "lblFile")->setText(QStringLiteral("prima"));
        ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi")->setText(year);
        ctl<QPushButton>(frmMenuReferti, "btnApriPreventivi")->setFocus();
        QTest::mouseClick(ctl<QPushButton>(frmMenuReferti, "btnApriPreventivi"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, MessageKind::Warning);
        QCOMPARE(s->messages.last().text,
                 QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi"));
        QVERIFY(frmMenuReferti->isVisible());
        QVERIFY(!frmReferti->isVisible());
        QCOMPARE(ctl<QLabel>(frmReferti, "lblFile")->text(), QStringLiteral("prima"));
        QCOMPARE(frmReferti->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti"));
        QCOMPARE(ctl<QLabel>(frmMenuReferti, "lblMemory")->text(), QStringLiteral("avvio"));
    }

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
        ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi")->clear();
        QTest::keyClicks(ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi"), year);
        QTest::mouseClick(ctl<QPushButton>(frmMenuReferti, "btnApriPreventivi"), Qt::LeftButton);

        QCOMPARE(s->messages.count(), 0);
        QCOMPARE(ctl<QLabel>(frmReferti, "lblFile")->text(), s->folder.path() + year + QStringLiteral(".prg"));
        QCOMPARE(frmReferti->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti anno ") + year);
        QCOMPARE(ctl<QLabel>(frmMenuReferti, "lblMemory")->text(), QStringLiteral("referti"));
        QCOMPARE(visibleWindows(), QList<QWidget *>{frmReferti});
        // The editor opens on a new record; the year's file waits for its
        // first archive operation.
        QCOMPARE(ctl<QLabel>(frmReferti, "lblPosizione")->text(), QString());
        QCOMPARE(dataFiles(), QStringList());

        // Leaving the editor goes back to the start screen, not here.
        QTest::mouseClick(ctl<QAbstractButton>(frmReferti, "cmdEsci"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget *>{frmAvvio});
    }

    void leavingWithoutAYearGoesBackToTheStartScreen_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("exit picture") << false;
        QTest::newRow("title bar") << true;
    }
    void leavingWithoutAYearGoesBackToTheStartScreen()
    {
        QFETCH(bool, titleBar);
        ctl<QLineEdit>(frmMenuReferti, "txtAnnoPreventivi")->setText(QStringLiteral("2020"));
        if (titleBar)
            frmMenuReferti->close();
        else
            QTest::mouseClick(ctl<QAbstractButton>(frmMenuReferti, "imgEsci"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget *>{frmAvvio});
        QCOMPARE(ctl<QLabel>(kit::built(frmReferti), "lblFile")->text(), QString());
    }

    void theStartScreenTileShowsIt()
    {
        frmMenuReferti->hide();
        frmAvvio->show();
        QTest::mouseClick(ctl<QAbstractButton>(frmAvvio, "imgArchivio"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget *>{frmMenuReferti});
    }

    void helpShowsTheProjectArchiveText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("year chooser") << "frmMenuReferti";
        QTest::newRow("project editor") << "frmReferti";
    }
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
        if (window == QLatin1String("frmReferti")) {
            frmMenuReferti->hide();
            frmReferti->show();
            QTest::mouseClick(ctl<QAbstractButton>(frmReferti, "cmdGuida"), Qt::LeftButton);
        } else {
            QTest::mouseClick(ctl<QAbstractButton>(frmMenuReferti, "imgGuida"), Qt::LeftButton);
        }
        QCOMPARE(s->modal.shown, QStringList{"TfrmGuida"});
        QCOMPARE(owner->objectName(), window);
        QCOMPARE(title, QStringLiteral("Applicazione Archivio Progetti."));
        const QStringList paragraphs = ProjectArchiveHelp();
        QCOMPARE(paragraphs.size(), 11);
        // One empty line between two paragraphs, none after the last.
        QStringList expected;
        for (const QString &p : paragraphs)
            expected << p << QString();
        expected.removeLast();
        QCOMPARE(blocks, expected);
        // The sections and buttons the text explains, each in its paragraph.
        const QStringList topics{"archivi annuali", "cinque sezioni", "Progetto terminato",
                                 "partecipanti", "materiali", "registro delle attività",
                                 "pagamenti effettuati", "Duplica", "Trova", "Allega file", "RTF"};
        for (int i = 0; i < topics.size(); ++i)
            QVERIFY2(paragraphs[i].contains(topics[i]), qPrintable(topics[i]));
    }
};

QTEST_MAIN(TestMenuReferti)
#include "tst_menureferti.moc"
