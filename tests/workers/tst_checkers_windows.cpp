// The four identifier checkers through their real windows: what they show,
// their answers and when they close, and their key handling.

#include "platform/Modal.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "workers/Carta.h"
#include "workers/CodFisc.h"
#include "workers/Iban.h"
#include "workers/PartitaIVA.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using platform::MessageKind;
// The MessageKind column in answers_data and its QFETCH in answers need this registration. Without
// it, addColumn<MessageKind> does not compile.
Q_DECLARE_METATYPE(platform::MessageKind)

namespace {

// The data rows store these values as int and the tests cast them back with Checker(which), so the
// enum itself never has to be a test-data type.
enum Checker { Vat, TaxCode, Card, Iban };

// Makes a new checker window with owner as its Qt parent and the caller as its user. The trailing
// nullptr is only reached for a value outside the four enumerators.
CheckerDialog *create(Checker which, QWidget *owner)
{
    switch (which) {
    case Vat: return new TfrmPartitaIva(owner);
    case TaxCode: return new TfrmCodFisc(owner);
    case Card: return new TfrmCarta(owner);
    case Iban: return new TfrmIban(owner);
    }
    return nullptr;
}

// Finds the single text edit of each checker by the object name its class gives it; windowShape
// checks these names against findChild. Returns nullptr for a dialog of any other class.
QLineEdit *editOf(CheckerDialog *dialog)
{
    if (auto *d = qobject_cast<TfrmPartitaIva *>(dialog))
        return ctl<QLineEdit>(d, "txtPartitaIva");
    if (auto *d = qobject_cast<TfrmCodFisc *>(dialog))
        return ctl<QLineEdit>(d, "txtCodFisc");
    if (auto *d = qobject_cast<TfrmCarta *>(dialog))
        return ctl<QLineEdit>(d, "txtNumero");
    if (auto *d = qobject_cast<TfrmIban *>(dialog))
        return ctl<QLineEdit>(d, "txtIban");
    return nullptr;
}

// What use() records while the window is still shown, because the dialog is deleted as soon as
// showModal returns.
struct Outcome
{
    // Every message the checker raised through FakeMessages during the whole use, in order.
    QList<RecordedMessage> messages;
    // False when the action closed the window; true when the window was left open, as after a
    // length warning.
    bool openAfter = false;
    // Read together with openAfter. answers requires it only for rows whose window stays open.
    bool editFocused = false;
    QString editText;
};

// One use of a checker as the worker editor makes it: a fresh window owned by
// the caller, its edit filled, shown modally (here: `act` runs while it is
// shown), destroyed.
using Action = std::function<void(CheckerDialog *, FakeMessages &)>;

// The order matters. The hook is registered before showModal so it fires on the modal show; the
// edit is filled before showing; act and every reading happen inside the hook; the window is
// deleted only after showModal returns. A failing QVERIFY inside the lambda returns from the
// lambda only, which leaves the Outcome defaults for the caller's checks to reject.
Outcome use(Checker which, const QString &prefill, const Action &act)
{
    Outcome outcome;
    FakeMessages messages;
    FakeModal modal;
    QWidget owner;
    CheckerDialog *dialog = create(which, &owner);
    // The hook is keyed by the concrete class name from the meta-object, such as TfrmIban, so each
    // checker is caught by its own name.
    modal.on(QString::fromLatin1(dialog->metaObject()->className()), [&](QDialog *) {
        // Key clicks, focusWidget and hasFocus only behave as in real use once the window is
        // active. Without this wait the focus checks could read false.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        act(dialog, messages);
        // Read right after act, because showModal has not returned yet and the edit still exists.
        outcome.openAfter = dialog->isVisible();
        outcome.editFocused = editOf(dialog)->hasFocus();
        outcome.editText = editOf(dialog)->text();
    });
    // setText bypasses the typing filters and limits. fillingIsNotCut relies on this, and it is
    // why the VAT length rows can hold 12 digits.
    editOf(dialog)->setText(prefill);
    platform::showModal(dialog);
    // Deleted before owner goes out of scope, so owner's destruction has no child left to delete.
    delete dialog;
    outcome.messages = messages.messages;
    return outcome;
}

// Matches the Action signature so answers can pass it straight to use(). It presses the check
// button with a left mouse click.
void clickCheck(CheckerDialog *dialog, FakeMessages &)
{
    QTest::mouseClick(ctl<QPushButton>(dialog, "btnControlla"), Qt::LeftButton);
}

// Separates the two sentences of the longer answers, for example the verdict and the office line
// of a valid VAT number.
const QString CrLf2 = QStringLiteral("\r\n\r\n");

} // namespace

