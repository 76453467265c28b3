// Amounts typed into the editors come out the same whatever the user's locale.
//
// The application object takes the C library's locale from the environment,
// so the fault only shows in a process that starts under that locale: the
// test runs itself again as a child under Italian and under German, where the
// decimal point of the C library is ",", and the child drives both editors.

#include "projects/Referti.h"
#include "app/Startup.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "workers/Istruttori.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <clocale>
#include <cstring>
#include <memory>

namespace {

const char ChildVariable[] = "CORVALUME_LOCALE_CHILD";

// Leaves `field` the way a user does: the focus goes to another control.
void typeAndLeave(QLineEdit *field, QWidget *next, const QString &keys)
{
    field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    field->clear();
    QTest::keyClicks(field, keys);
    next->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), next);
}

} // namespace

// Runs inside the child, under the locale the parent chose.
class AmountFieldsUnderLocale : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<FakeMessages> messages;
    TfrmReferti *projects = nullptr;
    TfrmIstruttori *workers = nullptr;

    void activate(QWidget *w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

private slots:
    void initTestCase()
    {
        // Otherwise the run proves nothing: the fault needs a "," decimal point.
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
        Startup::initProcess();
        folder = std::make_unique<TempProgramFolder>();
        messages = std::make_unique<FakeMessages>();
    }

    void cleanupTestCase()
    {
        messages.reset();
        folder.reset();
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void cleanup()
    {
        for (QWidget *w : {static_cast<QWidget *>(projects), static_cast<QWidget *>(workers)}) {
            if (w)
                w->hide();
        }
        delete projects;
        projects = nullptr;
        delete workers;
        workers = nullptr;
    }

    void amountFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("whole") << "12" << "12,00";
        QTest::newRow("one decimal") << "12,5" << "12,50";
        QTest::newRow("three decimals kept") << "12,345" << "12,345";
        QTest::newRow("rounded to four") << "12,34567" << "12,3457";
        QTest::newRow("no whole part") << ",5" << "0,50";
        QTest::newRow("no fraction") << "5," << "5,00";
        QTest::newRow("separator alone") << "," << "0,00";
        QTest::newRow("leading zeros") << "007" << "7,00";
        QTest::newRow("rounds to whole") << "1,99999" << "2,00";
        QTest::newRow("rounds to zero") << "0,00001" << "0,00";
        QTest::newRow("unconvertible") << "1,2,3" << "0,00";
        QTest::newRow("empty") << "" << "0,00";
    }

    void amountFields()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);

        projects = new TfrmReferti;
        projects->setArchive(folder->file(QStringLiteral("2014.prg")), QStringLiteral("2014"));
        activate(projects);
        typeAndLeave(ctl<QLineEdit>(projects, "txtCostoPrev"), ctl<QLineEdit>(projects, "txtNome"), typed);
        QCOMPARE(ctl<QLineEdit>(projects, "txtCostoPrev")->text(), left);
        projects->btnCosti_AClick();
        typeAndLeave(ctl<QLineEdit>(projects, "txtTotCosti"), ctl<QLineEdit>(projects, "txtNome"), typed);
        QCOMPARE(ctl<QLineEdit>(projects, "txtTotCosti")->text(), left);
        projects->hide();

        workers = new TfrmIstruttori;
        activate(workers);
        typeAndLeave(ctl<QLineEdit>(workers, "txtTotale"), ctl<QLineEdit>(workers, "txtCognome"), typed);
        QCOMPARE(ctl<QLineEdit>(workers, "txtTotale")->text(), left);
        typeAndLeave(ctl<QLineEdit>(workers, "txtRata"), ctl<QLineEdit>(workers, "txtCognome"), typed);
        QCOMPARE(ctl<QLineEdit>(workers, "txtRata")->text(), left);
    }
};

// Runs the child once per locale and passes when every case of the child does.
class TestLocaleAmounts : public QObject
{
    Q_OBJECT

private slots:
    // Each half of the suite proves something only if its locale is the one
    // in force: without it the C library silently stays in C.
    void eachRunIsInItsLocale()
    {
        const QByteArray locale = qgetenv("LC_ALL");
        if (locale != "it_IT.UTF-8" && locale != "C.UTF-8")
            QSKIP("run outside the suite's two locales");
        const QByteArray point = locale == "C.UTF-8" ? "." : ",";
        // A comma missing under Italian: the locale is not generated here
        // (scripts/setup.sh generates it).
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), point);
    }

    void underLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("Italian") << QByteArray("it_IT.UTF-8");
        QTest::newRow("German") << QByteArray("de_DE.UTF-8");
    }

    void underLocale()
    {
        QFETCH(QByteArray, locale);
        const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        const bool installed = std::setlocale(LC_NUMERIC, locale.constData()) != nullptr;
        std::setlocale(LC_NUMERIC, saved.c_str());
        if (!installed)
            QSKIP("locale not installed on this machine (scripts/setup.sh generates it)");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(output));
        // Every case ran: 12 amounts plus the two fixtures.
        QVERIFY2(output.contains(QLatin1String("Totals: 14 passed, 0 failed")), qPrintable(output));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        QApplication app(argc, argv);
        AmountFieldsUnderLocale child;
        return QTest::qExec(&child, argc, argv);
    }
    QCoreApplication app(argc, argv);
    TestLocaleAmounts parent;
    return QTest::qExec(&parent, argc, argv);
}

#include "tst_localeamounts.moc"
