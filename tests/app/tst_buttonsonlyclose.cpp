// The windows without title-bar buttons that close only through their own
// buttons: Escape, from whichever control has the focus, leaves them open
// (a dialog would otherwise reject on it), and each of their buttons still
// closes them.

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
#include <QLabel>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using WindowFactory = std::function<QWidget *(QWidget *editor)>;
} // namespace
Q_DECLARE_METATYPE(WindowFactory)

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

private slots:
    void initTestCase() { Startup::initProcess(); }

    void init()
    {
        makeFakes();
        editor = new TfrmReferti;
        ctl<QLabel>(editor, "lblFile")->setText(folder->file(QStringLiteral("2014.prg")));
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
        const WindowFactory projects = [](QWidget *owner) { return new TfrmExpReferti(owner); };
        const WindowFactory workers = [](QWidget *owner) { return new TfrmExpIstruttori(owner); };
        const WindowFactory sheet = [](QWidget *owner) {
            auto *dialog = new TfrmCreaRTF(owner);
            dialog->findChild<QLabel *>(QStringLiteral("lblMemory"))->setText(QStringLiteral("referti"));
            return dialog;
        };
        QTest::newRow("project export, Esci") << projects << "cmdEsci";
        QTest::newRow("worker export, Esci") << workers << "cmdEsci";
        QTest::newRow("RTF sheet, Annulla") << sheet << "btnAnnulla";
        QTest::newRow("RTF sheet, Esporta e stampa") << sheet << "btnStampa";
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
};

QTEST_MAIN(tst_ButtonsOnlyClose)
#include "tst_buttonsonlyclose.moc"
