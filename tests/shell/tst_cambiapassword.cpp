#include "ShellTestSupport.h"

#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "support/Controls.h"
#include "support/Faults.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace shelltest;

namespace {
const QString WrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString NotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non è stata confermata correttamente. E' necessario "
    "reinserire entrambi i valori.");
const QString Done = QStringLiteral("Modifica della password completata con successo.");
const QString ChangeError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");

// "NUOVA" scrambled, worked out by hand from the scrambler's rule.
const QByteArray NuovaStore = QByteArrayLiteral("[Accesso]\r\nValore=AFEFCFC23B\r\n");

// Files may grow to `limit` bytes at most while it lives: any write of the
// store fails, whoever runs the test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};
} // namespace

class TestCambiaPassword : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> s;
    TfrmCambiaPassword *w = nullptr;

    void open(const QByteArray &store)
    {
        s = std::make_unique<Session>();
        if (!store.isNull())
            writeStore(s->folder, store);
        QVERIFY(QTest::qWaitForWindowActive(s->windows->frmPassword));
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("qualcosa"));
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "btnCambiaPassword"), Qt::LeftButton);
        w = s->windows->frmCambiaPassword;
        QCOMPARE(visibleWindows(), QList<QWidget *>{w});
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void fill(const QString &old, const QString &nuova, const QString &conferma)
    {
        QTest::keyClicks(ctl<QLineEdit>(w, "txtPasswordOld"), old);
        QTest::keyClicks(ctl<QLineEdit>(w, "txtPasswordNew"), nuova);
        QTest::keyClicks(ctl<QLineEdit>(w, "txtConferma"), conferma);
    }

    // The login is back, emptied and ready for typing.
    void checkLoginBack()
    {
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmPassword});
        QVERIFY(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword")->text().isEmpty());
        QVERIFY(ctl<QLabel>(s->windows->frmPassword, "lblMemory")->text().isEmpty());
        QVERIFY(!ctl<QPushButton>(s->windows->frmPassword, "cmdOK")->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(s->windows->frmPassword));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"));
    }