class TestCheckerWindows : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void windowShape_data();
    void windowShape();

    void answers_data();
    void answers();

    void returnMovesToCheckButton_data();
    void returnMovesToCheckButton();
    void closeButtonClosesWithoutAnswer();
    void escapeClosesWithoutAnswer();
    void correctionAfterLengthWarning();

    void typedText_data();
    void typedText();
    void fillingIsNotCut();
};

// Runs after every test function and every data row. A window left visible fails the test, and the
// failure names the window's objectName.
void TestCheckerWindows::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

// One row per checker: the object name, a caption that starts with a blank, the fixed client size,
// the edit's name and the title label's text.
void TestCheckerWindows::windowShape_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("title");
    QTest::newRow("VAT") << int(Vat) << "frmPartitaIva" << " Controllo partita IVA" << QSize(480, 254)
                         << "txtPartitaIva"
                         << "Immettere il numero di partita IVA e premere il pulsante di controllo.";
    QTest::newRow("tax code") << int(TaxCode) << "frmCodFisc" << " Controllo codice fiscale"
                              << QSize(478, 254) << "txtCodFisc"
                              << "Immettere il codice fiscale e premere il pulsante di controllo.";
    QTest::newRow("card") << int(Card) << "frmCarta" << " Controllo carta di credito"
                          << QSize(519, 254) << "txtNumero"
                          << "Immettere il numero di carta di credito e premere il pulsante di "
                             "controllo.";
    QTest::newRow("IBAN") << int(Iban) << "frmIban" << " Controllo IBAN" << QSize(608, 270)
                          << "txtIban" << "Immettere l'IBAN e premere il pulsante di controllo.";
}

