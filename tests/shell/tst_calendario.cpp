// The date picker: opens on today, and "Importa" writes the chosen day as
// "dd/mm/yyyy" into the project editor's field named by the caller tag,
// compared exactly as written.

#include "shell/Calendario.h"
#include "common/FormatSettings.h"
#include "shell/Globals.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class tst_Calendario : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        FormatSettings::setDateSeparator(QLatin1Char('/'));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
    }

    void freshDialog()
    {
        TfrmCalendario d;
        QCOMPARE(d.objectName(), QStringLiteral("frmCalendario"));
        QCOMPARE(d.windowTitle(), QStringLiteral(" Importazione data"));
        QCOMPARE(d.size(), QSize(253, 294));
        QCOMPARE(d.panContainer->size(), QSize(230, 266));
        QCOMPARE(d.lblCampo001->text(), QStringLiteral("Importare una data:"));
        QCOMPARE(d.btnImportaData->text(), QStringLiteral("Importa"));
        QCOMPARE(d.btnAnnulla->text(), QStringLiteral("Annulla"));
        QVERIFY(d.lblMemory->isHidden());
        QVERIFY(d.lblMemory->text().isEmpty());
        QVERIFY(d.focusWidget() && d.calAppuntamenti->isAncestorOf(d.focusWidget()));
        for (QWidget *w : d.panContainer->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(d.panContainer->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    // Every opening starts on the clock's today.
    void opensOnToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::newRow("7 March 2014") << QDate(2014, 3, 7);
        QTest::newRow("29 February 2024") << QDate(2024, 2, 29);
        QTest::newRow("31 December 1999") << QDate(1999, 12, 31);
    }
    void opensOnToday()
    {
        QFETCH(QDate, today);
        FixedClock clock(QDateTime(today, QTime(23, 59, 59)));
        TfrmCalendario d;
        QCOMPARE(d.calAppuntamenti->selectedDate(), today);
        QCOMPARE(d.calAppuntamenti->yearShown(), today.year());
        QCOMPARE(d.calAppuntamenti->monthShown(), today.month());
    }

    // Without a tag it knows, "Importa" does nothing and the calendar stays.
    void unknownTagKeepsItOpen_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("empty") << "";
        QTest::newRow("attachments tag") << "referti";
        QTest::newRow("worker editor") << "istruttori";
        QTest::newRow("upper case") << "REFERTI_DATAINIZIO";
        QTest::newRow("trailing blank") << "referti_datainizio ";
        QTest::newRow("leading blank") << " referti_datascade";
        QTest::newRow("trailing newline") << "referti_datascade\n";
    }
    void unknownTagKeepsItOpen()
    {
        QFETCH(QString, tag);
        TfrmCalendario d;
        d.lblMemory->setText(tag);
        d.show();
        QTest::mouseClick(d.btnImportaData, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
        QVERIFY(!d.isVisible());
    }
};

QTEST_MAIN(tst_Calendario)
#include "tst_calendario.moc"
