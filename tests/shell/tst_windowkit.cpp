// The shared window behaviours, on a small window of their own.

#include "shell/Controls.h"
#include "shell/DeferredContents.h"
#include "shell/FieldKeys.h"
#include "shell/FocusFrame.h"
#include "shell/Links.h"
#include "shell/Pictures.h"
#include "shell/StatusHints.h"
#include "shell/WindowFrame.h"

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
#include "support/Controls.h"
#include "support/Fakes.h"
#include "workers/Carta.h"
#include "workers/CodFisc.h"
#include "workers/Iban.h"
#include "workers/Istruttori.h"
#include "workers/PartitaIVA.h"
#include "workers/WorkerSheet.h"

#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// The three ways windowBordersAndPlaces expects a window to be placed: centred on the available
// screen area, centred on its owner's frame, or opened maximised and sizeable. WindowFactory
// builds one window for a data row. The owner pointer may be null, and rows whose window takes no
// owner ignore it.
enum class Look { ScreenCentre, OwnerCentre, Maximised };
using WindowFactory = std::function<QWidget *(QWidget *owner)>;
} // namespace
// These declarations let QTest data columns hold Look and WindowFactory values, so that addColumn,
// newRow and QFETCH accept them like the built-in types.
Q_DECLARE_METATYPE(Look)
Q_DECLARE_METATYPE(WindowFactory)

class TestWindowKit : public QObject
{
    Q_OBJECT

private:
    // A small window for the behaviour tests: three line edits and an OK button inside a 300x200
    // container. Each edit gets a focus frame whose exit handler appends the field's name to
    // exits. The name gets a "+frame" suffix if that field's frame was still visible when the
    // handler ran. The focus tests read exits to learn which fields were left, and in what order.
    struct Form
    {
        // The window is held by value, so Form owns it; panel and the controls are its children
        // and go with it, and the raw pointers below never own anything.
        QWidget window;
        QWidget *panel = nullptr;
        QLineEdit *txtUno = nullptr;
        QLineEdit *txtDue = nullptr;
        QLineEdit *txtTre = nullptr;
        QPushButton *btnOk = nullptr;
        // Filled only by the focus-frame exit handlers, one entry each time a field is left, in
        // the order the fields were left.
        QStringList exits;

        Form()
        {
            // The caption and border are set before the container is added; captionAndBorder
            // checks that this call adds one leading blank to the caption and drops the close and
            // maximise buttons.
            kit::setupWindow(&window, QStringLiteral("Prova"), kit::Placement::ScreenCentre);
            panel = kit::addContainer(&window, QSize(300, 200));
            // The names matter: each frame is looked up as "eff" plus the name after its
            // three-letter prefix, so txtDue's frame is effDue.
            txtUno = kit::named(new QLineEdit(panel), QStringLiteral("txtUno"));
            txtDue = kit::named(new QLineEdit(panel), QStringLiteral("txtDue"));
            txtTre = kit::named(new QLineEdit(panel), QStringLiteral("txtTre"));
            btnOk = kit::named(new QPushButton(QStringLiteral("OK"), panel), QStringLiteral("btnOk"));
            // The fields are 40 pixels apart vertically, so their frames, 4 pixels larger on every
            // side, never overlap: txtUno's frame spans y 6 to 36 and txtDue's spans y 46 to 76.
            txtUno->setGeometry(10, 10, 100, 22);
            txtDue->setGeometry(10, 50, 100, 22);
            txtTre->setGeometry(10, 90, 100, 22);
            btnOk->setGeometry(10, 130, 80, 25);
            for (QLineEdit *e : {txtUno, txtDue, txtTre}) {
                kit::addFocusFrame(e, [this, e]() {
                    // The frame is already hidden when the exit handler runs.
                    const auto *frame = panel->findChild<QFrame *>(
                        QStringLiteral("eff") + e->objectName().mid(3));
                    // Because the frame is hidden first, entries are plain names such as "txtUno".
                    // A "+frame" suffix would mean the handler ran before the frame was hidden,
                    // and the QStringList comparisons in the focus tests would then fail.
                    exits << e->objectName() + (frame->isVisible() ? "+frame" : "");
                });
            }
        }
        // Searches the panel's children recursively and returns null if no frame has that name.
        QFrame *frame(const QString &name) const { return panel->findChild<QFrame *>(name); }
        // Only direct children of the panel are listed, so this finds the frames only where they
        // are siblings of the fields. The names come back in child order, which the single-entry
        // comparisons below do not depend on.
        QStringList visibleFrames() const
        {
            QStringList names;
            for (QFrame *f : panel->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
                if (f->objectName().startsWith("eff") && f->isVisible())
                    names << f->objectName();
            return names;
        }
        // Focus changes and typed keys reach a window only while it is active, so every test that
        // sets focus or sends keys calls this first. A failed wait is recorded as a failure of the
        // running test.
        void showActive()
        {
            window.show();
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
    };

private slots:
    // Runs after every test function and after every data row. It fails if any top-level widget is
    // still visible, which is why each test hides what it showed before returning.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
    }

