/*
 * Tests start-up and navigation. Only the login window is visible at first, and logging in leads
 * to the start screen. Its tiles open their windows, which return to it when closed. The ways out
 * end the event loop, while window swaps do not. Each test function and each data row gets a fresh
 * Session from init, and cleanup checks afterwards that nothing was left open. ShowHideLog records
 * top-level show and hide events so tests can check the order of each swap. Dialog tests register
 * a handler by class name on s->modal to inspect and drive the dialog, then read the links
 * recorded by s->opener.
 */
#include "ShellTestSupport.h"

#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Guida.h"
#include "shell/Info.h"
#include "shell/MakerInfo.h"
#include "shell/Password.h"
#include "shell/Splash.h"
#include "shell/DeferredContents.h"
#include "workers/Istruttori.h"
#include "support/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QPushButton>

using namespace shelltest;

namespace {
// Records the order in which top-level windows are shown and hidden.
class ShowHideLog : public QObject
{
public:
    // Installed on the whole application so it sees events for every object; the destructor
    // removes it, so a log records only while it is in scope.
    ShowHideLog() { qApp->installEventFilter(this); }
    ~ShowHideLog() override { qApp->removeEventFilter(this); }
    // Entries are "show " or "hide " followed by the window's objectName, in the order the events
    // arrive.
    QStringList events;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        // Child widgets also receive Show and Hide events, so only top-level windows are logged to
        // keep the expected lists short.
        if (w && w->isWindow() && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
            events.append((e->type() == QEvent::Show ? "show " : "hide ") + w->objectName());
        // Returning false passes every event on to its target, so logging never changes how the
        // program behaves.
        return false;
    }
};
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private:
    // Replaced by init before every test function and data row, so no window or store state
    // carries over between them.
    std::unique_ptr<Session> s;