// Checks the window without showing it modally. The unique_ptr is declared after owner, so it is
// destroyed first and deletes the dialog before owner could.
void TestCheckerWindows::windowShape()
{
    QFETCH(int, which);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    QFETCH(QString, editName);
    QFETCH(QString, title);

    QWidget owner;
    std::unique_ptr<CheckerDialog> dialog(create(Checker(which), &owner));
    QCOMPARE(dialog->parentWidget(), &owner);
    QCOMPARE(dialog->objectName(), objectName);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->size(), clientSize);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // With no close or min/max hints, only btnChiudi and Escape close the window, and both are
    // tested below.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));

    QLineEdit *edit = editOf(dialog.get());
    QCOMPARE(edit, dialog->findChild<QLineEdit *>(editName));
    QCOMPARE(ctl<QLabel>(dialog, "lblTitolo")->text(), title);
    QCOMPARE(ctl<QPushButton>(dialog, "btnControlla")->text(), QStringLiteral("Controlla"));
    QCOMPARE(ctl<QPushButton>(dialog, "btnChiudi")->text(), QStringLiteral("Chiudi"));
    QCOMPARE(ctl<QPushButton>(dialog, "btnControlla")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(ctl<QPushButton>(dialog, "btnChiudi")->cursor().shape(), Qt::PointingHandCursor);
    // The tab order runs edit, then btnControlla, then btnChiudi. returnMovesToCheckButton depends
    // on the first step of it.
    QCOMPARE(edit->nextInFocusChain(), ctl<QPushButton>(dialog, "btnControlla"));
    QCOMPARE(ctl<QPushButton>(dialog, "btnControlla")->nextInFocusChain(), ctl<QPushButton>(dialog, "btnChiudi"));
    for (const char *name : {"panContainer", "shpContainer", "imgLogo", "shpCodFisc"})
        QVERIFY2(dialog->findChild<QWidget *>(QLatin1String(name)), name);
    // The banner is drawn: its middle is not transparent.
    const QImage banner = ctl<QLabel>(dialog, "imgLogo")->pixmap().toImage();
    QVERIFY(!banner.isNull());
    // A fully opaque centre pixel means the banner pixmap holds an image, not only a transparent
    // frame.
    QCOMPARE(qAlpha(banner.pixel(banner.width() / 2, banner.height() / 2)), 255);

    // The panel is centred in the window and holds every control.
    const QRect panel = ctl<QWidget>(dialog, "panContainer")->geometry();
    // QRect::right() is left + width - 1, so the right margin is width - 1 - right. For example, a
    // 480-wide window with a panel at x = 8 and 464 wide has right = 471 and a right margin of 8,
    // equal to the left one.
    QVERIFY(panel.left() > 0 && panel.top() > 0);
    QVERIFY(qAbs(panel.left() - (dialog->width() - 1 - panel.right())) <= 1);
    QVERIFY(qAbs(panel.top() - (dialog->height() - 1 - panel.bottom())) <= 1);
    QVERIFY(ctl<QWidget>(dialog, "panContainer")->isAncestorOf(edit));
    QVERIFY(ctl<QWidget>(dialog, "panContainer")->isAncestorOf(ctl<QPushButton>(dialog, "btnChiudi")));

    // Shown, the edit has the focus.
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QVERIFY(edit->hasFocus());
    dialog->close();
}