    void captionAndBorder()
    {
        Form f;
        QCOMPARE(f.window.windowTitle(), QStringLiteral(" Prova"));
        QVERIFY(!(f.window.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(f.window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.panel->objectName(), QStringLiteral("panContainer"));
    }

    // The dialog is fixed at its client size of 240x150, and the 200x100 panel sits centred in it:
    // (240-200)/2 = 20 and (150-100)/2 = 25. With false as the third argument, the parent's
    // maximum size is the panel's own size.
    void dialogGetsItsClientSizeWithThePanelCentred()
    {
        QDialog dialog;
        kit::setupWindow(&dialog, QStringLiteral("Prova"), kit::Placement::ScreenCentre);
        QWidget *panel = kit::addContainer(&dialog, QSize(200, 100), true, QSize(240, 150));
        QCOMPARE(dialog.minimumSize(), QSize(240, 150));
        QCOMPARE(dialog.maximumSize(), QSize(240, 150));
        QCOMPARE(panel->pos(), QPoint(20, 25));
        // The plain widget has no owner, so the test deletes it by way of the panel's parent.
        QWidget *plain = kit::addContainer(new QWidget, QSize(200, 100), false);
        QCOMPARE(plain->parentWidget()->maximumSize(), QSize(200, 100));
        delete plain->parentWidget();
    }

    // A rounded panel paints its corners with the window's background, so
    // that the window can leave out the panel's area when it paints its own:
    // the window looks exactly as when it painted its background under the
    // whole panel, shown and grabbed, and after the panel was hidden and
    // shown again over other controls.
    void roundedPanelShowsTheWindowBackgroundInItsCorners_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("radius");
        // Both rows have odd margins on each axis (29x31 and 51x63), so centring cannot split them
        // evenly. The second row also has wider corners.
        QTest::newRow("list window") << QSize(862, 560) << QSize(833, 529) << 6;
        QTest::newRow("odd margins, wide corners") << QSize(401, 333) << QSize(350, 270) << 12;
    }
    // Each row is built twice. The first time, WA_OpaquePaintEvent is left on as setRoundedPanel
    // sets it; the second time it is turned off, so Qt paints the dialog's background under the
    // panel. The second grab is the reference, and the two must match pixel for pixel.
    void roundedPanelShowsTheWindowBackgroundInItsCorners()
    {
        QFETCH(QSize, client);
        QFETCH(QSize, size);
        QFETCH(int, radius);
        QImage images[2];
        for (const bool opaque : {true, false}) {
            QDialog dialog;
            kit::setupWindow(&dialog, QStringLiteral("Prova"), kit::Placement::ScreenCentre);
            kit::setGradientBackground(&dialog, Qt::black, Qt::white);
            // This second container has the same size and place, and a label on it, so there is
            // content under the rounded panel once it is shown.
            QWidget *under = kit::addContainer(&dialog, size, true, client);
            auto *label = new QLabel(QStringLiteral("Sotto il pannello"), under);
            label->setGeometry(0, 0, size.width(), 20);
            QWidget *panel = kit::addContainer(&dialog, size, true, client);
            kit::setRoundedPanel(panel, QColor(0xF4, 0xF6, 0xF8), QColor(0x9D, 0xB3, 0xCC), radius);
            QCOMPARE(panel->testAttribute(Qt::WA_OpaquePaintEvent), true);
            panel->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
            under->hide();
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // Swapped as the list windows swap their panels.
            panel->hide();
            under->show();
            panel->show();
            under->hide();
            // Both grabs are converted to one format, so the comparison looks at pixels and not at
            // how the grab was stored.
            images[opaque ? 0 : 1] = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        QCOMPARE(images[0], images[1]);
    }

    void containerStaysCentredInMaximisedWindow()
    {
        QWidget window;
        kit::setupWindow(&window, QStringLiteral("Principale"), kit::Placement::Maximised);
        window.resize(900, 700);  // a design size set before the panel is added
        QWidget *panel = kit::addContainer(&window, QSize(200, 100));
        // The minimum is the panel's size. A maximum wider than 900 shows that the earlier design
        // size did not become a cap, so the window stays sizeable.
        QCOMPARE(window.minimumSize(), QSize(200, 100));
        QVERIFY(window.maximumSize().width() > 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        // The platform may not honour this size for a maximised window. The expected position is
        // therefore worked out from whatever size the window really has: at 600x500 it is
        // (200,200). QTRY waits for the relayout.
        window.resize(600, 500);
        QTRY_COMPARE(panel->pos(), QPoint((window.width() - 200) / 2, (window.height() - 100) / 2));
        QVERIFY(window.minimumSize() == QSize(200, 100));
        window.hide();
    }

    // Tab moves through the fields in creation order. Only the fields that were left appear in
    // exits, so txtTre, which still has the focus, is not listed.
    void focusFrameFollowsFocusOneAtATime()
    {
        Form f;
        f.showActive();
        f.txtUno->setFocus();
        QCOMPARE(f.visibleFrames(), QStringList{"effUno"});
        // txtUno sits at 10,10 with size 100x22, so its frame is at 6,6 with size 108x30.
        QCOMPARE(f.frame("effUno")->geometry(), f.txtUno->geometry().adjusted(-4, -4, 4, 4));
        QTest::keyClick(f.txtUno, Qt::Key_Tab);
        QCOMPARE(f.visibleFrames(), QStringList{"effDue"});
        QTest::keyClick(f.txtDue, Qt::Key_Tab);
        QCOMPARE(f.visibleFrames(), QStringList{"effTre"});
        QCOMPARE(f.exits, (QStringList{"txtUno", "txtDue"}));
        f.window.hide();
    }

    // A window that is not active moves its focus without a focus-out (a
    // message box over it, or hidden during a swap): the field it had is left
    // when another one takes the focus back, and only that one stays framed.
    void focusFrameLeftWhileTheWindowWasInactive_data()
    {
        // The two ways the form loses activation without its focused field seeing a focus-out:
        // another window comes in front, or the form is hidden.
        QTest::addColumn<bool>("hidden");
        QTest::newRow("another window in front") << false;
        QTest::newRow("hidden and shown again") << true;
    }
    void focusFrameLeftWhileTheWindowWasInactive()
    {
        QFETCH(bool, hidden);
        Form f;
        f.showActive();
        f.txtUno->setFocus();
        QCOMPARE(f.visibleFrames(), QStringList{"effUno"});

        QWidget other;
        // In the hidden row the form is simply hidden. Otherwise a second top-level window is
        // shown and the test waits until it is active. A failed wait returns only from this
        // lambda, after recording the failure.
        auto leaveWindow = [&]() {
            if (hidden) {
                f.window.hide();
                return;
            }
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        };
        leaveWindow();
        // Coming back to the field it had leaves nothing.
        f.showActive();
        QCOMPARE(f.visibleFrames(), QStringList{"effUno"});
        // Returning to the field that had the focus must not count as leaving it.
        QVERIFY(f.exits.isEmpty());

        leaveWindow();
        // The window is not active here. Qt records txtTre as the window's focus widget without a
        // focus-out to txtUno. The exit handler for txtUno must therefore run when the window
        // comes back, and after that only effTre may stay visible.
        f.txtTre->setFocus();
        f.showActive();
        QCOMPARE(QApplication::focusWidget(), f.txtTre);
        QCOMPARE(f.visibleFrames(), QStringList{"effTre"});
        QCOMPARE(f.exits, QStringList{"txtUno"});
        // Backtab goes from txtTre back to txtDue, so txtTre is added to exits.
        QTest::keyClick(f.txtTre, Qt::Key_Backtab);
        QCOMPARE(f.visibleFrames(), QStringList{"effDue"});
        QCOMPARE(f.exits, (QStringList{"txtUno", "txtTre"}));
        // In the hidden row this window was never shown, and hiding it does nothing. In the other
        // row, cleanup would fail if it were left up.
        other.hide();
        f.window.hide();
    }

    void hintsFollowTheMouse()
    {
        Form f;
        // "Pronto" is the status line's resting text. setHint shows "Conferma" while the mouse is
        // over btnOk, and clearsHint blanks the line on moves over the panel itself.
        QLabel *panInfo = kit::addStatusLine(f.panel, QStringLiteral("Pronto"), QRect(10, 170, 200, 20));
        kit::setHint(f.btnOk, panInfo, QStringLiteral("Conferma"));
        kit::clearsHint(f.panel, panInfo);
        f.window.show();
        QCOMPARE(panInfo->text(), QStringLiteral("Pronto"));
        // QTest::mouseMove moves the real cursor, and the hover may arrive later, so QTRY polls
        // for it.
        QTest::mouseMove(f.btnOk, QPoint(5, 5));
        QTRY_COMPARE(panInfo->text(), QStringLiteral("Conferma"));
        // Over the background the line goes blank.
        QMouseEvent move(QEvent::MouseMove, QPointF(250, 10), f.panel->mapToGlobal(QPointF(250, 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.panel, &move);
        QCOMPARE(panInfo->text(), QString());
        // A move that bubbles up from the hinted control keeps its hint.
        panInfo->setText(QStringLiteral("Conferma"));
        // The button's centre in panel coordinates is (49,142). A move at that point sent to the
        // panel looks like one passed up from the button, and the hint must survive it.
        const QPointF onButton = f.btnOk->geometry().center();
        QMouseEvent bubbled(QEvent::MouseMove, onButton, f.panel->mapToGlobal(onButton),
                            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.panel, &bubbled);
        QCOMPARE(panInfo->text(), QStringLiteral("Conferma"));
        f.window.hide();
    }

    // The button is enabled only when every bound field holds text that is not blank once trimmed.
    // The rule is applied at once when bound, and again on every change, including setText and
    // clear. In the steps below, "a" with " \t" stays disabled, and "a" with " b " enables the
    // button.
    void enabledRuleNeedsEveryTrimmedText()
    {
        Form f;
        kit::bindEnabledRule(f.btnOk, {f.txtUno, f.txtDue});
        QVERIFY(!f.btnOk->isEnabled());
        f.txtUno->setText(QStringLiteral("a"));
        QVERIFY(!f.btnOk->isEnabled());
        f.txtDue->setText(QStringLiteral(" \t"));
        QVERIFY(!f.btnOk->isEnabled());
        f.txtDue->setText(QStringLiteral(" b "));
        QVERIFY(f.btnOk->isEnabled());
        f.txtUno->clear();
        QVERIFY(!f.btnOk->isEnabled());
    }

    // Return and the keypad's Enter both move the focus to the next field in the list. From the
    // last field it wraps to the first.
    void returnChainWrapsAround()
    {
        Form f;
        kit::returnChain({f.txtUno, f.txtDue, f.txtTre});
        f.showActive();
        f.txtUno->setFocus();
        QTest::keyClick(f.txtUno, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.txtDue);
        QTest::keyClick(f.txtDue, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), f.txtTre);
        QTest::keyClick(f.txtTre, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.txtUno);
        f.window.hide();
    }

    void keyFilters_data()
    {
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Digits keeps only digits, so letters, points, minus signs, blanks and commas are all
        // dropped. Money also keeps commas but not points, so "12,5x0" gives "12,50" and
        // "1.000,00" gives "1000,00".
        QTest::newRow("digits pass") << false << "12a3.4-5 6" << "123456";
        QTest::newRow("no comma in counts") << false << "1,5" << "15";
        QTest::newRow("amount comma") << true << "12,5x0" << "12,50";
        QTest::newRow("amount no point") << true << "1.000,00" << "1000,00";
    }
    void keyFilters()
    {
        QFETCH(bool, money);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Form f;
        kit::installKeyFilter(f.txtUno, money ? kit::KeyFilter::Money : kit::KeyFilter::Digits);
        f.showActive();
        f.txtUno->setFocus();
        // keyClicks sends one key event per character, so the filter judges each one on its own.
        QTest::keyClicks(f.txtUno, typed);
        QCOMPARE(f.txtUno->text(), expected);
        // Backspace, Left and Delete still edit.
        QTest::keyClick(f.txtUno, Qt::Key_Left);
        QTest::keyClick(f.txtUno, Qt::Key_Backspace);
        QTest::keyClick(f.txtUno, Qt::Key_Delete);
        QCOMPARE(f.txtUno->text(), expected.left(expected.size() - 2));
        f.window.hide();
    }

    void keyFilterReturn()
    {
        Form f;
        // The third argument is where Return sends the focus. txtDue has no target, so Return is
        // dropped there.
        kit::installKeyFilter(f.txtUno, kit::KeyFilter::Digits, f.btnOk);
        kit::installKeyFilter(f.txtDue, kit::KeyFilter::Money);
        f.showActive();
        // Without a target, Return is swallowed and the focus stays.
        f.txtDue->setFocus();
        QTest::keyClick(f.txtDue, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.txtDue);
        // With one, Return moves there.
        f.txtUno->setFocus();
        QTest::keyClick(f.txtUno, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.btnOk);
        // Tab still leaves a filtered field.
        f.txtDue->setFocus();
        // The filter lets Tab through, and creation order takes the focus from txtDue to txtTre.
        QTest::keyClick(f.txtDue, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.txtTre);
        f.window.hide();
    }

    // makeLink ties the label and the picture button to one action. A press with any mouse button
    // shows the pressed colour, and the release restores the link colour. Only a left-button
    // click, on either the label or the picture, runs the action.
    void linkRecoloursAndActs()
    {
        Form f;
        auto *link = new QLabel(QStringLiteral("Visualizza"), f.panel);
        link->setGeometry(150, 10, 100, 20);
        QAbstractButton *picture = kit::addPictureButton(f.panel, QStringLiteral("imgPDF"),
                                                         QString(), QRect(150, 40, 32, 32));
        int actions = 0;
        kit::makeLink(link, picture, [&actions]() { ++actions; });
        f.window.show();
        QCOMPARE(link->palette().color(QPalette::WindowText), kit::linkColour());
        // The press and release at the same point make one left click on the picture, which counts
        // as the first action.
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(link->palette().color(QPalette::WindowText), kit::linkPressedColour());
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(link->palette().color(QPalette::WindowText), kit::linkColour());
        QCOMPARE(actions, 1);
        QVERIFY2(!picture->isDown(), "the picture is left pressed");
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(actions, 2);
        // Other buttons recolour but do not act.
        for (QWidget *w : {static_cast<QWidget *>(link), static_cast<QWidget *>(picture)}) {
            QTest::mousePress(w, Qt::RightButton, {}, QPoint(5, 5));
            QCOMPARE(link->palette().color(QPalette::WindowText), kit::linkPressedColour());
            QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(5, 5));
            QCOMPARE(link->palette().color(QPalette::WindowText), kit::linkColour());
        }
        QCOMPARE(actions, 2);
        QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
        f.window.hide();
    }

    // Every window of the program: dialogs have a single fixed border without
    // border icons and sit centred on the screen or on their owner; main
    // windows are sizeable, with the border icons, and open maximised. Every
    // caption starts with one blank; clickable controls show the hand cursor.
    // What a window shows, control by control: whether its controls were
    // built at once or on its first show must not matter.
    static QStringList layoutOf(const QWidget *window)
    {
        // One line per descendant widget, found recursively: its class, its name, its position
        // relative to the window, its size, and whether it is shown and enabled. The lines are
        // sorted, so two windows that built the same controls in a different order still compare
        // equal.
        QStringList lines;
        for (const QWidget *w : window->findChildren<QWidget *>()) {
            // Mapping the widget's origin up to the window gives its place in window coordinates,
            // however deeply it is nested.
            const QRect g(w->mapTo(window, QPoint(0, 0)), w->size());
            lines << QStringLiteral("%1 %2 %3,%4 %5x%6 %7 %8")
                         .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                         .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                         .arg(w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                              w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        }
        lines.sort();
        return lines;
    }
    void windowsMadeAtStartGetTheirControlsOnFirstShow_data()
    {
        QTest::addColumn<WindowFactory>("make");
        auto row = [](const char *name, WindowFactory make) { QTest::newRow(name) << make; };
        row("start screen", [](QWidget *) { return new TfrmAvvio; });
        row("password change", [](QWidget *) { return new TfrmCambiaPassword; });
        row("worker editor", [](QWidget *) { return new TfrmIstruttori; });
        row("year chooser", [](QWidget *) { return new TfrmMenuReferti; });
        row("project editor", [](QWidget *) { return new TfrmReferti; });
        row("cost summary parameters", [](QWidget *) { return new TfrmMenuRiepilogoPagamenti; });
    }
    // The same window is made twice: once normally, and once while a BuildContentsOnFirstUse guard
    // is alive. After both are shown, their visible result must be identical. The folder and
    // message fakes are declared first, so they are destroyed after both windows.
    void windowsMadeAtStartGetTheirControlsOnFirstShow()
    {
        QFETCH(WindowFactory, make);
        TempProgramFolder folder;
        FakeMessages messages;
        const std::unique_ptr<QWidget> atOnce(make(nullptr));
        std::unique_ptr<QWidget> lazy;
        {
            // The braces end the guard's life before anything is shown. Windows created while it
            // exists come without controls, as the checks below show.
            const kit::BuildContentsOnFirstUse later;
            lazy.reset(make(nullptr));
        }
        // The frame is there, the controls are not.
        QCOMPARE(lazy->objectName(), atOnce->objectName());
        QCOMPARE(lazy->windowTitle(), atOnce->windowTitle());
        QCOMPARE(lazy->windowState(), atOnce->windowState());
        QVERIFY(lazy->findChildren<QAbstractButton *>().isEmpty());
        // At most one child widget may exist before the first show.
        QVERIFY(lazy->findChildren<QWidget *>().size() <= 1);

        for (QWidget *w : {atOnce.get(), lazy.get()}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        QVERIFY(!lazy->findChildren<QAbstractButton *>().isEmpty());
        QCOMPARE(lazy->windowState(), atOnce->windowState());
        // The shown windows must agree control by control and on which control has the focus. The
        // focus is compared by name, with an empty name when there is none.
        QCOMPARE(layoutOf(lazy.get()), layoutOf(atOnce.get()));
        QCOMPARE(lazy->focusWidget() ? lazy->focusWidget()->objectName() : QString(),
                 atOnce->focusWidget() ? atOnce->focusWidget()->objectName() : QString());
        for (QWidget *w : {atOnce.get(), lazy.get()})
            w->hide();
    }
    // kit::built gives the controls of a window that has not been shown yet, building them on
    // demand. Later calls, to ensureContents and to show, must not build the window again.
    void aWindowUsedBeforeItIsShownGetsItsControlsOnce()
    {
        TempProgramFolder folder;
        FakeMessages messages;
        std::unique_ptr<TfrmReferti> editor;
        std::unique_ptr<TfrmCambiaPassword> unused;
        {
            const kit::BuildContentsOnFirstUse later;
            editor = std::make_unique<TfrmReferti>();
            unused = std::make_unique<TfrmCambiaPassword>();
        }
        QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblFile")), nullptr);
        // ctl ends the test program with the control's name if the label is missing, so a failed
        // build stops here.
        ctl<QLabel>(kit::built(editor.get()), "lblFile")->setText(QStringLiteral("2014.prg"));
        QVERIFY(!editor->isVisible());
        // The count is taken right after the on-demand build. ensureContents and show must leave
        // it unchanged, and txtNome must exist only once.
        const int controls = editor->findChildren<QWidget *>().size();
        kit::ensureContents(editor.get());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // Built once: what was set stays, and nothing was added twice.
        QCOMPARE(ctl<QLabel>(editor, "lblFile")->text(), QStringLiteral("2014.prg"));
        QVERIFY(ctl<QLineEdit>(editor, "txtNome")->isVisible());
        QCOMPARE(editor->findChildren<QWidget *>().size(), controls);
        QCOMPARE(editor->findChildren<QLineEdit *>(QStringLiteral("txtNome")).size(), 1);
        editor->hide();
        // A window never shown nor used goes without ever building.
        QCOMPARE(unused->findChild<QLineEdit *>(QStringLiteral("txtPasswordOld")), nullptr);
        unused.reset();
    }
    // What other windows hand to a main window not shown yet goes through
    // its methods, which build it first: the values are there at once and
    // still there after the first show.
    void aHandOverReachesAWindowNeverShown()
    {
        TempProgramFolder folder;
        FakeMessages messages;
        std::unique_ptr<TfrmReferti> projects;
        std::unique_ptr<TfrmIstruttori> workers;
        {
            const kit::BuildContentsOnFirstUse later;
            projects = std::make_unique<TfrmReferti>();
            workers = std::make_unique<TfrmIstruttori>();
        }
        const QString path = folder.file(QStringLiteral("2014.prg"));
        // The path is passed with a leading blank, and archivePath returns it without that blank.
        // The sheet has 24 values, and entries 8 and 9 are the person in charge and the phone
        // number.
        projects->setArchive(QLatin1Char(' ') + path, QStringLiteral("2014"));
        projects->setPersonInCharge(QStringLiteral("Rossi Mario"), QStringLiteral("055 123456"));
        QCOMPARE(projects->archivePath(), path);
        const QStringList sheet = projects->sheetValues();
        QCOMPARE(sheet.size(), 24);
        QCOMPARE(sheet.mid(8, 2), (QStringList{"Rossi Mario", "055 123456"}));

        WorkerRecord worker;
        worker.set(WorkerRecord::Surname, QStringLiteral("Bianchi"));
        worker.set(WorkerRecord::GivenName, QStringLiteral("Anna"));
        // The worker sheet's first value joins the surname and the given name with a blank. The
        // position label shows the number 7 passed here. findChild is used instead of ctl, so a
        // missing label fails the test without ending the program.
        workers->showWorker(worker, 7);
        const QStringList workerSheet = workers->sheetValues();
        QCOMPARE(workerSheet.size(), WorkerSheetRowCount);
        QCOMPARE(workerSheet.first(), QStringLiteral("Bianchi Anna"));
        auto *position = workers->findChild<QLabel *>(QStringLiteral("lblPosizione"));
        QVERIFY(position);
        QCOMPARE(position->text(), QStringLiteral("7"));

        projects->show();
        QVERIFY(QTest::qWaitForWindowExposed(projects.get()));
        QCOMPARE(projects->archivePath(), path);
        // After the first show, the caption still carries the year passed to setArchive, after the
        // usual single leading blank.
        QCOMPARE(projects->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti anno 2014"));
        projects->hide();
    }
    void windowBordersAndPlaces_data()
    {
        QTest::addColumn<WindowFactory>("make");
        QTest::addColumn<Look>("look");
        auto row = [](const char *name, Look look, WindowFactory make) {
            QTest::newRow(name) << make << look;
        };
        row("login", Look::ScreenCentre, [](QWidget *) { return new TfrmPassword; });
        row("password change", Look::ScreenCentre, [](QWidget *) { return new TfrmCambiaPassword; });
        row("help", Look::ScreenCentre, [](QWidget *o) { return new TfrmGuida(o); });
        row("about", Look::ScreenCentre, [](QWidget *o) { return new TfrmInfo(o); });
        row("attachments", Look::ScreenCentre, [](QWidget *o) { return new TfrmAllegaCartella(o); });
        row("VAT checker", Look::ScreenCentre, [](QWidget *o) { return new TfrmPartitaIva(o); });
        row("tax code checker", Look::ScreenCentre, [](QWidget *o) { return new TfrmCodFisc(o); });
        row("card checker", Look::ScreenCentre, [](QWidget *o) { return new TfrmCarta(o); });
        row("IBAN checker", Look::ScreenCentre, [](QWidget *o) { return new TfrmIban(o); });
        row("credits", Look::OwnerCentre, [](QWidget *o) { return new TfrmSplash(o); });
        row("calendar", Look::OwnerCentre, [](QWidget *o) { return new TfrmCalendario(o); });
        row("start screen", Look::Maximised, [](QWidget *) { return new TfrmAvvio; });
        row("worker editor", Look::Maximised, [](QWidget *) { return new TfrmIstruttori; });
        row("year chooser", Look::Maximised, [](QWidget *) { return new TfrmMenuReferti; });
        row("project editor", Look::Maximised, [](QWidget *) { return new TfrmReferti; });
    }
    // The owner is placed at 20,30 with size 300x200, away from the screen's centre. This keeps
    // owner-centred and screen-centred placement from passing for each other.
    void windowBordersAndPlaces()
    {
        QFETCH(WindowFactory, make);
        QFETCH(Look, look);
        TempProgramFolder folder;
        FakeMessages messages;
        // An owner away from the screen's centre.
        QWidget owner;
        owner.setGeometry(20, 30, 300, 200);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        std::unique_ptr<QWidget> w(make(&owner));
        QVERIFY(w->isWindow());
        // The caption must start with exactly one blank: the first check needs one, the second
        // rejects two.
        QVERIFY(w->windowTitle().startsWith(QLatin1Char(' ')));
        QVERIFY(!w->windowTitle().startsWith(QStringLiteral("  ")));
        // Check boxes, unnamed buttons and Qt's internal "qt_" buttons are skipped. Every other
        // button must show the hand cursor.
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (qobject_cast<QCheckBox *>(b) || b->objectName().isEmpty()
                || b->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            QVERIFY2(b->cursor().shape() == Qt::PointingHandCursor, qPrintable(b->objectName()));
        }

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const Qt::WindowFlags flags = w->windowFlags();
        // A maximised main window keeps all three border buttons and a real size range. Every
        // other window is fixed in size, with a customised border that has no buttons at all.
        if (look == Look::Maximised) {
            QVERIFY(w->windowState() & Qt::WindowMaximized);
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(flags & Qt::WindowMinimizeButtonHint);
            QVERIFY(flags & Qt::WindowMaximizeButtonHint);
            QVERIFY(w->minimumSize() != w->maximumSize());
        } else {
            QVERIFY(!(w->windowState() & Qt::WindowMaximized));
            QVERIFY(flags & Qt::CustomizeWindowHint);
            QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint
                               | Qt::WindowContextHelpButtonHint)));
            QCOMPARE(w->minimumSize(), w->maximumSize());
            const QRect area = look == Look::OwnerCentre
                ? owner.frameGeometry()
                : w->screen()->availableGeometry();
            // The difference between the frame's centre and the target area's centre. A Manhattan
            // length of up to 4 pixels is allowed.
            const QPoint offset = w->frameGeometry().center() - area.center();
            // Within a frame's width: the frame is not known before the first show.
            QVERIFY2(offset.manhattanLength() <= 4,
                     qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        }
        w->hide();
        owner.hide();
    }
};

// QTEST_MAIN supplies main: it creates the QApplication and runs each private slot as a test. The
// moc include is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWindowKit)
#include "tst_windowkit.moc"
