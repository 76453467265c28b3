// Every public method of every main window made at start-up may be called
// before the window was ever shown: a window made to get its controls on
// first use builds them first, whichever method comes first, and nothing is
// left on screen but what the call itself hands over to.

#include "shell/ShellTestSupport.h"

#include "common/ProjectRecord.h"
#include "common/WorkerRecord.h"
#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "workers/Istruttori.h"

#include <QAbstractButton>
#include <QMetaMethod>
#include <QSet>

using namespace shelltest;

namespace {

using Call = std::function<void(Session &)>;

// One row of the data-driven test: the two names become the row tag, and `everyPublicSlotIsCalled`
// matches them against the window classes' slots, while `call` runs the method on the session's
// window.
struct PublicCall
{
    const char *window;  // the window's object name
    // Must be spelled exactly as the slot's name in the meta-object, or `everyPublicSlotIsCalled`
    // cannot strike it off and reports it as never called.
    const char *method;
    Call call;
    // When true, the row runs the call under `runUntilTerminated` and expects exit code 0 instead
    // of calling it directly.
    bool endsProgram = false;
};

// Stringizes both arguments for the names and forwards any extra arguments to the method. It never
// sets `endsProgram`, so the rows that end the program are written out in full with `true`.
#define CALL(window, method, ...)                                                                  \
    PublicCall { #window, #method, [](Session &s) { s.windows->window->method(__VA_ARGS__); } }

// Static members are left out: they reach no window.
const QList<PublicCall> &publicCalls()
{
    // Built once, on first use; the data function and the coverage check read the same list.
    static const QList<PublicCall> calls = {
        CALL(frmPassword, showEmpty),
        CALL(frmPassword, cmdOKClick),
        {"frmPassword", "cmdEsciClick", [](Session &s) { s.windows->frmPassword->cmdEsciClick(); }, true},
        CALL(frmPassword, btnCambiaPasswordClick),

        CALL(frmAvvio, imgInfoClick),
        CALL(frmAvvio, imgGuidaClick),
        CALL(frmAvvio, imgCopyrightClick),
        {"frmAvvio", "imgEsciClick", [](Session &s) { s.windows->frmAvvio->imgEsciClick(); }, true},
        CALL(frmAvvio, imgSitoClick),
        CALL(frmAvvio, imgAnagraficaClick),
        CALL(frmAvvio, imgArchivioClick),
        CALL(frmAvvio, imgRiepilogoClick),

        CALL(frmCambiaPassword, cmdOKClick),
        CALL(frmCambiaPassword, cmdEsciClick),

        CALL(frmIstruttori, showWorker, WorkerRecord(), 3),
        CALL(frmIstruttori, sheetValues),
        CALL(frmIstruttori, cmdNuovoClick),
        CALL(frmIstruttori, cmdSalvaClick),
        CALL(frmIstruttori, cmdTrovaClick),
        CALL(frmIstruttori, cmdFileClick),
        CALL(frmIstruttori, cmdAnteprimaClick),
        CALL(frmIstruttori, cmdStampaClick),
        CALL(frmIstruttori, cmdPrimoClick),
        CALL(frmIstruttori, cmdIndietroClick),
        CALL(frmIstruttori, cmdAvantiClick),
        CALL(frmIstruttori, cmdUltimoClick),
        CALL(frmIstruttori, cmdScadutiClick),
        CALL(frmIstruttori, cmdEsportaClick),
        CALL(frmIstruttori, cmdGuidaClick),
        CALL(frmIstruttori, cmdEsciClick),
        CALL(frmIstruttori, btnCodFiscClick),
        CALL(frmIstruttori, btnIvaClick),
        CALL(frmIstruttori, btnEmailClick),
        CALL(frmIstruttori, btnIbanClick),
        CALL(frmIstruttori, btnCartaClick),

        CALL(frmMenuReferti, btnApriPreventiviClick),
        CALL(frmMenuReferti, imgGuidaClick),
        CALL(frmMenuReferti, imgEsciClick),

        {"frmReferti", "setArchive",
         [](Session &s) {
             // The archive is a file in the session's own folder, named for the year text that
             // goes with it.
             s.windows->frmReferti->setArchive(s.folder.file(QStringLiteral("2014.prg")), QStringLiteral("2014"));
         }},
        CALL(frmReferti, archivePath),
        CALL(frmReferti, LoadProjectIntoEditor, ProjectRecord(), 2),
        CALL(frmReferti, subNuovoRecord),
        CALL(frmReferti, sheetValues),
        CALL(frmReferti, setPersonInCharge, QStringLiteral("Rossi Mario"), QStringLiteral("055 123456")),
        CALL(frmReferti, cmdNuovoClick),
        CALL(frmReferti, cmdDuplicaClick),
        CALL(frmReferti, cmdSalvaClick),
        CALL(frmReferti, cmdTrovaClick),
        CALL(frmReferti, cmdFileClick),
        CALL(frmReferti, cmdStampaClick),
        CALL(frmReferti, cmdPrimoClick),
        CALL(frmReferti, cmdIndietroClick),
        CALL(frmReferti, cmdAvantiClick),
        CALL(frmReferti, cmdUltimoClick),
        CALL(frmReferti, cmdEsportaClick),
        CALL(frmReferti, cmdScadutiClick),
        CALL(frmReferti, cmdGuidaClick),
        CALL(frmReferti, cmdEsciClick),
        CALL(frmReferti, impResponsabileClick),
        CALL(frmReferti, btnDescrizione_AClick),
        CALL(frmReferti, btnPartecipanti_AClick),
        CALL(frmReferti, btnMateriali_AClick),
        CALL(frmReferti, btnRegistro_AClick),
        CALL(frmReferti, btnCosti_AClick),

        CALL(frmMenuRiepilogoPagamenti, btnVisualizzaClick),
        CALL(frmMenuRiepilogoPagamenti, btnEsciClick),
    };
    // A reference to the static list, valid until the program ends.
    return calls;
}

#undef CALL

// Pairs each window's object name with its class's meta-object. The names must equal the `window`
// strings of `publicCalls`, since `qstrcmp` matches the two lists.
const QList<std::pair<const char *, const QMetaObject *>> &windowClasses()
{
    // A window class not listed here has its public slots left unchecked.
    static const QList<std::pair<const char *, const QMetaObject *>> classes = {
        {"frmPassword", &TfrmPassword::staticMetaObject},
        {"frmAvvio", &TfrmAvvio::staticMetaObject},
        {"frmCambiaPassword", &TfrmCambiaPassword::staticMetaObject},
        {"frmIstruttori", &TfrmIstruttori::staticMetaObject},
        {"frmMenuReferti", &TfrmMenuReferti::staticMetaObject},
        {"frmReferti", &TfrmReferti::staticMetaObject},
        {"frmMenuRiepilogoPagamenti", &TfrmMenuRiepilogoPagamenti::staticMetaObject},
    };
    return classes;
}

} // namespace

// Lets the `std::function` travel through a Qt Test data column and `QFETCH`.
Q_DECLARE_METATYPE(Call)

class TestCallsBeforeShow : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;

private slots:
    // Runs before every data row, so each call meets a fresh session made as at start-up, whatever
    // earlier rows did.
    void init() { s = std::make_unique<Session>(); }
    // Runs after every row, before the next `init` replaces the session.
    void cleanup() { checkNothingLeftOpen(s); }

