// The result list box: its lines' look and order, finishing, and Trova.

#include "shell/ResultListKit.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

class TestResultListKit : public QObject
{
    Q_OBJECT

private slots:
    void linesLookAndOrder()
    {
        QWidget panel;
        QListWidget *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        QCOMPARE(list->objectName(), QStringLiteral("lstRecords"));
        for (const char *line : {"Beta", "alfa", "Gamma", "beta"})
            kit::addResultLine(list, QString::fromLatin1(line));
        QCOMPARE(kit::resultLines(list), (QStringList{"alfa", "Beta", "beta", "Gamma"}));

        const QListWidgetItem *item = list->item(0);
        QCOMPARE(item->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(item->font().pixelSize(), 12);
        QCOMPARE(item->foreground().color().rgba(), 0xFF000000u);
        QCOMPARE(kit::selectedResultLine(list), -1);
    }

    void fillFinishes()
    {
        QWidget panel;
        panel.resize(900, 400);
        QListWidget *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        kit::addResultLine(list, QStringLiteral("old"));
        kit::fillResultList(list, {"rosso", "Rosa", "verde", "rosso"});
        QCOMPARE(kit::resultLines(list), (QStringList{"Rosa", "rosso", "rosso", "verde"}));
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            QCOMPARE(item->font().family(), QStringLiteral("Courier New"));
            QCOMPARE(item->font().pixelSize(), 12);
            QCOMPARE(item->foreground().color().rgba(), 0xFF000000u);
        }
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->visualItemRect(list->item(0)).width(), 1600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Wider than the list: the lines scroll sideways.
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
    }

    void trova()
    {
        FakeMessages messages;
        QWidget panel;
        QListWidget *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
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
