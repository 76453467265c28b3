// The order of result lines and the find-next over them.

#include "common/ResultList.h"
#include "support/FailingAllocations.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using namespace resultlist;
using failingallocations::Counted;

Q_DECLARE_METATYPE(Counted)

class TestResultList : public QObject
{
    Q_OBJECT

private slots:
    void order_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("letters fold") << QStringList{"Beta", "alfa", "Gamma"} << QStringList{"alfa", "Beta", "Gamma"};
        // "_" (0x5F) lies between "Z" and "a": letters fold to upper case, so
        // "b" sorts before it like "B" would.
        QTest::newRow("fold to upper") << QStringList{"_", "b", "A"} << QStringList{"A", "b", "_"};
        // Only ASCII letters fold: "è" (0xE8) stays after every ASCII letter.
        QTest::newRow("accents stay") << QStringList{"èa", "Ez", "eb"} << QStringList{"eb", "Ez", "èa"};
        QTest::newRow("prefix first") << QStringList{"rossi mario", "rossi"} << QStringList{"rossi", "rossi mario"};
        // Long lines, told apart beyond their first characters: a case
        // difference early on does not decide, a fold far in does.
        QTest::newRow("case before the difference")
            << QStringList{"ROSSI MARIO  Tel. 2", "rossi mario  Tel. 1"}
            << QStringList{"rossi mario  Tel. 1", "ROSSI MARIO  Tel. 2"};
        QTest::newRow("right after a case difference") << QStringList{"Rossi Mbrio", "Rossi marco"}
                                                       << QStringList{"Rossi marco", "Rossi Mbrio"};
        QTest::newRow("fold far in") << QStringList{"Rossi Mario_x", "Rossi Mariob", "Rossi MarioA"}
                                     << QStringList{"Rossi MarioA", "Rossi Mariob", "Rossi Mario_x"};
        // Equal lines (also equal once folded) all stay, in the order added.
        QTest::newRow("equal kept") << QStringList{"Rosa", "abc", "ROSA", "rosa"}
                                    << QStringList{"abc", "Rosa", "ROSA", "rosa"};
        QTest::newRow("equal long lines kept")
            << QStringList{"Rossi Mario  Tel. 1 x", "rossi mario  tel. 1 X", "Bianchi", "ROSSI MARIO  TEL. 1 X"}
            << QStringList{"Bianchi", "Rossi Mario  Tel. 1 x", "rossi mario  tel. 1 X", "ROSSI MARIO  TEL. 1 X"};
        // A line that ends is before any character, even the lowest.
        const QString nul(QChar(u'\0'));
        QTest::newRow("end before the lowest character")
            << QStringList{"ab" + nul, "ab" + nul + "x", "ab", "abcd" + nul + nul + nul + nul + "y", "abcd"}
            << QStringList{"ab", "ab" + nul, "ab" + nul + "x", "abcd", "abcd" + nul + nul + nul + nul + "y"};
        QTest::newRow("ends at every length") << QStringList{"abcdefghi", "ABCDEFGH", "abcdefg", "Abcd", "aBcde", "a", ""}
                                              << QStringList{"", "a", "Abcd", "aBcde", "abcdefg", "ABCDEFGH",
                                                             "abcdefghi"};
        QTest::newRow("beyond the basic plane") << QStringList{QStringLiteral("z\U0001F600"), QStringLiteral("z\uFFFF"), "zZ"}
                                                << QStringList{"zZ", QStringLiteral("z\U0001F600"), QStringLiteral("z\uFFFF")};
    }
    void order()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, shown);
        QStringList sorted = added;
        sortLines(sorted);
        QCOMPARE(sorted, shown);
        // One at a time, at each line's place, gives the same list.
        QStringList inserted;
        for (const QString &line : added)
            inserted.insert(insertPosition(inserted, line), line);
        QCOMPARE(inserted, shown);
    }

    // Many lines sharing long beginnings, with case and accent differences
    // anywhere: the sort gives what a stable sort by compareLines gives.
    void orderOfManyLines_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("minParts");
        QTest::addColumn<int>("maxParts");
        QTest::addColumn<bool>("numbered");
        QTest::newRow("short pieces") << QString() << QStringList{QStringLiteral("Rossi"), QStringLiteral("ROSSI"),
                                                     QStringLiteral("rossi "), QStringLiteral("Ross"),
                                                     QStringLiteral("è"), QStringLiteral("_"), QStringLiteral("a"),
                                                     QStringLiteral("  Tel. "), QString(QChar(u'\0')),
                                                     QStringLiteral("1"), QString()}
                                      << 3000 << 0 << 6 << false;
        // Thousands of lines alike for dozens of characters, told apart by
        // one letter, by a word, by one bit ("A", "Á"), by characters beyond
        // the first 256 or beyond the basic plane, or only by where they end.
        QTest::newRow("long shared beginnings")
            << QString() << QStringList{QStringLiteral("Rossi Mario                 "), QStringLiteral("ROSSI MARIO"),
                           QStringLiteral("  C.F. RSSMRA80A01B157"), QStringLiteral("A"), QStringLiteral("\u00C1"),
                           QStringLiteral("b"),
                           QStringLiteral("\u0100"), QStringLiteral("\u20AC "), QStringLiteral("\U0001F600"),
                           QStringLiteral("\uFFFF"), QString(QChar(u'\0')), QStringLiteral("  Mans. Istruttore"),
                           QStringLiteral("12345678"), QStringLiteral("1234567")}
            << 20000 << 0 << 9 << false;
        // After a common beginning, characters one bit apart in their low
        // byte ("A", "Á") or in their high byte ("A", "Ł").
        QTest::newRow("one bit apart")
            << QStringLiteral("Rossi Mario  C.F. ")
            << QStringList{QStringLiteral("A        "), QStringLiteral("\u00C1        "), QStringLiteral("\u0141        ")}
            << 500 << 1 << 4 << false;
        // Groups of lines alike but for a code that rises as they come, each
        // code given three times with a letter after it in any order.
        QTest::newRow("codes in order")
            << QString() << QStringList{QStringLiteral("Rossi Mario"), QStringLiteral("ROSSI MARIO"),
                                        QStringLiteral("Bianchi Anna"), QStringLiteral("Verdi")}
            << 5000 << 1 << 1 << true;
        // Lines of a few dozen kinds, each named by a word of its own: as
        // many kinds as are told apart at once by their rank, and one more.
        for (const int kinds : {32, 33}) {
            QStringList words;
            for (int k = 0; k < kinds; ++k)
                words << QStringLiteral("%1%2 lavori ").arg(QChar(u'A' + k % 26)).arg(QChar(k < 26 ? u'r' : u'S'));
            QTest::addRow("%d kinds", kinds) << QString() << words << 4000 << 1 << 3 << true;
        }
    }
    void orderOfManyLines()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, pieces);
        QFETCH(int, count);
        QFETCH(int, minParts);
        QFETCH(int, maxParts);
        QFETCH(bool, numbered);
        QRandomGenerator random(11);
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            QString line = start;
            const int parts = random.bounded(minParts, maxParts + 1);
            for (int p = 0; p < parts; ++p)
                line += pieces[random.bounded(int(pieces.size()))];
            if (numbered) {
                line += QStringLiteral("  Cod. PRJ-2024-%1%2  Tel.")
                            .arg(i / 3, 5, 10, QLatin1Char('0'))
                            .arg(QStringLiteral("bAaC").at(random.bounded(4)));
            }
            lines.append(line);
        }
        const QString given = lines.join(QLatin1Char('\n'));
        QStringList expected = lines;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QString &a, const QString &b) { return compareLines(a, b) < 0; });
        QStringList sorted = lines;
        sortLines(sorted);
        // Compared as text: equal lines that differ in case must keep their order.
        QCOMPARE(sorted, expected);
        // Another copy of the same lines is left as it was.
        QCOMPARE(lines.join(QLatin1Char('\n')), given);
    }

    // Memory refused anywhere in the sort of a list long enough for threads
    // of its own: while the lines are read into working rows, while the
    // threads are started, on the threads themselves, while the lines go to
    // their places. Each place fails once, N = 1, 2, ... until the sort gets
    // through: the sort throws std::bad_alloc with the lines as they were
    // (no thread is left running, none is lost while it runs), and the next
    // sort goes on as ever.
    void memoryRefusedAnywhereInTheSort_data()
    {
        QTest::addColumn<Counted>("counted");
        QTest::newRow("on the sorting thread") << Counted::OnThisThread;
        QTest::newRow("on every thread") << Counted::OnEveryThread;
    }
    void memoryRefusedAnywhereInTheSort()
    {
        QFETCH(Counted, counted);
        // Runs by their first characters, for the threads; in each, lines of
        // a few kinds told apart by a word, in no order.
        const QStringList kinds{"Alfa", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India"};
        QRandomGenerator random(5);
        QStringList lines;
        for (int i = 0; i < 40000; ++i) {
            lines.append(QStringLiteral("%1-------%2  Cod. %3")
                             .arg(QChar(u'A' + random.bounded(26)))
                             .arg(kinds[random.bounded(int(kinds.size()))].leftJustified(8, QLatin1Char('-')))
                             .arg(random.bounded(100000)));
        }
        QStringList expected = lines;
        std::stable_sort(expected.begin(), expected.end(), lineLess);

        QStringList sorted;
        long long nth = 1;
        for (;; ++nth) {
            sorted = lines;
            sorted.detach();
            bool thrown = false;
            bool failed = false;
            {
                const failingallocations::FailingAllocation failing(nth, counted);
                try {
                    sortLines(sorted);
                } catch (const std::bad_alloc &) {
                    thrown = true;
                }
                failed = failing.failed();
            }
            QVERIFY2(thrown == failed, qPrintable(QStringLiteral("allocation %1").arg(nth)));
            if (!thrown)
                break;
            QVERIFY2(sorted == lines, qPrintable(QStringLiteral("allocation %1").arg(nth)));
            QVERIFY(nth < 1000);
        }
        QVERIFY(nth > 1);
        QCOMPARE(sorted, expected);
    }

    void find_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("lastKey");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");

        const QStringList roses{"rosa", "rosso", "verde"};
        QTest::newRow("new key, nothing selected") << roses << "" << -1 << "ros" << 0;
        QTest::newRow("same key goes on") << roses << "ros" << 0 << "ros" << 1;
        QTest::newRow("same key wraps past the last") << roses << "ros" << 1 << "ros" << 0;
        QTest::newRow("new key tests the first line first") << roses << "ver" << 1 << "ros" << 0;
        QTest::newRow("new key from a later selection") << roses << "x" << 2 << "ver" << 2;
        QTest::newRow("no match keeps the selection") << roses << "" << 1 << "blu" << 1;
        QTest::newRow("no match, nothing selected") << roses << "" << -1 << "blu" << 0;
        QTest::newRow("only match is the selected line") << roses << "ver" << 2 << "ver" << 2;
        QTest::newRow("empty key finds nothing") << roses << "" << 1 << "" << 1;
        QTest::newRow("key folded, lines folded") << QStringList{"Alfa  Cod. 1", "Beta  Cod. 2"} << "" << 1 << "COD."
                                                  << 0;
        QTest::newRow("key not trimmed") << QStringList{"rossi", "rossi bianchi"} << "" << -1 << "rossi " << 1;
        QTest::newRow("accents do not fold") << QStringList{"Èra", "era"} << "" << -1 << "è" << 0;
        QTest::newRow("one line, same key") << QStringList{"rosa"} << "ros" << 0 << "ros" << 0;
    }
    void find()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, lastKey);
        QFETCH(int, selected);
        QFETCH(QString, key);
        QFETCH(int, expected);
        QString last = lastKey;
        QCOMPARE(FindInList(lines, selected, key, last), expected);
        QCOMPARE(last, key.toLower());
    }

    void findWalksAndRestarts()
    {
        const QStringList lines{"rosa", "rosso", "verde", "rosmarino"};
        QString last;
        int selected = -1;
        QList<int> seen;
        for (int i = 0; i < 4; ++i) {
            selected = FindInList(lines, selected, QStringLiteral("ROS"), last);
            seen << selected;
        }
        QCOMPARE(seen, (QList<int>{0, 1, 3, 0}));
        // A selection moved by hand: the same key goes on after it.
        QCOMPARE(FindInList(lines, 2, QStringLiteral("ros"), last), 3);
        // Another key starts again from the first line.
        QCOMPARE(FindInList(lines, 3, QStringLiteral("r"), last), 0);
    }

    void keysPerKind()
    {
        LastSearchKey(ListKind::ProjectSearch) = QStringLiteral("a");
        LastSearchKey(ListKind::CostSummary) = QStringLiteral("b");
        QCOMPARE(LastSearchKey(ListKind::ProjectSearch), QStringLiteral("a"));
        QCOMPARE(LastSearchKey(ListKind::CostSummary), QStringLiteral("b"));
        QCOMPARE(LastSearchKey(ListKind::WorkerSearch), QString());
    }
};

QTEST_APPLESS_MAIN(TestResultList)
#include "tst_resultlist.moc"
