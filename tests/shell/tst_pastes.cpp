// A paste longer than the room left in a limited field inserts what fits.

#include "shell/TypingLimit.h"

#include "platform/QtTranslations.h"
#include "projects/MenuReferti.h"
#include "projects/Referti.h"
#include "support/Fakes.h"
#include "workers/Carta.h"
#include "workers/CodFisc.h"
#include "workers/Iban.h"
#include "workers/Istruttori.h"
#include "workers/PartitaIVA.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using WindowFactory = std::function<QWidget *()>;
} // namespace
// Lets the std::function factory be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(WindowFactory)

class TestPastes : public QObject
{
    Q_OBJECT

private slots:
    // The edit menu's Paste is found by its caption: in Italian, as users see it.
    void initTestCase() { platform::installQtTranslations(); }

    void cleanup()
    {
        // Each test hides its windows before it ends, so any top-level widget still visible here
        // failed that test.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
    }

    void pasteTakesWhatFits_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectFrom");  // caret when nothing is selected
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        // Limit 6 throughout.
        QTest::newRow("empty field") << "" << 0 << 0 << "123456789" << "123456" << 6;
        QTest::newRow("fits whole") << "ab" << 2 << 0 << "1234" << "ab1234" << 6;
        QTest::newRow("partly filled, at the end") << "abc" << 3 << 0 << "123456" << "abc123" << 6;
        // Trace: "abcd" holds 4, so 2 are left; "12" goes in at position 1, giving "a12bcd" with
        // the caret at 3.
        QTest::newRow("partly filled, in the middle") << "abcd" << 1 << 0 << "123456" << "a12bcd" << 3;
        QTest::newRow("full field") << "abcdef" << 6 << 0 << "1" << "abcdef" << 6;
        // The 2 selected characters free their room: 6 - 6 + 2 = 2, so "cd" becomes "12", giving
        // "ab12ef" with the caret at 4.
        QTest::newRow("over a selection") << "abcdef" << 2 << 2 << "123456" << "ab12ef" << 4;
        QTest::newRow("over everything") << "abcdef" << 0 << 6 << "123456789" << "123456" << 6;
        // A text set by code beyond the limit never grows, but a selection in
        // it may be replaced by as many characters.
        QTest::newRow("set by code, caret") << "abcdefgh" << 8 << 0 << "12" << "abcdefgh" << 8;
        // Eight characters already, over the limit: the 3 selected ("bcd") may become 3 pasted
        // ones, "a123efgh", and the text never grows.
        QTest::newRow("set by code, selection") << "abcdefgh" << 1 << 3 << "12345" << "a123efgh" << 4;
    }
    void pasteTakesWhatFits()
    {
        QFETCH(QString, before);
        QFETCH(int, selectFrom);
        QFETCH(int, selected);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, caret);

        QWidget window;
        auto *edit = new QLineEdit(&window);
        kit::setTypingLimit(edit, 6);
        edit->setText(before);
        // setText does not go through the limit, so an 8-character text stays as set here.
        QCOMPARE(edit->text(), before);
        window.show();
        QApplication::setActiveWindow(&window);
        // Key sequences reach the edit only once its window is active and the edit has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->setSelection(selectFrom, selected);
        if (!selected)
            edit->setCursorPosition(selectFrom);

        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), after);
        QCOMPARE(edit->cursorPosition(), caret);
        // The paste is one step of the edit's history.
        if (after != before) {
            // A single Undo must bring back the exact text before the paste. It is skipped when
            // nothing changed, since then there is no step to undo.
            QTest::keySequence(edit, QKeySequence::Undo);
            QCOMPARE(edit->text(), before);
        }
        window.hide();
    }

    // The edit's own menu pastes what fits too, after typing, as one step.
    void contextMenuPaste()
    {
        QWidget window;
        auto *edit = new QLineEdit(&window);
        kit::setTypingLimit(edit, 6);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));

        // Opens the edit's own context menu as a mouse would; QTRY_VERIFY waits until it becomes
        // the active popup.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *paste = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QLineEdit::tr("&Paste")))
                paste = a;
        QVERIFY(paste);
        paste->trigger();
        // The popup is closed so that it does not outlive the test.
        menu->close();
        // "ab" leaves 4 of the 6: only "1234" of the clipboard goes in.
        QCOMPARE(edit->text(), QStringLiteral("ab1234"));
        QTest::keySequence(edit, QKeySequence::Undo);
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        window.hide();
    }

    // Every limited field of the windows that have them: a long paste fills
    // an empty field to its limit, and fills up a partly filled one.
    void everyLimitedFieldTakesWhatFits_data()
    {
        QTest::addColumn<WindowFactory>("make");
        QTest::addColumn<int>("fields");
        // Each count is the number of editable line edits the window holds.
        QTest::newRow("project editor") << WindowFactory([] { return new TfrmReferti; }) << 12;
        QTest::newRow("worker editor") << WindowFactory([] { return new TfrmIstruttori; }) << 45;
        QTest::newRow("year chooser") << WindowFactory([] { return new TfrmMenuReferti; }) << 1;
        QTest::newRow("VAT checker") << WindowFactory([] { return new TfrmPartitaIva(nullptr); }) << 1;
        QTest::newRow("tax code checker") << WindowFactory([] { return new TfrmCodFisc(nullptr); }) << 1;
        QTest::newRow("card checker") << WindowFactory([] { return new TfrmCarta(nullptr); }) << 1;
        QTest::newRow("IBAN checker") << WindowFactory([] { return new TfrmIban(nullptr); }) << 1;
    }
    void everyLimitedFieldTakesWhatFits()
    {
        QFETCH(WindowFactory, make);
        QFETCH(int, fields);
        TempProgramFolder folder;
        FakeMessages messages;
        // The window is never shown; the unique_ptr deletes it at the end of the row.
        std::unique_ptr<QWidget> window(make());
        // 400 characters, more than any field may hold, as checked below.
        const QString digits(400, QLatin1Char('7'));
        QGuiApplication::clipboard()->setText(digits);

        int limited = 0;
        for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
            // Read-only edits take no paste, so they are neither tested nor counted.
            if (edit->isReadOnly())
                continue;
            ++limited;
            // An unnamed edit is reported by its parent's name in a failure message.
            const QString name = edit->objectName().isEmpty() ? edit->parentWidget()->objectName()
                                                              : edit->objectName();
            edit->clear();
            edit->paste();
            // The field's limit is taken from what a paste into the empty field kept. It must be
            // above zero and below the clipboard's length.
            const qsizetype limit = edit->text().size();
            QVERIFY2(limit > 0 && limit < digits.size(), qPrintable(name));
            QCOMPARE(edit->text(), digits.left(limit));

            edit->setText(QStringLiteral("1"));
            edit->setCursorPosition(1);
            edit->paste();
            // With "1" and the caret after it, the paste fills only the limit - 1 places left.
            QCOMPARE(edit->text(), QStringLiteral("1") + digits.left(limit - 1));
        }
        // The count must match the row, so a limited field added or lost in a window shows up
        // here.
        QCOMPARE(limited, fields);
    }
};

// Creates the application object and runs every private slot of the class in declaration order.
QTEST_MAIN(TestPastes)
#include "tst_pastes.moc"