// Each row is one press of Controlla. Length and empty warnings keep the window open; every
// verdict, valid or wrong, closes it.
void TestCheckerWindows::answers_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("prefill");
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("staysOpen");

    const auto W = MessageKind::Warning;
    const auto I = MessageKind::Information;

    // The valid answer stops just before the office's name. Each row appends the name and a full
    // stop, and the code 103 row appends only the full stop.
    const QString vatValid = "Il numero di partita IVA digitato risulta VALIDO." + CrLf2
                             + "E' stato rilasciato dall'Ufficio IVA del Comune di ";
    const QString vatWrong = "Attenzione: il numero di partita IVA digitato risulta ERRATO!" + CrLf2
                             + QString::fromUtf8("Non \xc3\xa8 quindi possibile fornire informazioni "
                                                 "relative all'Ufficio IVA che lo ha rilasciato.");
    const QString vatLength =
        "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.";
    QTest::newRow("VAT Roma 1") << int(Vat) << "12345670587" << I << vatValid + "Roma 1." << false;
    QTest::newRow("VAT code 120") << int(Vat) << "98765431204" << I << vatValid + "Bologna 2."
                                  << false;
    QTest::newRow("VAT code 103") << int(Vat) << "11111111032" << I << vatValid + "." << false;
    QTest::newRow("VAT Forli") << int(Vat) << "00000000406" << I
                               << vatValid + QString::fromUtf8("Forl\xc3\xac.") << false;
    QTest::newRow("VAT check digit") << int(Vat) << "12345670588" << W << vatWrong << false;
    QTest::newRow("VAT letter") << int(Vat) << "1234567058a" << W << vatWrong << false;
    // A leading blank still makes 11 characters, so the number passes the length test and is
    // judged wrong rather than short.
    QTest::newRow("VAT blank") << int(Vat) << " 1234567058" << W << vatWrong << false;
    // Empty, 10 and 12 characters all get the same length warning and leave the window open.
    QTest::newRow("VAT empty") << int(Vat) << "" << W << vatLength << true;
    QTest::newRow("VAT 10") << int(Vat) << "1234567058" << W << vatLength << true;
    QTest::newRow("VAT 12") << int(Vat) << "123456705870" << W << vatLength << true;

    const QString cfValid = QString::fromUtf8("Il codice fiscale digitato \xc3\xa8 VALIDO.");
    const QString cfWrong = QString::fromUtf8("Attenzione: il codice fiscale digitato \xc3\xa8 ERRATO.");
    const QString cfLength =
        "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.";
    QTest::newRow("CF valid") << int(TaxCode) << "AAAAAA00A00A000I" << I << cfValid << false;
    QTest::newRow("CF wrong") << int(TaxCode) << "AAAAAA00A00A000J" << W << cfWrong << false;
    QTest::newRow("CF colon") << int(TaxCode) << "AAAAAA00A00A00:H" << I << cfValid << false;
    QTest::newRow("CF lower case") << int(TaxCode) << "rssmra85t10a562s" << I << cfValid << false;
    QTest::newRow("CF dash") << int(TaxCode) << "RSSMRA-5T10A562S" << W << cfWrong << false;
    QTest::newRow("CF 15") << int(TaxCode) << "AAAAAA00A00A000" << W << cfLength << true;
    // A trailing blank counts toward the length here: 16 + 1 = 17 gives the length warning. A
    // filled-in text is not trimmed, because no key is released in the edit.
    QTest::newRow("CF untrimmed 17") << int(TaxCode) << "AAAAAA00A00A000I " << W << cfLength
                                     << true;
    QTest::newRow("CF empty") << int(TaxCode) << "" << W << cfLength << true;

    // %1 is replaced by the number as quoted and %2 by the card type, through arg() in each row.
    const QString cardValid = QStringLiteral("Il numero di carta di credito %1 risulta valido.")
                              + CrLf2 + QString::fromUtf8("La carta di credito \xc3\xa8 del tipo %2.");
    const QString cardWrong = "Attenzione: il numero digitato risulta ERRATO!" + CrLf2
                              + QString::fromUtf8("Non \xc3\xa8 quindi possibile fornire informazioni "
                                                  "relative al tipo di carta di credito.");
    const QString cardEmpty = "Attenzione: immettere il numero di carta di credito prima di "
                              "premere il pulsante di controllo.";
    const QList<QPair<QString, QString>> cards{
        {"4111111111111111", "Visa"},
        {"5555555555554444", "MasterCard"},
        {"6011111111111117", "Discover"},
        {"378282246310005", "American Express"},
        {"30569309025904", "Diner's Club / Carte Blanche"},
        {"3530111333300000", "JCB"}};
    for (const auto &card : cards)
        QTest::addRow("card %s", qPrintable(card.second))
            << int(Card) << card.first << I << cardValid.arg(card.first, card.second) << false;
    // The answer quotes the number with the surrounding blanks removed.
    QTest::newRow("card trimmed in answer")
        << int(Card) << "  4111111111111111 " << I << cardValid.arg("4111111111111111", "Visa")
        << false;
    // Inner blanks are kept. The 21 characters are quoted exactly as entered and the number is
    // still judged Visa.
    QTest::newRow("card 21 characters") << int(Card) << "4111 1111 1111 1111 1" << I
                                        << cardValid.arg("4111 1111 1111 1111 1", "Visa") << false;
    QTest::newRow("card Luhn") << int(Card) << "4111111111111112" << W << cardWrong << false;
    QTest::newRow("card begins with 2") << int(Card) << "2223000048400011" << W << cardWrong
                                        << false;
    QTest::newRow("card begins with 7") << int(Card) << "79927398713" << W << cardWrong << false;
    QTest::newRow("card single 0") << int(Card) << "0" << W << cardWrong << false;
    QTest::newRow("card type 1, prefix 32") << int(Card) << "32000000000002" << W << cardWrong
                                            << false;
    QTest::newRow("card type 1, prefix 39") << int(Card) << "39000000000005" << W << cardWrong
                                            << false;
    // Empty and blank-only numbers get the empty-number warning and keep the window open.
    QTest::newRow("card empty") << int(Card) << "" << W << cardEmpty << true;
    QTest::newRow("card blanks") << int(Card) << "   " << W << cardEmpty << true;

    const QString ibanValid = QString::fromUtf8("L'IBAN digitato \xc3\xa8 VALIDO.");
    const QString ibanWrong = QString::fromUtf8("Attenzione: l'IBAN digitato \xc3\xa8 ERRATO!");
    const QString ibanLength =
        "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.";
    // An IBAN must be 27 characters. The GB row has 22 and the grouped row 33 with its blanks, so
    // both get the length warning. The row with blanks around it has 30 characters and is still
    // valid, so outer blanks are dropped before the length test. The inner-blank row has exactly
    // 27 and is judged wrong.
    QTest::newRow("IBAN valid") << int(Iban) << "IT60X0542811101000000123456" << I << ibanValid
                                << false;
    QTest::newRow("IBAN lower case") << int(Iban) << "it60x0542811101000000123456" << I
                                     << ibanValid << false;
    QTest::newRow("IBAN blanks around") << int(Iban) << "  IT60X0542811101000000123456 " << I
                                        << ibanValid << false;
    QTest::newRow("IBAN last digit") << int(Iban) << "IT60X0542811101000000123457" << W
                                     << ibanWrong << false;
    QTest::newRow("IBAN check digits") << int(Iban) << "IT61X0542811101000000123456" << W
                                       << ibanWrong << false;
    QTest::newRow("IBAN dash") << int(Iban) << "IT60X0542811101000000123-56" << W << ibanWrong
                               << false;
    QTest::newRow("IBAN inner blank") << int(Iban) << "IT60 0542811101000000123456" << W
                                      << ibanWrong << false;
    QTest::newRow("IBAN British") << int(Iban) << "GB82WEST12345698765432" << W << ibanLength
                                  << true;
    QTest::newRow("IBAN groups of four")
        << int(Iban) << "IT60 X054 2811 1010 0000 0123 456" << W << ibanLength << true;
    QTest::newRow("IBAN empty") << int(Iban) << "" << W << ibanLength << true;
}