    // One row per listed call, tagged like `frmAvvio::imgInfoClick`.
    void publicMethodsWorkOnAWindowNeverShown_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Call>("call");
        QTest::addColumn<bool>("endsProgram");
        for (const PublicCall &c : publicCalls())
            QTest::addRow("%s::%s", c.window, c.method) << QString::fromLatin1(c.window) << c.call << c.endsProgram;
    }
    void publicMethodsWorkOnAWindowNeverShown()
    {
        QFETCH(QString, window);
        QFETCH(Call, call);
        QFETCH(bool, endsProgram);
        // As made at start-up: only the login has its controls, only the
        // login is on screen.
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmPassword});
        // The login is skipped because it is built and shown at start-up; every other window with
        // this name must have no buttons yet, proving its controls were never built.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == window && w != s->windows->frmPassword)
                QVERIFY2(w->findChildren<QAbstractButton *>().isEmpty(), qPrintable(window));
        }

        // A call that ends the program must do so with exit code 0; any other call just runs.
        if (endsProgram)
            QCOMPARE(runUntilTerminated([&]() { call(*s); }), 0);
        else
            call(*s);
        // Lets events posted by the call run inside this row, so `cleanup` sees what they left on
        // screen.
        QCoreApplication::processEvents();
    }

    // A public slot added later is called above too, or this fails.
    void everyPublicSlotIsCalled()
    {
        // Checks each window class in turn; a single missing slot fails the whole test, with the
        // leftovers named.
        for (const auto &[window, meta] : windowClasses()) {
            QSet<QString> publicSlots;
            // Starting at `methodOffset` skips the slots inherited from `QWidget` and `QObject`,
            // so only the class's own methods count.
            for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
                const QMetaMethod m = meta->method(i);
                // Signals, private or protected slots and plain methods are not required; public
                // non-slot methods listed in `publicCalls` are simply absent from the set.
                if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Public)
                    publicSlots.insert(QString::fromLatin1(m.name()));
            }
            // An empty set means the meta-object shows no public slots at all, which would make
            // the check pass without testing anything.
            QVERIFY2(!publicSlots.isEmpty(), window);
            // Removal goes by name, so one listed call covers every overload that shares that
            // name.
            for (const PublicCall &c : publicCalls()) {
                if (qstrcmp(c.window, window) == 0)
                    publicSlots.remove(QString::fromLatin1(c.method));
            }
            // On failure the message reads as the window name, a colon, then the uncalled slots
            // joined by commas.
            QVERIFY2(publicSlots.isEmpty(), qPrintable(QString::fromLatin1(window) + QStringLiteral(": ")
                                                 + QStringList(publicSlots.values()).join(QStringLiteral(", "))));
        }
    }
};

QTEST_MAIN(TestCallsBeforeShow)
#include "tst_callsbeforeshow.moc"