private slots:
    void cleanup()
    {
        w = nullptr;
        checkNothingLeftOpen(s);
    }

    void opensEmptyWithTheFocusOnTheOldPassword()
    {
        open(DefaultStore);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Modifica Password"));
        for (QLineEdit *e : {ctl<QLineEdit>(w, "txtPasswordOld"), ctl<QLineEdit>(w, "txtPasswordNew"), ctl<QLineEdit>(w, "txtConferma")}) {
            QVERIFY(e->text().isEmpty());
            QCOMPARE(e->echoMode(), QLineEdit::Password);
        }
        QVERIFY(!ctl<QPushButton>(w, "cmdOK")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(w, "txtPasswordOld"));
        QVERIFY(ctl<QFrame>(w, "effPasswordOld")->isVisible());
        QVERIFY(!ctl<QFrame>(w, "effPasswordNew")->isVisible());

        // Nothing typed survives a closing.
        fill(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        QTest::mouseClick(ctl<QAbstractButton>(w, "cmdEsci"), Qt::LeftButton);
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "btnCambiaPassword"), Qt::LeftButton);
        for (QLineEdit *e : {ctl<QLineEdit>(w, "txtPasswordOld"), ctl<QLineEdit>(w, "txtPasswordNew"), ctl<QLineEdit>(w, "txtConferma")})
            QVERIFY(e->text().isEmpty());
        QVERIFY(!ctl<QPushButton>(w, "cmdOK")->isEnabled());
    }

    void showsItsTexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("lblRigo01") << "lblRigo01" << "Per cambiare la password, compilare i campi";
        QTest::newRow("lblRigo02") << "lblRigo02" << "sottostanti e premere il pulsante OK.";
        QTest::newRow("lblRigo05") << "lblRigo05" << "Vecchia PW:";
        QTest::newRow("lblRigo06") << "lblRigo06" << "Nuova PW:";
        QTest::newRow("lblRigo07") << "lblRigo07" << "Conferma nuova PW:";
        QTest::newRow("cmdEsci") << "cmdEsci" << "Chiudi";
        QTest::newRow("cmdOK") << "cmdOK" << "OK";
    }
    void showsItsTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        open(DefaultStore);
        const QWidget *c = w->findChild<QWidget *>(control);
        QVERIFY(c);
        QCOMPARE(c->property("text").toString(), text);
    }

    void okNeedsAllThreeFields_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("nuova");
        QTest::addColumn<QString>("conferma");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all filled") << "a" << "b" << "c" << true;
        QTest::newRow("old empty") << "" << "b" << "c" << false;
        QTest::newRow("new blank") << "a" << "  " << "c" << false;
        QTest::newRow("confirmation empty") << "a" << "b" << "" << false;
        QTest::newRow("blanks around") << " a " << " b" << "c " << true;
    }
    void okNeedsAllThreeFields()
    {
        QFETCH(QString, old);
        QFETCH(QString, nuova);
        QFETCH(QString, conferma);
        QFETCH(bool, enabled);
        open(DefaultStore);
        fill(old, nuova, conferma);
        QCOMPARE(ctl<QPushButton>(w, "cmdOK")->isEnabled(), enabled);
    }

    void okFollowsEveryKey()
    {
        open(DefaultStore);
        fill(QStringLiteral("a"), QStringLiteral("b"), QString());
        QVERIFY(!ctl<QPushButton>(w, "cmdOK")->isEnabled());
        QTest::keyClick(ctl<QLineEdit>(w, "txtConferma"), Qt::Key_C);
        QVERIFY(ctl<QPushButton>(w, "cmdOK")->isEnabled());
        QTest::keyClick(ctl<QLineEdit>(w, "txtPasswordNew"), Qt::Key_Backspace);
        QVERIFY(!ctl<QPushButton>(w, "cmdOK")->isEnabled());
    }

    void returnCyclesTheFieldsAndNeverSubmits()
    {
        open(DefaultStore);
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QVERIFY(ctl<QPushButton>(w, "cmdOK")->isEnabled());
        QLineEdit *const order[] = {ctl<QLineEdit>(w, "txtPasswordOld"), ctl<QLineEdit>(w, "txtPasswordNew"), ctl<QLineEdit>(w, "txtConferma"),
                                    ctl<QLineEdit>(w, "txtPasswordOld")};
        ctl<QLineEdit>(w, "txtPasswordOld")->setFocus();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(QApplication::focusWidget(), order[i]);
            QTest::keyClick(order[i], Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), order[i + 1]);
        }
        QTest::keyClick(ctl<QLineEdit>(w, "txtConferma"), Qt::Key_Enter);
        QCOMPARE(s->messages.count(), 0);
        QVERIFY(w->isVisible());
        QCOMPARE(readStore(s->folder), DefaultStore);
    }

    void wrongOldPasswordChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("old");
        QTest::newRow("another password") << DefaultStore << "pergamena";
        QTest::newRow("no store") << QByteArray() << "pergamena";
        QTest::newRow("store without value") << QByteArray("[Accesso]\r\n") << "pergamena";
        // "CAFé" stored: only the letters a to z are folded.
        QTest::newRow("accented letter not folded")
            << QByteArray("[Accesso]\r\nValore=A2AC87EE\r\n") << QStringLiteral("cafÉ");
    }
    void wrongOldPasswordChangesNothing()
    {
        QFETCH(QByteArray, store);
        QFETCH(QString, old);
        open(store);
        typeText(ctl<QLineEdit>(w, "txtPasswordOld"), old);
        fill(QString(), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(s->messages.last().text, WrongOld);
        QVERIFY(ctl<QLineEdit>(w, "txtPasswordOld")->text().isEmpty());
        QCOMPARE(ctl<QLineEdit>(w, "txtPasswordNew")->text(), QStringLiteral("nuova"));
        QCOMPARE(ctl<QLineEdit>(w, "txtConferma")->text(), QStringLiteral("nuova"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(w, "txtPasswordOld"));
        QVERIFY(!ctl<QPushButton>(w, "cmdOK")->isEnabled());
        QVERIFY(w->isVisible());
        QCOMPARE(readStore(s->folder), store.isNull() ? QByteArray() : store);
        QCOMPARE(QFile::exists(s->folder.file(QStringLiteral("unins000.dll"))), !store.isNull());
    }

    void confirmationMustMatchExactly()
    {
        open(DefaultStore);
        // The new password and its confirmation must agree in case too.
        fill(QStringLiteral("PERGAMENODRILO"), QStringLiteral("nuova"), QStringLiteral("NUOVA"));
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(s->messages.last().text, NotConfirmed);
        QCOMPARE(ctl<QLineEdit>(w, "txtPasswordOld")->text(), QStringLiteral("PERGAMENODRILO"));
        QVERIFY(ctl<QLineEdit>(w, "txtPasswordNew")->text().isEmpty());
        QVERIFY(ctl<QLineEdit>(w, "txtConferma")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(w, "txtPasswordNew"));
        QVERIFY(w->isVisible());
        QCOMPARE(readStore(s->folder), DefaultStore);
    }

    void successfulChangeRewritesTheStore_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("nuova");
        QTest::addColumn<QString>("conferma");
        QTest::newRow("lower case") << "pergamenodrilo" << "nuova" << "nuova";
        QTest::newRow("old in upper case") << "PERGAMENODRILO" << "Nuova" << "Nuova";
        // Blanks around do not count and are not stored.
        QTest::newRow("blanks around") << "  pergamenodrilo " << "  nuova  " << "nuova ";
    }
    void successfulChangeRewritesTheStore()
    {
        QFETCH(QString, old);
        QFETCH(QString, nuova);
        QFETCH(QString, conferma);
        open(DefaultStore);
        fill(old, nuova, conferma);
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(s->messages.last().text, Done);
        QCOMPARE(readStore(s->folder), NuovaStore);
        QVERIFY(!w->isVisible());
        checkLoginBack();

        // The new password logs in, in any case; the old one no longer does.
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("pergamenodrilo"));
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.last().text, QStringLiteral("Attenzione: password errata."));
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("nUOVa"));
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
        QCOMPARE(s->messages.count(), 2);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
    }

    // The administrator moved the store to another disk and left root's link
    // in its place: the change writes the new store there, the link stays,
    // and the new password opens the program.
    void movedStoreKeepsItsLink()
    {
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        const QString moved = disk.filePath(QStringLiteral("unins000.dll"));
        QFile file(moved);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(DefaultStore), DefaultStore.size());
        file.close();
        open(QByteArray());
        const QByteArray link = QFile::encodeName(s->folder.file(QStringLiteral("unins000.dll")));
        QCOMPARE(::symlink(QFile::encodeName(moved).constData(), link.constData()), 0);
        if (::lchown(link.constData(), 0, gid_t(-1)) != 0)
            QSKIP("only root can give a link to root");
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().text, Done);
        QVERIFY(QFileInfo(QFile::decodeName(link)).isSymLink());
        QCOMPARE(QFileInfo(QFile::decodeName(link)).symLinkTarget(), moved);
        QCOMPARE(readStore(s->folder), NuovaStore);
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("unins000.dll")});
        checkLoginBack();

        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), QStringLiteral("nuova"));
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), Qt::Key_Return);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
    }

    void onlyLettersAToZAreFolded()
    {
        // "CAFé" scrambled: stored with its accented letter in lower case.
        const QByteArray cafe = QByteArrayLiteral("[Accesso]\r\nValore=A2AC87EE\r\n");
        open(DefaultStore);
        QTest::keyClicks(ctl<QLineEdit>(w, "txtPasswordOld"), QStringLiteral("pergamenodrilo"));
        typeText(ctl<QLineEdit>(w, "txtPasswordNew"), QStringLiteral("caFé "));
        typeText(ctl<QLineEdit>(w, "txtConferma"), QStringLiteral("caFé"));
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.last().text, Done);
        QCOMPARE(readStore(s->folder), cafe);

        // Back in, the old password "café" matches it as it is.
        QTest::mouseClick(ctl<QPushButton>(s->windows->frmPassword, "btnCambiaPassword"), Qt::LeftButton);
        typeText(ctl<QLineEdit>(w, "txtPasswordOld"), QStringLiteral("café"));
        fill(QString(), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 2);
        QCOMPARE(s->messages.last().text, Done);
        QCOMPARE(readStore(s->folder), NuovaStore);
    }

    void newPasswordMayEqualTheOld()
    {
        open(DefaultStore);
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("pergamenodrilo"),
             QStringLiteral("pergamenodrilo"));
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.last().text, Done);
        QCOMPARE(readStore(s->folder), DefaultStore);
    }

    void closeReturnsToTheLoginLeavingTheStore()
    {
        open(DefaultStore);
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(ctl<QAbstractButton>(w, "cmdEsci"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 0);
        QCOMPARE(readStore(s->folder), DefaultStore);
        checkLoginBack();
    }

    void unreadableStoreReportsAnError()
    {
        open(BrokenStore);
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(s->messages.last().text, ChangeError);
        // The window stays open with its fields as they were.
        QVERIFY(w->isVisible());
        QCOMPARE(ctl<QLineEdit>(w, "txtPasswordOld")->text(), QStringLiteral("pergamenodrilo"));
        QCOMPARE(ctl<QLineEdit>(w, "txtPasswordNew")->text(), QStringLiteral("nuova"));
        QCOMPARE(ctl<QLineEdit>(w, "txtConferma")->text(), QStringLiteral("nuova"));
        QCOMPARE(readStore(s->folder), BrokenStore);
    }

    void refusedStoreIsNamedAsSuch_data() { refusedfiles::addRows(refusedfiles::Of::Store); }
    // The right old password, and the store not used: the change says why,
    // never that the old password is wrong, and writes nothing.
    void refusedStoreIsNamedAsSuch()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        open(QByteArray());
        const QString why = refuseStore(s->folder, how);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QStringList before = QDir(s->folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(s->messages.last().text, message);
        QVERIFY(w->isVisible());
        QVERIFY(ctl<QLabel>(w, "lblMemory")->text().isEmpty());
        QCOMPARE(QDir(s->folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        if (how != QLatin1String("pipe"))
            QCOMPARE(readStore(s->folder), DefaultStore);
    }

    void failedWriteLeavesTheOldStore()
    {
        open(DefaultStore);
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        {
            FileSizeLimit limit(8);
            QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        }
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(s->messages.last().text, ChangeError);
        QVERIFY(w->isVisible());
        QCOMPARE(readStore(s->folder), DefaultStore);
        // No half-written file is left beside it either.
        QCOMPARE(QDir(s->folder.path()).entryList(QDir::Files), QStringList{"unins000.dll"});
        QVERIFY(ctl<QLabel>(w, "lblMemory")->text().isEmpty());

        // The same change goes through once the store can be written.
        QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(s->messages.last().text, Done);
        QCOMPARE(readStore(s->folder), NuovaStore);
    }

    // A new store that cannot be made to reach the disk is no change: the
    // user is told it failed and the old password stays in effect.
    void unsyncedStoreIsNoChange()
    {
        open(DefaultStore);
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        {
            FakeDiskSync sync;
            sync.failFrom = 1;
            QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
            QCOMPARE(sync.calls.load(), 1);
        }
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().text, ChangeError);
        QVERIFY(w->isVisible());
        QCOMPARE(readStore(s->folder), DefaultStore);
        QCOMPARE(QDir(s->folder.path()).entryList(QDir::Files), QStringList{"unins000.dll"});
    }

    // Once the new store has replaced the old, the new password is the one
    // that opens the program: a folder that will not sync must not tell the
    // user that the change failed.
    void changeInEffectIsReportedDone()
    {
        open(DefaultStore);
        fill(QStringLiteral("pergamenodrilo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        {
            FakeDiskSync sync;
            sync.failFrom = 2;
            QTest::mouseClick(ctl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
            QCOMPARE(sync.folderCalls.load(), 2);
        }
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().text, Done);
        QCOMPARE(readStore(s->folder), NuovaStore);
        checkLoginBack();
    }
};

QTEST_MAIN(TestCambiaPassword)
#include "tst_cambiapassword.moc"