// Every row must produce exactly one message. When the window stays open, the focus must also be
// back in the edit, ready for a correction.
void TestCheckerWindows::answers()
{
    QFETCH(int, which);
    QFETCH(QString, prefill);
    QFETCH(MessageKind, kind);
    QFETCH(QString, text);
    QFETCH(bool, staysOpen);

    const Outcome outcome = use(Checker(which), prefill, clickCheck);
    QCOMPARE(outcome.messages.size(), 1);
    QCOMPARE(outcome.messages.first().kind, kind);
    QCOMPARE(outcome.messages.first().text, text);
    QCOMPARE(outcome.openAfter, staysOpen);
    if (staysOpen)
        QVERIFY(outcome.editFocused);
}

// Every prefill is valid, so the final press gives an Information answer and closes the window.
void TestCheckerWindows::returnMovesToCheckButton_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("prefill");
    QTest::newRow("VAT") << int(Vat) << "12345670587";
    QTest::newRow("tax code") << int(TaxCode) << "AAAAAA00A00A000I";
    QTest::newRow("card") << int(Card) << "4111111111111111";
    QTest::newRow("IBAN") << int(Iban) << "IT60X0542811101000000123456";
}

// The sentinels -1, false and nullptr make the checks fail if the hook never ran. Return in the
// edit must only move the focus to btnControlla, without any message, and a second Return on that
// button runs the check.
void TestCheckerWindows::returnMovesToCheckButton()
{
    QFETCH(int, which);
    QFETCH(QString, prefill);

    int messagesAfterReturn = -1;
    bool openAfterReturn = false;
    QWidget *focusAfterReturn = nullptr;
    QWidget *checkButton = nullptr;
    const Outcome outcome = use(Checker(which), prefill, [&](CheckerDialog *dialog, FakeMessages &messages) {
        checkButton = ctl<QPushButton>(dialog, "btnControlla");
        QTest::keyClick(editOf(dialog), Qt::Key_Return);
        messagesAfterReturn = messages.count();
        openAfterReturn = dialog->isVisible();
        focusAfterReturn = QApplication::focusWidget();
        // Return on the focused check button presses it.
        if (focusAfterReturn == checkButton)
            QTest::keyClick(focusAfterReturn, Qt::Key_Return);
    });
    QCOMPARE(messagesAfterReturn, 0);
    QVERIFY(openAfterReturn);
    QCOMPARE(focusAfterReturn, checkButton);
    QCOMPARE(outcome.messages.size(), 1);
    QCOMPARE(outcome.messages.first().kind, MessageKind::Information);
    QVERIFY(!outcome.openAfter);
}

