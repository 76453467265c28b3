// The date picker: opens on today, and "Importa" gives the chosen day back
// to the project editor, which writes it as "dd/mm/yyyy" into its field
// named by the caller tag, compared exactly as written.

#include "shell/Calendario.h"
#include "common/FormatSettings.h"
#include "projects/Referti.h"
#include "support/Controls.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <functional>

class tst_Calendario : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        editor = new TfrmReferti;
        ctl<QLineEdit>(editor, "txtDataInizio")->setText(QStringLiteral("01/01/2000"));
        ctl<QLineEdit>(editor, "txtDataScade")->setText(QStringLiteral("31/12/2000"));
    }
    void cleanup()
    {
        delete editor;
        editor = nullptr;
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
        QCOMPARE(ctl<QWidget>(&d, "panContainer")->size(), QSize(230, 266));
        QCOMPARE(ctl<QLabel>(&d, "lblCampo001")->text(), QStringLiteral("Importare una data:"));
        QCOMPARE(ctl<QPushButton>(&d, "btnImportaData")->text(), QStringLiteral("Importa"));
        QCOMPARE(ctl<QPushButton>(&d, "btnAnnulla")->text(), QStringLiteral("Annulla"));
        QVERIFY(ctl<QLabel>(&d, "lblMemory")->isHidden());
        QVERIFY(ctl<QLabel>(&d, "lblMemory")->text().isEmpty());
        QVERIFY(d.focusWidget() && ctl<QCalendarWidget>(&d, "calAppuntamenti")->isAncestorOf(d.focusWidget()));
        for (QWidget *w : ctl<QWidget>(&d, "panContainer")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(ctl<QWidget>(&d, "panContainer")->rect().contains(w->geometry()), qPrintable(w->objectName()));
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
        QCOMPARE(ctl<QCalendarWidget>(&d, "calAppuntamenti")->selectedDate(), today);
        QCOMPARE(ctl<QCalendarWidget>(&d, "calAppuntamenti")->yearShown(), today.year());
        QCOMPARE(ctl<QCalendarWidget>(&d, "calAppuntamenti")->monthShown(), today.month());
    }

    // "Importa" writes the chosen day into the tagged field only, as two-digit
    // day and month and four-digit year with the system's date separator.
    void importaWritesTheTaggedField_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QDate>("chosen");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("scade");
        QTest::newRow("start date") << "referti_datainizio" << QDate(2014, 3, 7) << QChar('/')
                                    << "07/03/2014" << "31/12/2000";
        QTest::newRow("due date") << "referti_datascade" << QDate(2015, 11, 30) << QChar('/')
                                  << "01/01/2000" << "30/11/2015";
        QTest::newRow("full stop separator") << "referti_datascade" << QDate(2014, 3, 7) << QChar('.')
                                             << "01/01/2000" << "07.03.2014";
        QTest::newRow("early year") << "referti_datainizio" << QDate(987, 1, 2) << QChar('/')
                                    << "02/01/0987" << "31/12/2000";
    }
    void importaWritesTheTaggedField()
    {
        QFETCH(QString, tag);
        QFETCH(QDate, chosen);
        QFETCH(QChar, separator);
        QFETCH(QString, inizio);
        QFETCH(QString, scade);
        FormatSettings::setDateSeparator(separator);
        const bool closed = throughEditor(tag, [&](TfrmCalendario *d) {
            ctl<QCalendarWidget>(d, "calAppuntamenti")->setSelectedDate(chosen);
            QTest::mouseClick(ctl<QPushButton>(d, "btnImportaData"), Qt::LeftButton);
        });
        QVERIFY(closed);
        QCOMPARE(ctl<QLineEdit>(editor, "txtDataInizio")->text(), inizio);
        QCOMPARE(ctl<QLineEdit>(editor, "txtDataScade")->text(), scade);
    }

    // The day the user moves to with the keyboard is the one imported.
    void importaTakesTheDayPicked()
    {
        FixedClock clock(QDateTime(QDate(2014, 3, 7), QTime(9, 0)));
        bool focused = false;
        throughEditor(QStringLiteral("referti_datainizio"), [&](TfrmCalendario *d) {
            QWidget *days = d->focusWidget();
            focused = days != nullptr;
            if (!days)
                return;
            QTest::keyClick(days, Qt::Key_Right);
            QTest::keyClick(days, Qt::Key_Down);
            QTest::mouseClick(ctl<QPushButton>(d, "btnImportaData"), Qt::LeftButton);
        });
        QVERIFY(focused);
        QCOMPARE(ctl<QLineEdit>(editor, "txtDataInizio")->text(), QStringLiteral("15/03/2014"));
    }

    // Paging takes the selection along, so "Importa" writes the framed day of
    // the page on screen: the same day number, or the month's last day.
    void pagingMovesTheSelection_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("pages");  // n next month, p previous month, N next year, P previous year
        QTest::addColumn<QString>("imported");
        QTest::newRow("next month") << QDate(2014, 12, 12) << "n" << "12/01/2015";
        QTest::newRow("three months back") << QDate(2014, 12, 12) << "ppp" << "12/09/2014";
        QTest::newRow("to a shorter month") << QDate(2014, 1, 31) << "n" << "28/02/2014";
        QTest::newRow("to a leap February") << QDate(2024, 3, 30) << "p" << "29/02/2024";
        QTest::newRow("next year from 29 February") << QDate(2024, 2, 29) << "N" << "28/02/2025";
        QTest::newRow("back and forth") << QDate(2014, 5, 20) << "pn" << "20/05/2014";
        QTest::newRow("year back") << QDate(2014, 5, 20) << "P" << "20/05/2013";
    }
    void pagingMovesTheSelection()
    {
        QFETCH(QDate, today);
        QFETCH(QString, pages);
        QFETCH(QString, imported);
        FixedClock clock(QDateTime(today, QTime(9, 0)));
        QDate selected;
        int yearShown = 0, monthShown = 0;
        const bool closed = throughEditor(QStringLiteral("referti_datascade"), [&](TfrmCalendario *d) {
            auto *next = ctl<QCalendarWidget>(d, "calAppuntamenti")->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"));
            auto *previous = ctl<QCalendarWidget>(d, "calAppuntamenti")->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"));
            if (!next || !previous)
                return;
            for (const QChar page : pages) {
                if (page == QLatin1Char('n'))
                    QTest::mouseClick(next, Qt::LeftButton);
                else if (page == QLatin1Char('p'))
                    QTest::mouseClick(previous, Qt::LeftButton);
                else if (page == QLatin1Char('N'))
                    ctl<QCalendarWidget>(d, "calAppuntamenti")->showNextYear();
                else
                    ctl<QCalendarWidget>(d, "calAppuntamenti")->showPreviousYear();
            }
            selected = ctl<QCalendarWidget>(d, "calAppuntamenti")->selectedDate();
            yearShown = ctl<QCalendarWidget>(d, "calAppuntamenti")->yearShown();
            monthShown = ctl<QCalendarWidget>(d, "calAppuntamenti")->monthShown();
            QTest::mouseClick(ctl<QPushButton>(d, "btnImportaData"), Qt::LeftButton);
        });
        QVERIFY(selected.isValid());
        QCOMPARE(selected.year(), yearShown);
        QCOMPARE(selected.month(), monthShown);
        QVERIFY(closed);
        QCOMPARE(ctl<QLineEdit>(editor, "txtDataScade")->text(), imported);
    }

    void annullaLeavesTheFields()
    {
        const bool closed = throughEditor(QStringLiteral("referti_datainizio"), [](TfrmCalendario *d) {
            ctl<QCalendarWidget>(d, "calAppuntamenti")->setSelectedDate(QDate(2020, 5, 5));
            QTest::mouseClick(ctl<QPushButton>(d, "btnAnnulla"), Qt::LeftButton);
        });
        QVERIFY(closed);
        QCOMPARE(ctl<QLineEdit>(editor, "txtDataInizio")->text(), QStringLiteral("01/01/2000"));
        QCOMPARE(ctl<QLineEdit>(editor, "txtDataScade")->text(), QStringLiteral("31/12/2000"));
    }

    // From the project editor: any key in a date field opens a fresh
    // calendar on today with that field's tag; Backspace and Delete empty
    // the field without one.
    void fromTheProjectEditor_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::newRow("start, letter") << "txtDataInizio" << int(Qt::Key_A) << "referti_datainizio" << "07/03/2014";
        QTest::newRow("due, Return") << "txtDataScade" << int(Qt::Key_Return) << "referti_datascade" << "07/03/2014";
        QTest::newRow("start, Backspace") << "txtDataInizio" << int(Qt::Key_Backspace) << "" << "";
        QTest::newRow("due, Delete") << "txtDataScade" << int(Qt::Key_Delete) << "" << "";
    }
    void fromTheProjectEditor()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, tag);
        QFETCH(QString, text);
        FixedClock clock(QDateTime(QDate(2014, 3, 7), QTime(9, 0)));
        FakeModal modal;
        QString seenTag;
        QDate seenDate;
        modal.on(QStringLiteral("TfrmCalendario"), [&](QDialog *dialog) {
            auto *d = qobject_cast<TfrmCalendario *>(dialog);
            seenTag = ctl<QLabel>(d, "lblMemory")->text();
            seenDate = ctl<QCalendarWidget>(d, "calAppuntamenti")->selectedDate();
            QTest::mouseClick(ctl<QPushButton>(d, "btnImportaData"), Qt::LeftButton);
        });
        QLineEdit *edit = editor->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key(key));

        QCOMPARE(modal.shown, tag.isEmpty() ? QStringList() : QStringList{"TfrmCalendario"});
        QCOMPARE(seenTag, tag);
        if (!tag.isEmpty())
            QCOMPARE(seenDate, QDate(2014, 3, 7));
        QCOMPARE(edit->text(), text);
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
        d.setCallerTag(tag);
        d.show();
        QTest::mouseClick(ctl<QPushButton>(&d, "btnImportaData"), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QTest::mouseClick(ctl<QPushButton>(&d, "btnAnnulla"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
    }

private:
    // Opens the calendar from the editor's date field of `tag` as a key does,
    // lets `act` work it, and says whether it was closed when `act` ended.
    bool throughEditor(const QString &tag, const std::function<void(TfrmCalendario *)> &act)
    {
        FakeModal modal;
        bool closed = false;
        modal.on(QStringLiteral("TfrmCalendario"), [&](QDialog *dialog) {
            auto *d = qobject_cast<TfrmCalendario *>(dialog);
            QCOMPARE(ctl<QLabel>(d, "lblMemory")->text(), tag);
            act(d);
            closed = !d->isVisible();
        });
        QLineEdit *field = tag == QStringLiteral("referti_datainizio") ? ctl<QLineEdit>(editor, "txtDataInizio") : ctl<QLineEdit>(editor, "txtDataScade");
        QTest::keyClick(field, Qt::Key_A);
        return closed;
    }

    TfrmReferti *editor = nullptr;
};

QTEST_MAIN(tst_Calendario)
#include "tst_calendario.moc"
