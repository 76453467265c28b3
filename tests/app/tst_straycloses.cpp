// Only the password change window, closed while on screen, brings the login
// back. A close event that reaches a hidden window (the window system may
// send one) hands over to no window, and hiding a window shows nothing.

#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/AllegaCartella.h"
#include "shell/Avvio.h"
#include "shell/Calendario.h"
#include "shell/CambiaPassword.h"
#include "shell/Guida.h"
#include "shell/Info.h"
#include "shell/Password.h"
#include "shell/Splash.h"
#include "app/Startup.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "workers/Carta.h"
#include "workers/CodFisc.h"
#include "workers/Iban.h"
#include "workers/Istruttori.h"
#include "workers/PartitaIVA.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using WindowGetter = std::function<QWidget *(const app::MainWindows &)>;
using DialogFactory = std::function<QWidget *(QWidget *owner)>;
} // namespace
Q_DECLARE_METATYPE(WindowGetter)
Q_DECLARE_METATYPE(DialogFactory)

class TestStrayCloses : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<FakeMessages> messages;
    std::unique_ptr<Startup::Windows> windows;

    // A close event as the window system delivers it, whatever the window's state.
    static void strayClose(QWidget *w)
    {
        QCloseEvent event;
        QApplication::sendEvent(w, &event);
    }

    void loggedIn()
    {
        windows->frmAvvio->show();
        windows->frmPassword->hide();
        QVERIFY(QTest::qWaitForWindowExposed(windows->frmAvvio));
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempProgramFolder>();
        messages = std::make_unique<FakeMessages>();
        windows = Startup::createWindows();
        QVERIFY(windows->frmPassword->isVisible());
    }

    void cleanup()
    {
        // As at the program's end: no field keeps the focus while its
        // window is destroyed.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
        windows.reset();
        messages.reset();
        folder.reset();
    }

    void windows_data()
    {
        QTest::addColumn<WindowGetter>("window");
        QTest::newRow("password change") << WindowGetter([](const app::MainWindows &w) { return w.frmCambiaPassword; });
        QTest::newRow("start screen") << WindowGetter([](const app::MainWindows &w) { return w.frmAvvio; });
        QTest::newRow("worker editor") << WindowGetter([](const app::MainWindows &w) { return w.frmIstruttori; });
        QTest::newRow("year chooser") << WindowGetter([](const app::MainWindows &w) { return w.frmMenuReferti; });
        QTest::newRow("project editor") << WindowGetter([](const app::MainWindows &w) { return w.frmReferti; });
        QTest::newRow("cost summary parameters") << WindowGetter([](const app::MainWindows &w) { return w.frmMenuRiepilogoPagamenti; });
    }

    // Logged in, the window hidden: a close that reaches it shows the login
    // nowhere, nor the start screen if the user is elsewhere.
    void closeWhileHiddenShowsNothing_data() { windows_data(); }
    void closeWhileHiddenShowsNothing()
    {
        QFETCH(WindowGetter, window);
        loggedIn();
        QWidget *w = window(*windows);
        // The user is in the worker editor, unless that is the window itself.
        QWidget *current = w == windows->frmIstruttori ? static_cast<QWidget *>(windows->frmReferti) : windows->frmIstruttori;
        current->show();
        windows->frmAvvio->hide();
        QVERIFY(!w->isVisible());
        w->close();
        strayClose(w);
        QCoreApplication::processEvents();
        QVERIFY(!windows->frmPassword->isVisible());
        QVERIFY(!windows->frmAvvio->isVisible());
        QVERIFY(current->isVisible());
    }

    // Shown and hidden, or shown and closed: no window but the password
    // change brings the login back.
    void hideOrCloseNeverShowsTheLogin_data() { windows_data(); }
    void hideOrCloseNeverShowsTheLogin()
    {
        QFETCH(WindowGetter, window);
        loggedIn();
        QWidget *w = window(*windows);
        w->show();
        w->hide();
        QVERIFY(!windows->frmPassword->isVisible());
        if (w == windows->frmAvvio)
            return;  // closing the start screen ends the program
        w->show();
        w->close();
        QCoreApplication::processEvents();
        QCOMPARE(windows->frmPassword->isVisible(), w == windows->frmCambiaPassword);
    }

    // A dialog over an editor: shown and closed, reached by a close after it
    // went away, shown and hidden.
    void dialogsNeverShowTheLogin_data()
    {
        QTest::addColumn<DialogFactory>("make");
        QTest::newRow("VAT checker") << DialogFactory([](QWidget *o) { return new TfrmPartitaIva(o); });
        QTest::newRow("tax code checker") << DialogFactory([](QWidget *o) { return new TfrmCodFisc(o); });
        QTest::newRow("card checker") << DialogFactory([](QWidget *o) { return new TfrmCarta(o); });
        QTest::newRow("IBAN checker") << DialogFactory([](QWidget *o) { return new TfrmIban(o); });
        QTest::newRow("attachments") << DialogFactory([](QWidget *o) { return new TfrmAllegaCartella(o); });
        QTest::newRow("calendar") << DialogFactory([](QWidget *o) { return new TfrmCalendario(o); });
        QTest::newRow("help") << DialogFactory([](QWidget *o) { return new TfrmGuida(o); });
        QTest::newRow("about") << DialogFactory([](QWidget *o) { return new TfrmInfo(o); });
        QTest::newRow("credits") << DialogFactory([](QWidget *o) { return new TfrmSplash(o); });
    }
    void dialogsNeverShowTheLogin()
    {
        QFETCH(DialogFactory, make);
        loggedIn();
        windows->frmIstruttori->show();
        windows->frmAvvio->hide();
        {
            std::unique_ptr<QWidget> dialog(make(windows->frmIstruttori));
            dialog->show();
            dialog->close();
            strayClose(dialog.get());
            dialog->show();
            dialog->hide();
        }
        QCoreApplication::processEvents();
        QVERIFY(!windows->frmPassword->isVisible());
        QVERIFY(!windows->frmCambiaPassword->isVisible());
        QVERIFY(!windows->frmAvvio->isVisible());
        QVERIFY(windows->frmIstruttori->isVisible());
    }

    // The password change window, on screen and closed, brings the login back
    // emptied; closed again while hidden, it leaves the login alone.
    void passwordChangeHandsBackOnce()
    {
        windows->frmPassword->btnCambiaPasswordClick();
        QVERIFY(windows->frmCambiaPassword->isVisible());
        QVERIFY(!windows->frmPassword->isVisible());
        windows->frmCambiaPassword->close();
        QVERIFY(windows->frmPassword->isVisible());
        ctl<QLineEdit>(windows->frmPassword, "txtPassword")->setText(QStringLiteral("digitata"));
        loggedIn();
        strayClose(windows->frmCambiaPassword);
        QVERIFY(!windows->frmPassword->isVisible());
        QCOMPARE(ctl<QLineEdit>(windows->frmPassword, "txtPassword")->text(), QStringLiteral("digitata"));
    }
};

QTEST_MAIN(TestStrayCloses)
#include "tst_straycloses.moc"
