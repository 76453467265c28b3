/*
 * Tests the login window. Each test builds a fresh Session, optionally writes a password store
 * into its program folder and waits for the password window to become active. It then types and
 * confirms with OK or Return, and checks the recorded messages, the visible windows and the
 * store's bytes. After every test, cleanup checks through the shared support that the session has
 * left nothing open.
 */
#include "ShellTestSupport.h"

#include "shell/Avvio.h"
#include "shell/Password.h"
#include "support/Controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {
// Compared character for character with the recorded message text; the wrong-password text comes
// as a Warning, the read error as a Plain message.
const QString WrongPassword = QStringLiteral("Attenzione: password errata.");
const QString ReadError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
} // namespace

class TestPassword : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> s;

    // Builds a new Session and gives it a store before the window is used. A null array writes no
    // file at all, while a non-null empty one writes an empty file;
    // storeWithoutValueRefusesEveryPassword relies on telling them apart.
    void start(const QByteArray &store)
    {
        s = std::make_unique<Session>();
        // isNull, not isEmpty: QByteArray("") is empty but not null, so it still writes an empty
        // store file.
        if (!store.isNull())
            writeStore(s->folder, store);
        QVERIFY(QTest::qWaitForWindowActive(s->windows->frmPassword));
    }

private slots:
    // Runs after every test function and after each of its data rows, so each row needs its own
    // start.
    void cleanup() { checkNothingLeftOpen(s); }

    void startsEmptyWithTheFocusInTheField()
    {
        start(DefaultStore);
        QCOMPARE(s->windows->frmPassword->windowTitle(), QStringLiteral(" Corvalume - Accesso"));
        QVERIFY(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword")->text().isEmpty());
        QCOMPARE(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword")->echoMode(), QLineEdit::Password);
        QVERIFY(!ctl<QPushButton>(s->windows->frmPassword, "cmdOK")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"));
        QVERIFY(ctl<QFrame>(s->windows->frmPassword, "effPassword")->isVisible());
        QVERIFY(!ctl<QLabel>(s->windows->frmPassword, "lblMemory")->isVisible());
        // The first-access password is checked inside double quotes in the label, taken from
        // TfrmPassword::firstAccessPassword rather than written out again.
        QVERIFY(ctl<QLabel>(s->windows->frmPassword, "lblRigo04")->text().contains(
            QStringLiteral("\"%1\"").arg(TfrmPassword::firstAccessPassword())));
    }

    void showsItsTexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("lblRigo01") << "lblRigo01" << "E' possibile proteggere l'accesso al programma";
        QTest::newRow("lblRigo02") << "lblRigo02" << "con una password di propria scelta.";
        QTest::newRow("lblRigo03")
            << "lblRigo03" << "Per il primo accesso dopo ogni installazione del software,";
        QTest::newRow("lblRigo04")
            << "lblRigo04" << "usare la password \"pergamenodrilo\" (senza le virgolette).";
        QTest::newRow("lblRigo05") << "lblRigo05" << "Immettere la password e premere OK.";
        QTest::newRow("cmdOK") << "cmdOK" << "OK";
        QTest::newRow("cmdEsci") << "cmdEsci" << "Esci";
        QTest::newRow("btnCambiaPassword") << "btnCambiaPassword" << "Cambia Password";
    }
    void showsItsTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        start(DefaultStore);
        const QWidget *w = s->windows->frmPassword->findChild<QWidget *>(control);
        QVERIFY(w);
        // Labels and buttons are read through the same "text" property, so one row format serves
        // both.
        QCOMPARE(w->property("text").toString(), text);
    }

    void okFollowsTheTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        // OK is enabled only when the text holds a non-blank character: "   " leaves it disabled,
        // "  x " enables it.
        QTest::newRow("one letter") << "a" << true;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("letter between blanks") << "  x " << true;
    }
    void okFollowsTheTyping()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        start(DefaultStore);
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), typed);
        QCOMPARE(ctl<QPushButton>(s->windows->frmPassword, "cmdOK")->isEnabled(), enabled);
        // Return on a blank field does nothing at all.
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
        // A non-blank wrong word shows exactly one message on Return, while a blank field shows
        // none.
        QCOMPARE(s->messages.count(), enabled ? 1 : 0);
        QVERIFY(s->windows->frmPassword->isVisible());
        // After the wrong-password message the field is emptied, so OK is disabled again in both
        // cases.
        QVERIFY(!ctl<QPushButton>(s->windows->frmPassword, "cmdOK")->isEnabled());
    }

    void defaultPasswordOpensTheStartScreen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byReturn");
        // The check folds case and ignores blanks at both ends: "  pergamenodrilo   " and
        // "PerGameNoDRILO" both pass.
        QTest::newRow("lower case, OK") << "pergamenodrilo" << false;
        QTest::newRow("upper case, OK") << "PERGAMENODRILO" << false;
        QTest::newRow("mixed case, Return") << "PerGameNoDRILO" << true;
        QTest::newRow("blanks around, Return") << "  pergamenodrilo   " << true;
        QTest::newRow("blanks around, OK") << " Pergamenodrilo " << false;
    }
    void defaultPasswordOpensTheStartScreen()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byReturn);
        start(DefaultStore);
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), typed);
        if (byReturn)
            QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
        else
            QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        // No message at all on success: only the start screen remains visible.
        QCOMPARE(s->messages.count(), 0);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
        // The login only reads the store.
        QCOMPARE(readStore(s->folder), DefaultStore);
    }

    void wrongPasswordIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("another word") << "pergamena";
        QTest::newRow("one letter more") << "pergamenodrilox";
        QTest::newRow("blank inside") << "pergameno drilo";
        // Only the letters a to z are folded.
        QTest::newRow("accented letter") << "pergamenodrilò";
    }
    void wrongPasswordIsRefused()
    {
        QFETCH(QString, typed);
        start(DefaultStore);
        typeText(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), typed);
        QString atMessage;
        // The hook runs while the message is up and records the field's text at that moment, so
        // the test can tell that the field is cleared only after the message closes.
        s->messages.onShow = [this, &atMessage](const RecordedMessage &) {
            atMessage = ctl<QLineEdit>(s->windows->frmPassword, "txtPassword")->text();
        };
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Warning);
        QCOMPARE(s->messages.last().text, WrongPassword);
        // The field is emptied once the message is closed.
        QCOMPARE(atMessage, typed);
        QVERIFY(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword")->text().isEmpty());
        QVERIFY(!ctl<QPushButton>(s->windows->frmPassword, "cmdOK")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"));
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmPassword});

        // At once and as often as wanted: the next try goes through.
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        // Still one message: the right password, typed straight after the refusal, adds none.
        QCOMPARE(s->messages.count(), 1);
        QVERIFY(s->windows->frmAvvio->isVisible());
    }

    void onlyLettersAToZIgnoreCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as stored") << QStringLiteral("CAFé") << true;
        QTest::newRow("plain letters folded") << QStringLiteral("café") << true;
        QTest::newRow("accented letter not folded") << QStringLiteral("CAFÉ") << false;
    }
    void onlyLettersAToZIgnoreCase()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // "CAFé" scrambled: the stored password keeps its lower-case é.
        start(QByteArrayLiteral("[Accesso]\r\nValore=A2AC87EE\r\n"));
        typeText(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), typed);
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        // "CAFÉ" is refused because É is not folded to é; only a to z are compared without case.
        QCOMPARE(s->messages.count(), accepted ? 0 : 1);
        QCOMPARE(s->windows->frmAvvio->isVisible(), accepted);
    }

    void storeWithoutValueRefusesEveryPassword_data()
    {
        QTest::addColumn<QByteArray>("store");
        // Four stores with no usable value: no file, an empty file, the section without its key,
        // and the key under another section.
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("section only") << QByteArray("[Accesso]\r\n");
        QTest::newRow("other section") << QByteArray("[Altro]\r\nValore=B1217C4EA51DC021105A864BC955\r\n");
    }
    void storeWithoutValueRefusesEveryPassword()
    {
        QFETCH(QByteArray, store);
        start(store);
        // Both the right password and any other word get the same wrong-password warning, one
        // each.
        for (const QString &typed : {QStringLiteral("pergamenodrilo"), QStringLiteral("x")}) {
            QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), typed);
            QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
            QCOMPARE(s->messages.last().kind, platform::MessageKind::Warning);
            QCOMPARE(s->messages.last().text, WrongPassword);
        }
        QCOMPARE(s->messages.count(), 2);
        QVERIFY(s->windows->frmPassword->isVisible());
        // Nothing creates or fills the store.
        QCOMPARE(QFile::exists(s->folder.file(QStringLiteral("unins000.dll"))), !store.isNull());
        QCOMPARE(readStore(s->folder), store.isNull() ? QByteArray() : store);
    }

    void nonHexadecimalStoreReportsAReadError()
    {
        // The store's value is not hexadecimal, so reading it fails before any comparison.
        start(BrokenStore);
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
        QCOMPARE(s->messages.count(), 1);
        // A read failure is a Plain message, not the Warning of a wrong password.
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(s->messages.last().text, ReadError);
        // The attempt ends without effect: the typed text stays.
        QCOMPARE(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword")->text(), QStringLiteral("pergamenodrilo"));
        // Unlike a wrong password, the field keeps its text and OK stays enabled.
        QVERIFY(ctl<QPushButton>(s->windows->frmPassword, "cmdOK")->isEnabled());
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmPassword});
        QCOMPARE(readStore(s->folder), BrokenStore);
    }

    // Rows come from the shared refusedfiles table, each with a way to make the store unusable and
    // the message expected for it.
    void refusedStoreIsNamedAsSuch_data() { refusedfiles::addRows(refusedfiles::Of::Store); }
    // The right password typed, and the store not used: the login says why,
    // never that the password is wrong, and lets nobody in.
    void refusedStoreIsNamedAsSuch()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        start(QByteArray());
        // refuseStore returns an empty string once the store is made unusable in the way named by
        // how, otherwise the reason it cannot be done here, and the row is skipped.
        const QString why = refuseStore(s->folder, how);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(s->messages.last().text, message);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmPassword});
        // The hidden memory label stays empty even when the attempt fails this way.
        QVERIFY(ctl<QLabel>(s->windows->frmPassword, "lblMemory")->text().isEmpty());
    }

    // The first OK finds no store and is refused. The store is written only between the attempts,
    // and the second attempt passes, so the store is read at each OK and not once at start.
    void storeIsReadAgainAtEveryOk()
    {
        start(QByteArray());
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        writeStore(s->folder, DefaultStore);
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        QVERIFY(s->windows->frmAvvio->isVisible());
    }

    // The hidden memory label must stay empty after a wrong check and after a right one. After
    // success the field is emptied too, so no password remains in the window.
    void storedPasswordIsNotKeptAfterTheCheck()
    {
        start(DefaultStore);
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("sbagliata"));
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        QVERIFY(ctl<QLabel>(s->windows->frmPassword, "lblMemory")->text().isEmpty());
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        QVERIFY(s->windows->frmAvvio->isVisible());
        QVERIFY(ctl<QLabel>(s->windows->frmPassword, "lblMemory")->text().isEmpty());
        QVERIFY(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword")->text().isEmpty());
    }
};

// Creates the application object and runs every private slot of the class in declaration order.
QTEST_MAIN(TestPassword)
#include "tst_password.moc"
