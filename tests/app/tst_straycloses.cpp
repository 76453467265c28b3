// Only the password change window, closed while on screen, brings the login
// back. A close event that reaches a hidden window (the window system may
// send one) hands over to no window, and hiding a window shows nothing.

#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Globals.h"
#include "shell/Password.h"
#include "shell/Startup.h"
#include "support/Fakes.h"
#include "workers/Istruttori.h"
#include "workers/PartitaIVA.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using WindowGetter = std::function<QWidget *()>;
} // namespace
Q_DECLARE_METATYPE(WindowGetter)

class TestStrayCloses : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<FakeMessages> messages;

    // A close event as the window system delivers it, whatever the window's state.
    static void strayClose(QWidget *w)
    {
        QCloseEvent event;
        QApplication::sendEvent(w, &event);
    }

    static void loggedIn()
    {
        frmAvvio->show();
        frmPassword->hide();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempProgramFolder>();
        messages = std::make_unique<FakeMessages>();
        Startup::createWindows();
        QVERIFY(frmPassword->isVisible());
    }

    void cleanup()
    {
        // As at the program's end: no field keeps the focus while its
        // window is destroyed.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
        Startup::destroyWindows();
        messages.reset();
        folder.reset();
    }

    void windows_data()
    {
        QTest::addColumn<WindowGetter>("window");
        QTest::newRow("password change") << WindowGetter([] { return frmCambiaPassword; });
        QTest::newRow("start screen") << WindowGetter([] { return frmAvvio; });
        QTest::newRow("worker editor") << WindowGetter([] { return frmIstruttori; });
        QTest::newRow("year chooser") << WindowGetter([] { return frmMenuReferti; });
        QTest::newRow("project editor") << WindowGetter([] { return frmReferti; });
        QTest::newRow("cost summary parameters") << WindowGetter([] { return frmMenuRiepilogoPagamenti; });
    }

    // Logged in, the window hidden: a close that reaches it shows the login
    // nowhere, nor the start screen if the user is elsewhere.
    void closeWhileHiddenShowsNothing_data() { windows_data(); }
    void closeWhileHiddenShowsNothing()
    {
        QFETCH(WindowGetter, window);
        loggedIn();
        QWidget *w = window();
        // The user is in the worker editor, unless that is the window itself.
        QWidget *current = w == frmIstruttori ? static_cast<QWidget *>(frmReferti) : frmIstruttori;
        current->show();
        frmAvvio->hide();
        QVERIFY(!w->isVisible());
        w->close();
        strayClose(w);
        QCoreApplication::processEvents();
        QVERIFY(!frmPassword->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QVERIFY(current->isVisible());
    }

    // Shown and hidden, or shown and closed: no window but the password
    // change brings the login back.
    void hideOrCloseNeverShowsTheLogin_data() { windows_data(); }
    void hideOrCloseNeverShowsTheLogin()
    {
        QFETCH(WindowGetter, window);
        loggedIn();
        QWidget *w = window();
        w->show();
        w->hide();
        QVERIFY(!frmPassword->isVisible());
        if (w == frmAvvio)
            return;  // closing the start screen ends the program
        w->show();
        w->close();
        QCoreApplication::processEvents();
        QCOMPARE(frmPassword->isVisible(), w == frmCambiaPassword);
    }

    // A checker over the worker editor: answered and closed, hidden, or
    // reached by a close after it went away.
    void checkerNeverShowsTheLogin()
    {
        loggedIn();
        frmIstruttori->show();
        frmAvvio->hide();
        {
            TfrmPartitaIva checker(frmIstruttori);
            checker.show();
            checker.close();
            strayClose(&checker);
            checker.show();
            checker.hide();
        }
        QCoreApplication::processEvents();
        QVERIFY(!frmPassword->isVisible());
        QVERIFY(!frmCambiaPassword->isVisible());
        QVERIFY(frmIstruttori->isVisible());
    }

    // The password change window, on screen and closed, brings the login back
    // emptied; closed again while hidden, it leaves the login alone.
    void passwordChangeHandsBackOnce()
    {
        frmPassword->btnCambiaPasswordClick();
        QVERIFY(frmCambiaPassword->isVisible());
        QVERIFY(!frmPassword->isVisible());
        frmCambiaPassword->close();
        QVERIFY(frmPassword->isVisible());
        frmPassword->txtPassword->setText(QStringLiteral("digitata"));
        loggedIn();
        strayClose(frmCambiaPassword);
        QVERIFY(!frmPassword->isVisible());
        QCOMPARE(frmPassword->txtPassword->text(), QStringLiteral("digitata"));
    }
};

QTEST_MAIN(TestStrayCloses)
#include "tst_straycloses.moc"