    // Because QCOMPARE only returns from this helper on failure, a failed login lets the calling
    // test continue past this call.
    void login()
    {
        writeStore(s->folder, DefaultStore);
        // Types the first-access password into the login and confirms it; the store must be
        // written before this, and the start screen must then be the only visible window.
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), TfrmPassword::firstAccessPassword());
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
    }

    // Returns null when no button has that name, so callers that use the result must check it
    // first, as everyPartOfATileOpensItsWindow does.
    QAbstractButton *avvioControl(const char *name)
    {
        return s->windows->frmAvvio->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

private slots:
    void init() { s = std::make_unique<Session>(); }
    void cleanup() { checkNothingLeftOpen(s); }

    void onlyTheLoginIsShownAtStart()
    {
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmPassword});
        // Created, hidden, waiting for their turn.
        QVERIFY(s->windows->frmAvvio && s->windows->frmCambiaPassword && s->windows->frmIstruttori);
        // The start screen must exist already but stay hidden until the login succeeds.
        QVERIFY(!s->windows->frmAvvio->isVisible());
        // Only their frames so far: their controls come when they are shown.
        for (QWidget *w : std::initializer_list<QWidget *>{s->windows->frmAvvio, s->windows->frmCambiaPassword, s->windows->frmIstruttori, s->windows->frmMenuReferti,
                                                          s->windows->frmReferti, s->windows->frmMenuRiepilogoPagamenti})
            QVERIFY2(w->findChildren<QAbstractButton *>().isEmpty(), qPrintable(w->objectName()));
        // Start-up touches no file.
        QVERIFY(QDir(s->folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QCOMPARE(s->windows->frmAvvio->windowTitle(), QStringLiteral(" Corvalume"));
    }

    void swapsShowTheNewWindowBeforeHidingTheOld()
    {
        writeStore(s->folder, DefaultStore);
        // Created after the store is written, so only the window swaps below reach the log.
        ShowHideLog log;
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "btnCambiaPassword"), Qt::LeftButton);
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmCambiaPassword, "cmdEsci"), Qt::LeftButton);
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
        // Three swaps: into the password change, back to the login through cmdEsci, then to the
        // start screen on Return. Each one logs the new window's show before the old window's
        // hide.
        QCOMPARE(log.events, (QStringList{"show frmCambiaPassword", "hide frmPassword",
                                          "show frmPassword", "hide frmCambiaPassword",
                                          "show frmAvvio", "hide frmPassword"}));
    }

    void everyPartOfATileOpensItsWindow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        // Each tile has three parts that share a suffix, giving six rows; for example, "img" plus
        // "Anagrafica" gives imgAnagrafica, which must open frmIstruttori.
        for (const char *part : {"img", "btn", "inf"}) {
            const QString p = QString::fromLatin1(part);
            QTest::addRow("workers %s", part) << p + "Anagrafica" << "frmIstruttori";
            QTest::addRow("projects %s", part) << p + "Archivio" << "frmMenuReferti";
        }
    }
    void everyPartOfATileOpensItsWindow()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        login();
        QAbstractButton *b = avvioControl(qPrintable(control));
        QVERIFY(b);
        // Every part of a tile must show the pointing-hand cursor, not only its button.
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(b, Qt::LeftButton);
        const QList<QWidget *> shown = visibleWindows();
        // Exactly one visible window also proves that the start screen was hidden.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->objectName(), window);
    }

    // Whatever closes them, the windows the tiles lead to come back here.
    void closedWindowsReturnToTheStartScreen_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("window");
        QTest::newRow("worker editor") << "imgAnagrafica" << "frmIstruttori";
        QTest::newRow("year chooser") << "imgArchivio" << "frmMenuReferti";
        QTest::newRow("cost summary picture") << "imgRiepilogo" << "frmMenuRiepilogoPagamenti";
        QTest::newRow("cost summary button") << "btnRiepilogo" << "frmMenuRiepilogoPagamenti";
        QTest::newRow("cost summary description") << "infRiepilogo" << "frmMenuRiepilogoPagamenti";
    }
    void closedWindowsReturnToTheStartScreen()
    {
        QFETCH(QString, tile);
        QFETCH(QString, window);
        login();
        // Created after login, so only the swap to the tile's window and the return to the start
        // screen are logged.
        ShowHideLog log;
        QTest::mouseClick(avvioControl(qPrintable(tile)), Qt::LeftButton);
        const QList<QWidget *> shown = visibleWindows();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first() != s->windows->frmAvvio);
        // Closes the window directly, as the title bar would, rather than through any button
        // inside it.
        shown.first()->close();
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
        // Both ways the new window is shown before the old one is hidden.
        QCOMPARE(log.events, (QStringList{"show " + window, "hide frmAvvio", "show frmAvvio",
                                          "hide " + window}));
    }

    void projectEditorReturnsToTheStartScreen()
    {
        login();
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "btnArchivio"), Qt::LeftButton);
        // The year is set directly, without key clicks; the open button then must replace the
        // start screen with the project editor.
        ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->setText(QStringLiteral("2014"));
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmMenuReferti, "btnApriPreventivi"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmReferti});
        s->windows->frmReferti->close();
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
    }

    void helpPictureShowsTheStartScreenHelp()
    {
        login();
        QString title;
        QString text;
        QPointer<QDialog> shown;
        // The handler copies the title and text into locals because the dialog does not outlive
        // its showing, as the QPointer check below asserts.
        s->modal.on(QStringLiteral("TfrmGuida"), [&](QDialog *d) {
            shown = d;
            auto *guida = qobject_cast<TfrmGuida *>(d);
            QVERIFY(guida);
            QCOMPARE(guida->parentWidget(), s->windows->frmAvvio);
            title = ctl<QLabel>(guida, "lblTitolo")->text();
            text = ctl<QPlainTextEdit>(guida, "txtGuida")->toPlainText();
        });
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "imgGuida"), Qt::LeftButton);
        QCOMPARE(s->modal.shown, QStringList{"TfrmGuida"});
        // QPointer becomes null once the dialog is deleted, so this proves the help window was
        // destroyed after being shown.
        QVERIFY(shown.isNull());
        QCOMPARE(title, QStringLiteral("Uno sguardo a Corvalume."));
        // 27 paragraphs, each followed by exactly one blank line but the last.
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
        // Splitting on any line-break style: 27 paragraphs with 26 blank lines between them give
        // 53 lines. Odd indices are blank, so paragraph k sits at index 2k; for example, paragraph
        // 25 is at index 50.
        QCOMPARE(lines.size(), 27 * 2 - 1);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i).isEmpty(), i % 2 == 1);
        QCOMPARE(lines.at(50), TfrmAvvio::helpParagraphs().at(25));
        // The modal help must leave the start screen visible behind it.
        QVERIFY(s->windows->frmAvvio->isVisible());
    }

    void closingTheStartScreenEndsTheProgram_data()
    {
        QTest::addColumn<bool>("byExitPicture");
        QTest::newRow("title bar") << false;
        QTest::newRow("exit picture") << true;
    }
    void closingTheStartScreenEndsTheProgram()
    {
        QFETCH(bool, byExitPicture);
        login();
        const int rc = runUntilTerminated([this, byExitPicture]() {
            if (byExitPicture)
                QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "imgEsci"), Qt::LeftButton);
            else
                s->windows->frmAvvio->close();
        });
        // A return code of 0 marks a normal end for both the title bar and the exit picture.
        QCOMPARE(rc, 0);
        // Ended, although the login still exists, hidden.
        QVERIFY(s->windows->frmPassword);
        // The loop ended even though the hidden login window still exists.
        QVERIFY(!s->windows->frmPassword->isVisible());
        // Ending from the start screen must not show any message first.
        QCOMPARE(s->messages.count(), 0);
    }

    void loginExitEndsTheProgram()
    {
        const int rc = runUntilTerminated(
            [this]() { QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmPassword, "cmdEsci"), Qt::LeftButton); });
        QCOMPARE(rc, 0);
        // Leaving from the login must leave no window visible.
        QVERIFY(visibleWindows().isEmpty());
    }

    void swapsDoNotEndTheProgram()
    {
        writeStore(s->folder, DefaultStore);
        // Let the loop run across the swaps; only a way out may end it.
        const int rc = runUntilTerminated([this]() {
            QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "btnCambiaPassword"), Qt::LeftButton);
            s->windows->frmCambiaPassword->close();
            QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
            QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
            // No swap may exit the loop. This timer ends it with 7, which differs from the 0 the
            // ways out give above, so a result of 7 proves the loop was still running after all
            // the swaps.
            QTimer::singleShot(50, qApp, []() { QCoreApplication::exit(7); });
        });
        QCOMPARE(rc, 7);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
    }

    void aboutWindowOpensAMailToSupport()
    {
        login();
        QPointer<QDialog> shown;
        s->modal.on(QStringLiteral("TfrmInfo"), [this, &shown](QDialog *d) {
            shown = d;
            auto *info = qobject_cast<TfrmInfo *>(d);
            QVERIFY(info);
            QCOMPARE(info->parentWidget(), s->windows->frmAvvio);
            QCOMPARE(info->objectName(), QStringLiteral("frmInfo"));
            QCOMPARE(info->windowTitle(), QStringLiteral(" Informazioni su Corvalume"));
            QCOMPARE(ctl<QLabel>(info, "lnkWeb")->text(), Maker::SupportMail);
            // The address label and the mail picture must each open the same mailto link, which is
            // why two equal targets are expected below.
            QTest::mouseClick(ctl<QLabel>(info, "lnkWeb"), Qt::LeftButton);
            QTest::mouseClick(ctl<QAbstractButton>(info, "imgEmail"), Qt::LeftButton);
            QTest::mouseClick(ctl<QPushButton>(info, "btnChiudi"), Qt::LeftButton);
            // btnChiudi must hide the dialog before the handler returns.
            QVERIFY(!info->isVisible());
        });
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "imgInfo"), Qt::LeftButton);
        QCOMPARE(s->modal.shown, QStringList{"TfrmInfo"});
        // The subject and body are compared as literal text exactly as passed to the opener.
        const QString mail = QStringLiteral("mailto:") + Maker::SupportMail
            + QStringLiteral("?subject=Software Corvalume&body=Salve, desidererei avere le "
                             "seguenti informazioni sul software in oggetto:");
        QCOMPARE(s->opener.targets, (QStringList{mail, mail}));
        // Shown once, then destroyed.
        QVERIFY(shown.isNull());
        QVERIFY(s->windows->frmAvvio->isVisible());
    }

    void creditsWindowOpensTheMakersSite()
    {
        login();
        QPointer<QDialog> shown;
        s->modal.on(QStringLiteral("TfrmSplash"), [this, &shown](QDialog *d) {
            shown = d;
            auto *splash = qobject_cast<TfrmSplash *>(d);
            QVERIFY(splash);
            QCOMPARE(splash->parentWidget(), s->windows->frmAvvio);
            QCOMPARE(splash->objectName(), QStringLiteral("frmSplash"));
            QVERIFY(splash->windowTitle().startsWith(QStringLiteral(" Corvalume - ")));
            QVERIFY(splash->windowTitle().contains(Maker::Name));
            // Centred over the start screen.
            const QPoint offset =
                splash->frameGeometry().center() - s->windows->frmAvvio->frameGeometry().center();
            // Allows up to 2 pixels of Manhattan distance, so rounding when halving odd sizes
            // still counts as centred.
            QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString::number(offset.manhattanLength())));
            QTest::mouseClick(ctl<QAbstractButton>(splash, "imgWeb"), Qt::LeftButton);
            QTest::mouseClick(ctl<QPushButton>(splash, "btnChiudi"), Qt::LeftButton);
            // btnChiudi must hide the credits dialog before the handler returns.
            QVERIFY(!splash->isVisible());
        });
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "imgCopyright"), Qt::LeftButton);
        QCOMPARE(s->modal.shown, QStringList{"TfrmSplash"});
        // The link opens the very address it shows.
        QCOMPARE(s->opener.targets, QStringList{Maker::WebAddress});
        QVERIFY(shown.isNull());
    }

    void siteBandOpensTheMakersSite()
    {
        login();
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmAvvio, "imgSito"), Qt::LeftButton);
        QCOMPARE(s->opener.targets, QStringList{Maker::WebAddress});
        // The site band must open a secure address and leave the start screen visible.
        QVERIFY(Maker::WebAddress.startsWith(QStringLiteral("https://")));
        QVERIFY(s->windows->frmAvvio->isVisible());
    }

    void helpTextHasItsParagraphs()
    {
        const QStringList paragraphs = TfrmAvvio::helpParagraphs();
        QCOMPARE(paragraphs.size(), 27);
        const QString text = TfrmAvvio::helpText();
        // Paragraphs are joined by a CRLF blank line, so splitting on that separator must give
        // them back exactly. For that, no paragraph may be empty or contain a line break, and the
        // text must not end with a newline.
        QCOMPARE(text.split(QStringLiteral("\r\n\r\n")), paragraphs);
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        for (const QString &p : paragraphs) {
            QVERIFY(!p.isEmpty());
            QVERIFY2(!p.contains(QLatin1Char('\n')) && !p.contains(QLatin1Char('\r')), qPrintable(p));
        }
        // The first-access password is the one the login quotes, and the
        // finished box is called as the project editor calls it.
        QVERIFY(paragraphs.at(25).contains(QStringLiteral("\"pergamenodrilo\"")));
        // The project editor's controls are not created at start-up, so kit::built is used before
        // its checkbox label is looked up.
        QVERIFY2(paragraphs.at(12).contains(ctl<QCheckBox>(kit::built(s->windows->frmReferti), "chkTerminato")->text()), qPrintable(paragraphs.at(12)));
        // The login's own text must quote the same first-access password that help paragraph 25
        // quotes.
        QVERIFY(ctl<QLabel>(s->windows->frmPassword, "lblRigo04")->text().contains(QStringLiteral("\"pergamenodrilo\"")));
        QCOMPARE(TfrmAvvio::helpTitle(), QStringLiteral("Uno sguardo a Corvalume."));
    }
};

// QTEST_MAIN creates the application object that ShowHideLog and the tests rely on through qApp.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
