// The result list box: its lines' look and order, finishing, and Trova.

#include "shell/ResultListKit.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QScrollBar>
#include <QtTest>

namespace {

// What the list gives the view to draw line `row` with.
QFont lineFont(const kit::ResultListBox *list, int row)
{
    return list->model()->index(row, 0).data(Qt::FontRole).value<QFont>();
}
QBrush lineColour(const kit::ResultListBox *list, int row)
{
    return list->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>();
}

} // namespace

class TestResultListKit : public QObject
{
    Q_OBJECT

private slots:
    void linesLookAndOrder()
    {
        QWidget panel;
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        QCOMPARE(list->objectName(), QStringLiteral("lstRecords"));
        for (const char *line : {"Beta", "alfa", "Gamma", "beta"})
            kit::addResultLine(list, QString::fromLatin1(line));
        QCOMPARE(kit::resultLines(list), (QStringList{"alfa", "Beta", "beta", "Gamma"}));
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->model()->rowCount(), 4);
        QCOMPARE(list->model()->index(3, 0).data().toString(), QStringLiteral("Gamma"));

        QCOMPARE(lineFont(list, 0).family(), QStringLiteral("Courier New"));
        QCOMPARE(lineFont(list, 0).pixelSize(), 12);
        QCOMPARE(lineColour(list, 0).color().rgba(), 0xFF000000u);
        QCOMPARE(kit::selectedResultLine(list), -1);
    }

    void fillFinishes()
    {
        QWidget panel;
        panel.resize(900, 400);
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        kit::addResultLine(list, QStringLiteral("old"));
        kit::fillResultList(list, {"rosso", "Rosa", "verde", "rosso"});
        QCOMPARE(kit::resultLines(list), (QStringList{"Rosa", "rosso", "rosso", "verde"}));
        QCOMPARE(list->model()->rowCount(), 4);
        for (int i = 0; i < list->count(); ++i) {
            QCOMPARE(lineFont(list, i).family(), QStringLiteral("Courier New"));
            QCOMPARE(lineFont(list, i).pixelSize(), 12);
            QCOMPARE(lineColour(list, i).color().rgba(), 0xFF000000u);
        }
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).width(), 1600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Wider than the list: the lines scroll sideways.
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
    }

    // The user's ways through the list: typing a line's first letters goes
    // to it, the arrows move along, a click chooses one line only.
    void userPicksLines()
    {
        QWidget panel;
        panel.resize(900, 400);
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        kit::fillResultList(list, {"verde", "rosa", "Rosso", "blu"});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("ro"));
        QCOMPARE(kit::selectedResultLine(list), 1);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(kit::selectedResultLine(list), 2);
        const auto at = [list](int row) {
            return list->visualRect(list->model()->index(row, 0)).topLeft() + QPoint(20, 4);
        };
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at(3));
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(kit::selectedResultLine(list), 3);
        QCOMPARE(list->line(3), QStringLiteral("verde"));

        list->clear();
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(kit::selectedResultLine(list), -1);
    }

    void trova()
    {
        FakeMessages messages;
        QWidget panel;
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        QString last = QStringLiteral("ros");
        kit::findInResultList(&panel, list, QStringLiteral("ros"), last);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(messages.last().text, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        QCOMPARE(last, QStringLiteral("ros"));  // left alone on an empty list

        kit::fillResultList(list, {"rosa", "rosso", "verde"});
        last.clear();
        kit::findInResultList(&panel, list, QStringLiteral("ros"), last);
        QCOMPARE(kit::selectedResultLine(list), 0);
        kit::findInResultList(&panel, list, QStringLiteral("ros"), last);
        QCOMPARE(kit::selectedResultLine(list), 1);
        kit::findInResultList(&panel, list, QStringLiteral("ros"), last);
        QCOMPARE(kit::selectedResultLine(list), 0);
        kit::selectResultLine(list, 2);
        kit::findInResultList(&panel, list, QStringLiteral("nero"), last);
        QCOMPARE(kit::selectedResultLine(list), 2);
        QCOMPARE(messages.count(), 1);
    }

    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

QTEST_MAIN(TestResultListKit)
#include "tst_resultlistkit.moc"
