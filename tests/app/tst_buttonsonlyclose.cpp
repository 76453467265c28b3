// The windows without title-bar buttons that close only through their own
// buttons: Escape, from whichever control has the focus, leaves them open
// (a dialog would otherwise reject on it), so does a close asked for from
// outside (a window manager that draws a title bar anyway, Alt+F4, another
// window's close()), and each of their buttons still closes them.

#include "projects/CreaRTF.h"
#include "projects/ExpReferti.h"
#include "projects/Referti.h"
#include "app/Startup.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "support/WindowTestFakes.h"
#include "workers/ExpIstruttori.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QWindow>
#include <QLabel>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using WindowFactory = std::function<QWidget *(QWidget *editor)>;
using CloseRequest = std::function<void(QWidget *window)>;

// Records whether a close event reached a window as the window system's own.
class CloseWatch : public QObject
{
public:
    bool spontaneous = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous())
            spontaneous = true;
        return false;
    }
};
} // namespace
Q_DECLARE_METATYPE(WindowFactory)
Q_DECLARE_METATYPE(CloseRequest)

class tst_ButtonsOnlyClose : public QObject, WindowTestFakes
{
    Q_OBJECT

    TfrmReferti *editor = nullptr;

    static std::unique_ptr<QWidget> shown(const WindowFactory &make, QWidget *owner)
    {
        std::unique_ptr<QWidget> window(make(owner));
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }

    // Each window with the buttons that close it.
    static void windows(const std::function<void(const char *, const WindowFactory &, QStringList)> &row)
    {
        row(
            "project export",
            [](QWidget *owner) {
                // Over the editor's archive, as the editor opens it.
                auto *window = new TfrmExpReferti(owner);
                window->setArchive(qobject_cast<TfrmReferti *>(owner)->archivePath());
                return window;
            },
            {"cmdEsci"});
        row("worker export", [](QWidget *owner) { return new TfrmExpIstruttori(owner); }, {"cmdEsci"});
        row(
            "RTF sheet",
            [](QWidget *owner) {
                auto *dialog = new TfrmCreaRTF(owner);
                dialog->findChild<QLabel *>(QStringLiteral("lblMemory"))->setText(QStringLiteral("referti"));
                return dialog;
            },
            {"btnAnnulla", "btnStampa"});
    }

private slots:
    void initTestCase() { Startup::initProcess(); }

    void init()
    {
        makeFakes();
        editor = new TfrmReferti;
        editor->setArchive(folder->file(QStringLiteral("2014.prg")), QStringLiteral("2014"));
    }

    void cleanup()
    {
        delete editor;
        editor = nullptr;
        dropFakes();
    }

    void escapeLeavesItOpen_data()
    {
        QTest::addColumn<WindowFactory>("make");
        QTest::addColumn<QString>("button");
        windows([](const char *name, const WindowFactory &make, const QStringList &buttons) {
            for (const QString &button : buttons)
                QTest::addRow("%s, %s", name, qPrintable(button)) << make << button;
        });
    }
    void escapeLeavesItOpen()
    {
        QFETCH(WindowFactory, make);
        QFETCH(QString, button);
        const std::unique_ptr<QWidget> window = shown(make, editor);
        QVERIFY(window);

        // Every control that can hold the focus, then the window itself.
        QList<QWidget *> targets;
        for (QWidget *child : window->findChildren<QWidget *>())
            if (child->isVisibleTo(window.get()) && child->focusPolicy() != Qt::NoFocus)
                targets.append(child);
        QVERIFY(!targets.isEmpty());
        targets.append(window.get());
        for (QWidget *target : std::as_const(targets)) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            QVERIFY2(window->isVisible(), qPrintable(target->objectName()));
        }
        QCOMPARE(messages->count(), 0);

        auto *close = window->findChild<QAbstractButton *>(button);
        QVERIFY(close);
        close->click();
        QVERIFY(!window->isVisible());
    }

    void outsideCloseLeavesItOpen_data()
    {
        QTest::addColumn<WindowFactory>("make");
        QTest::addColumn<CloseRequest>("request");
        QTest::addColumn<bool>("fromWindowSystem");
        QTest::addColumn<QString>("button");
        windows([](const char *name, const WindowFactory &make, const QStringList &buttons) {
            const QString button = buttons.first();
            // What the window manager's close, Alt+F4 or `wmctrl -c` come to:
            // a close event at the native window, which hands it on to the
            // widget as the window system's own.
            QTest::addRow("%s, window manager", name)
                << make << CloseRequest([](QWidget *w) {
                       QCloseEvent event;
                       QCoreApplication::sendEvent(w->windowHandle(), &event);
                   })
                << true << button;
            QTest::addRow("%s, close()", name)
                << make << CloseRequest([](QWidget *w) { QVERIFY(!w->close()); }) << false << button;
        });
    }
    void outsideCloseLeavesItOpen()
    {
        QFETCH(WindowFactory, make);
        QFETCH(CloseRequest, request);
        QFETCH(bool, fromWindowSystem);
        QFETCH(QString, button);
        const std::unique_ptr<QWidget> window = shown(make, editor);
        QVERIFY(window);
        CloseWatch watch;
        window->installEventFilter(&watch);

        request(window.get());
        QCoreApplication::processEvents();
        QCOMPARE(watch.spontaneous, fromWindowSystem);
        QVERIFY(window->isVisible());
        QVERIFY(window->windowHandle() && window->windowHandle()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Nothing asked, written or opened on the way.
        QCOMPARE(messages->count(), 0);
        QCOMPARE(opener->targets, QStringList());
        QVERIFY(QDir(folder->path()).entryList({QStringLiteral("*.xls"), QStringLiteral("*.rtf")}, QDir::Files)
                    .isEmpty());

        window->findChild<QAbstractButton *>(button)->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(messages->count(), 0);
    }
};

QTEST_MAIN(tst_ButtonsOnlyClose)
#include "tst_buttonsonlyclose.moc"