// "123" has a wrong length for all four checkers, so any check would raise a warning. No message
// at all shows that btnChiudi closes without checking.
void TestCheckerWindows::closeButtonClosesWithoutAnswer()
{
    for (Checker which : {Vat, TaxCode, Card, Iban}) {
        const Outcome outcome = use(which, QStringLiteral("123"), [](CheckerDialog *dialog, FakeMessages &) {
            QTest::mouseClick(ctl<QPushButton>(dialog, "btnChiudi"), Qt::LeftButton);
        });
        QCOMPARE(outcome.messages.size(), 0);
        QVERIFY(!outcome.openAfter);
    }
}

void TestCheckerWindows::escapeClosesWithoutAnswer()
{
    // Escape closes a checker like Chiudi, also from the digits-only edits
    // whose filter swallows every other key.
    for (Checker which : {Vat, TaxCode, Card, Iban}) {
        // Confirms the key really starts in the edit, which is the case the comment above covers.
        bool fromEdit = false;
        const Outcome outcome = use(which, QStringLiteral("123"), [&](CheckerDialog *dialog, FakeMessages &) {
            fromEdit = QApplication::focusWidget() == editOf(dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(fromEdit);
        QCOMPARE(outcome.messages.size(), 0);
        // The failure message shows the checker as its enum number.
        QVERIFY2(!outcome.openAfter, qPrintable(QString::number(which)));
    }
}

// Seven digits give the length warning. The focus is back in the edit with the cursor after
// setText's text, so typing 0587 makes 12345670587, the "VAT Roma 1" number, which is then judged
// valid and closes the window.
void TestCheckerWindows::correctionAfterLengthWarning()
{
    // The length warning leaves the window open, with the focus in the edit,
    // for a correction that is then judged as usual.
    bool openAfterWarning = false;
    const Outcome outcome = use(Vat, QStringLiteral("1234567"), [&](CheckerDialog *dialog, FakeMessages &messages) {
        clickCheck(dialog, messages);
        openAfterWarning = dialog->isVisible();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0587"));
        clickCheck(dialog, messages);
    });
    QVERIFY(openAfterWarning);
    QCOMPARE(outcome.messages.size(), 2);
    QCOMPARE(outcome.messages.at(0).kind, MessageKind::Warning);
    QCOMPARE(outcome.messages.at(1).kind, MessageKind::Information);
    QVERIFY(outcome.messages.at(1).text.endsWith(QLatin1String("Roma 1.")));
    QVERIFY(!outcome.openAfter);
}

void TestCheckerWindows::typedText_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("prefill");
    QTest::addColumn<QString>("typed");  // "\u2190" stands for the Left arrow
    QTest::addColumn<QString>("text");

    // Digits only, and no more than the edit takes.
    QTest::newRow("VAT filter") << int(Vat) << "" << "12a3 4.5-6,7" << "1234567";
    // Of the 13 digits typed, only the first 11 are kept.
    QTest::newRow("VAT limit") << int(Vat) << "" << "1234567058799" << "12345670587";
    QTest::newRow("card filter") << int(Card) << "" << "4111 x1111" << "41111111";
    // 35 fours typed, 30 kept, which is the card edit's limit.
    QTest::newRow("card limit") << int(Card) << "" << QString(35, QLatin1Char('4'))
                                << QString(30, QLatin1Char('4'));
    QTest::newRow("tax code limit") << int(TaxCode) << "" << "AAAAAA00A00A000IX"
                                    << "AAAAAA00A00A000I";
    QTest::newRow("IBAN limit") << int(Iban) << "" << "IT60X05428111010000001234567"
                                << "IT60X0542811101000000123456";

    // Trimmed and upper-cased as keys are released; inner blanks stay.
    QTest::newRow("tax code case") << int(TaxCode) << "" << " rssmra" << "RSSMRA";
    // A blank typed at the end goes at its key release; one typed inside stays.
    QTest::newRow("tax code inner blank") << int(TaxCode) << "" << QString::fromUtf8("rssmra\u2190\u2190\u2190 x")
                                          << "RSS XMRA";
    QTest::newRow("tax code trailing blank") << int(TaxCode) << "" << "abc " << "ABC";
    QTest::newRow("IBAN case") << int(Iban) << "" << "it60x " << "IT60X";
    QTest::newRow("IBAN no filter") << int(Iban) << "" << "it-6/0" << "IT-6/0";
    // A filled-in text is trimmed at the first key released in the edit.
    QTest::newRow("card filled, trimmed") << int(Card) << "  4111 " << "" << "4111";
    QTest::newRow("IBAN filled, trimmed") << int(Iban) << " it60 " << "" << "IT60";
    // The VAT edit keeps what it holds.
    QTest::newRow("VAT filled, kept") << int(Vat) << " 123 " << "" << " 123 ";
}

// Characters are typed one at a time so that each one gets its own key release, which is when
// trimming and upper-casing happen. The Right key stands in for typing when nothing is typed.
void TestCheckerWindows::typedText()
{
    QFETCH(int, which);
    QFETCH(QString, prefill);
    QFETCH(QString, typed);
    QFETCH(QString, text);

    const Outcome outcome = use(Checker(which), prefill, [&](CheckerDialog *dialog, FakeMessages &) {
        QLineEdit *edit = editOf(dialog);
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Right);
        for (QChar c : typed) {
            if (c == QChar(0x2190))
                QTest::keyClick(edit, Qt::Key_Left);
            else
                QTest::keyClicks(edit, QString(c));
        }
    });
    QCOMPARE(outcome.editText, text);
    QCOMPARE(outcome.messages.size(), 0);
}

// Twelve digits are filled in, one over the VAT limit of 11.
void TestCheckerWindows::fillingIsNotCut()
{
    // The limits hold for typing only: a longer text filled in by the caller
    // stays whole, cannot grow, and can be shortened.
    QString afterFill, afterTyping, afterBackspace;
    use(Vat, QStringLiteral("123456705870"), [&](CheckerDialog *dialog, FakeMessages &) {
        QLineEdit *edit = editOf(dialog);
        afterFill = edit->text();
        // Puts the cursor at the end with no selection, so the 9 would be appended rather than
        // replace text.
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("9"));
        afterTyping = edit->text();
        QTest::keyClick(edit, Qt::Key_Backspace);
        afterBackspace = edit->text();
    });
    QCOMPARE(afterFill, QStringLiteral("123456705870"));
    QCOMPARE(afterTyping, QStringLiteral("123456705870"));
    QCOMPARE(afterBackspace, QStringLiteral("12345670587"));
}

QTEST_MAIN(TestCheckerWindows)
#include "tst_checkers_windows.moc"
