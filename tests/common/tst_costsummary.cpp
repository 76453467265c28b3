// The cost summary without its windows: the scope rule, the line of one
// project, the total as shown, and where the printout puts every text.

#include "common/CostSummary.h"

#include <QtTest>

using namespace CostSummary;

class TestCostSummary : public QObject
{
    Q_OBJECT

private slots:

    // The rows set the rule: an empty or blank-only key matches any scope; otherwise the key must
    // occur anywhere in the scope, with case ignored for plain letters, blanks in the key kept,
    // and À not matching à.
    void scope_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("matches");
        QTest::newRow("no key") << "" << "Sport giovanile" << true;
        // Even an empty scope matches a blank key, so blanks alone count as no key.
        QTest::newRow("blanks only") << "   " << "" << true;
        QTest::newRow("at the start") << "sport" << "Sport giovanile" << true;
        QTest::newRow("inside a word") << "sport" << "Trasporti" << true;
        QTest::newRow("upper-case key") << "SPORT" << "trasporti" << true;
        QTest::newRow("not there") << "sport" << "Cultura" << false;
        QTest::newRow("trailing blank kept") << "sport " << "Trasporti" << false;
        QTest::newRow("trailing blank found") << "sport " << "Sport giovanile" << true;
        QTest::newRow("leading blank kept") << " giovanile" << "Sport giovanile" << true;
        QTest::newRow("accents not folded") << "CITTÀ" << "città" << false;
        QTest::newRow("accents as typed") << "CITTà" << "città" << true;
    }
    void scope()
    {
        QFETCH(QString, key);
        QFETCH(QString, scope);
        QFETCH(bool, matches);
        QCOMPARE(ScopeMatches(key, scope), matches);
    }

    void lineColumns()
    {
        // Fields are trimmed, then padded to fixed widths after their labels: name 40, progress
        // 25, dates 10, manager 30; "Rete idrica" is 11 letters plus 29 blanks. The amount is
        // trimmed but not padded.
        const QString line = CostLine(QStringLiteral("  Rete idrica  "), QStringLiteral("In corso"),
                                      QStringLiteral("05/03/2014"), QStringLiteral(" 30/06/2014"),
                                      QStringLiteral("Rossi Mario"), QStringLiteral(" 1234,50 "));
        const QString expected = QStringLiteral("Rete idrica") + QString(29, QLatin1Char(' '))
            + QStringLiteral("  Stato: In corso") + QString(17, QLatin1Char(' ')) + QStringLiteral("  Inizio: 05/03/2014")
            + QStringLiteral("  Scad. 30/06/2014") + QStringLiteral("  Rossi Mario") + QString(19, QLatin1Char(' '))
            + QStringLiteral("  Tot. versato: 1234,50");
        QCOMPARE(line, expected);
        // 40 + 9 + 25 + 10 + 10 + 8 + 10 + 2 + 30 = 144, where the amount's label starts; its 16
        // characters plus "1234,50" give 167.
        QCOMPARE(line.indexOf(QStringLiteral("  Tot. versato: ")), 144);
        QCOMPARE(line.size(), 167);
    }

    void longFieldsAreCut()
    {
        // Longer values are cut to their width and never push later columns: the name to 40,
        // progress to 25, a date to 10, the manager to 30; an empty end date fills its 10 columns
        // with blanks.
        const QString name(45, QLatin1Char('N'));
        const QString progress(30, QLatin1Char('P'));
        const QString manager(35, QLatin1Char('M'));
        const QString line = CostLine(name, progress, QStringLiteral("01/01/2014xx"), QString(),
                                      manager, QStringLiteral("123456789,12"));
        QCOMPARE(line.left(40), QString(40, QLatin1Char('N')));
        QCOMPARE(line.mid(40, 9), QStringLiteral("  Stato: "));
        QCOMPARE(line.mid(49, 25), QString(25, QLatin1Char('P')));
        QCOMPARE(line.mid(84, 10), QStringLiteral("01/01/2014"));
        QCOMPARE(line.mid(102, 10), QString(10, QLatin1Char(' ')));
        QCOMPARE(line.mid(114, 30), QString(30, QLatin1Char('M')));
        // The amount at 160 keeps all 12 characters, since the last column has no width.
        QCOMPARE(line.mid(160), QStringLiteral("123456789,12"));
    }

    void totalText_data()
    {
        // TotalText shows at least two and at most four decimals, with a comma and no thousands
        // separator, so 0.1 + 0.2 shows 0,30 and 1.23456 rounds to 1,2346.
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << 0.0 << "0,00";
        QTest::newRow("0,1 + 0,2") << (0.1 + 0.2) << "0,30";
        QTest::newRow("one decimal") << 1234.5 << "1234,50";
        QTest::newRow("whole") << 15.0 << "15,00";
        QTest::newRow("four decimals") << 2.2345 << "2,2345";
        QTest::newRow("rounded to four") << 1.23456 << "1,2346";
        QTest::newRow("large") << 123456789012.25 << "123456789012,25";
        QTest::newRow("negative") << -7.5 << "-7,50";
    }
    void totalText()
    {
        QFETCH(double, total);
        QFETCH(QString, shown);
        QCOMPARE(TotalText(total), shown);
    }

    // H = 100 on a page 2000 high: list lines may start up to 1699.
    void printoutPositions_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("closingPage");
        QTest::addColumn<int>("closingTop");
        // The title sits at H; list lines start 2H below it, at 300, and step by H; the closing
        // block starts 2H below the last line, so one line at 300 puts it at 500.
        QTest::newRow("empty list") << 0 << 1 << 0 << 400;
        QTest::newRow("one line") << 1 << 1 << 0 << 500;
        // The closing lines end 6H below the last list line and must end by 1800.
        QTest::newRow("closing lines just fit") << 9 << 1 << 0 << 1300;
        // Ten lines end at 1200, so the closing lines would end at 1900, past 1800; they move to
        // page 2, where they start at 300.
        QTest::newRow("closing lines would be cut") << 10 << 2 << 1 << 300;
        // Lines at 300..1600 fill page 1; the 15th goes to 200 on page 2.
        QTest::newRow("page full") << 14 << 2 << 1 << 300;
        QTest::newRow("one over") << 15 << 2 << 1 << 400;
        // Page 1 holds 14 lines and page 2 the other 9, at 200 to 1000; the closing block follows
        // 2H below, at 1200.
        QTest::newRow("closing lines fit") << 23 << 2 << 1 << 1200;
    }
    void printoutPositions()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        QFETCH(int, closingPage);
        QFETCH(int, closingTop);
        QStringList list;
        for (int i = 0; i < lines; ++i)
            list.append(QStringLiteral("riga %1").arg(i));
        const QStringList closing = {QStringLiteral("TOTALE"), QStringLiteral("INTERVALLO"), QStringLiteral("Stampa")};
        const QList<PrintedText> texts = LayOutPrintout(QStringLiteral("Titolo"), list, closing, 100, 2000);

        // One title, one text per list line and three closing texts, in that order.
        QCOMPARE(texts.size(), lines + 4);
        QCOMPARE(texts.first().text, QStringLiteral("Titolo"));
        QCOMPARE(texts.first().page, 0);
        QCOMPARE(texts.first().y, 100);
        QCOMPARE(texts.first().font, PrintFont::Title);
        int previousPage = 0;
        int previousY = 100;
        for (int i = 1; i <= lines; ++i) {
            const PrintedText &t = texts.at(i);
            QCOMPARE(t.text, list.at(i - 1));
            QCOMPARE(t.font, PrintFont::Line);
            QCOMPARE(t.y % 100, 0);
            if (t.page == previousPage) {
                // On the same page the first line is 2H below the title and each later line H
                // below the one before.
                QCOMPARE(t.y, previousY + (i == 1 ? 200 : 100));
            } else {
                // A new page starts at 2H, only after the page is full, and has no title.
                QCOMPARE(t.page, previousPage + 1);
                QCOMPARE(t.y, 200);
                QVERIFY(previousY + 100 >= 2000 - 300);
            }
            QVERIFY(t.y < 2000 - 300);
            previousPage = t.page;
            previousY = t.y;
        }
        for (const PrintedText &t : texts.mid(1))
            QVERIFY(t.font != PrintFont::Title);
        QCOMPARE(texts.last().page + 1, pages);

        const QList<PrintedText> last = texts.mid(lines + 1);
        QCOMPARE(last.at(0).text, QStringLiteral("TOTALE"));
        QCOMPARE(last.at(0).font, PrintFont::Closing);
        QCOMPARE(last.at(1).font, PrintFont::Closing);
        QCOMPARE(last.at(2).font, PrintFont::ClosingUnderlined);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(last.at(i).page, closingPage);
            QCOMPARE(last.at(i).y, closingTop + 200 * i);
        }
        // The underlined closing text must end by 1800, 2H above the page bottom.
        QVERIFY(last.at(2).y + 100 <= 2000 - 200);
    }
};

QTEST_GUILESS_MAIN(TestCostSummary)
#include "tst_costsummary.moc"
