/*
 * Builds the login window: a title band from access::addTitleBand, notice lines quoting
 * firstAccessPassword, a padlock picture, a masked field with a focus frame, and the OK, Esci and
 * Cambia Password buttons. OK's enabled state is bound to the field. Return runs the check only
 * when the trimmed text is not empty. cmdOKClick compares the typed text with the stored password
 * through access::storedPasswordMatches, passing the hidden lblMemory label in. It emits
 * loginAccepted on a match and shows a message for a wrong password, a refused store, or a read
 * that fails. Esci and closing the window end the program.
 */
#include "shell/Password.h"

#include "common/Crypt.h"
#include "common/PasswordStore.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/ProgramEnd.h"
#include "shell/AccessWindow.h"
#include "shell/Controls.h"
#include "shell/FieldKeys.h"
#include "shell/FocusFrame.h"
#include "shell/Fonts.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <new>

namespace {
const QColor Crimson(0xDC, 0x14, 0x3C);
} // namespace

// The notice line lblRigo04 substitutes this string for %1.
QString TfrmPassword::firstAccessPassword() { return QStringLiteral("pergamenodrilo"); }

TfrmPassword::TfrmPassword(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    kit::setupWindow(this, QStringLiteral("Corvalume - Accesso"), kit::Placement::ScreenCentre);
    kit::setGradientBackground(this, access::PaleRose, Qt::white);
    panContainer = kit::addContainer(this, QSize(410, 392), true, QSize(434, 419));

    QWidget *p = panContainer;
    // The band builds four widgets and returns them. They are kept in fields like the rest.
    const access::TitleBand band =
        access::addTitleBand(p, QStringLiteral(":/pictures/accesso_titolo.svg"));
    shpSfondo = band.shpSfondo;
    shpTitolo = band.shpTitolo;
    imgLogo = band.imgLogo;
    imgTitolo = band.imgTitolo;

    const QFont verdana = kit::verdana(13);
    const QFont notice = kit::verdana(12);
    lblRigo01 = kit::addLabel(p, QStringLiteral("lblRigo01"),
                              QStringLiteral("E' possibile proteggere l'accesso al programma"),
                              QRect(14, 90, 382, 20), verdana);
    lblRigo02 = kit::addLabel(p, QStringLiteral("lblRigo02"),
                              QStringLiteral("con una password di propria scelta."),
                              QRect(14, 110, 382, 20), verdana);

    shpAvviso = kit::addRectangle(p, QStringLiteral("shpAvviso"), QRect(8, 140, 394, 58), Qt::white,
                                  access::RoseBorder);
    lblRigo03 = kit::addLabel(
        p, QStringLiteral("lblRigo03"),
        QStringLiteral("Per il primo accesso dopo ogni installazione del software,"),
        QRect(14, 149, 384, 18), notice, Crimson);
    lblRigo04 = kit::addLabel(p, QStringLiteral("lblRigo04"),
                              QStringLiteral("usare la password \"%1\" (senza le virgolette).")
                                  .arg(firstAccessPassword()),
                              QRect(14, 170, 384, 18), notice, Crimson);

    shpPadlock = kit::addRectangle(p, QStringLiteral("shpPadlock"), QRect(8, 210, 104, 174),
                                   Qt::white, access::RoseBorder);
    imgPadlock = kit::addPicture(p, QStringLiteral("imgPadlock"),
                                 QStringLiteral(":/pictures/accesso_lucchetto.svg"),
                                 QRect(20, 238, 80, 112));

    lblRigo05 = kit::addLabel(p, QStringLiteral("lblRigo05"),
                              QStringLiteral("Immettere la password e premere OK."),
                              QRect(126, 214, 280, 18), notice);

    txtPassword = kit::named(new QLineEdit(p), QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(kit::verdana(14, true));
    txtPassword->setGeometry(130, 244, 268, 28);
    // The returned frame is kept in effPassword alongside the field it surrounds.
    effPassword = kit::addFocusFrame(txtPassword);

    cmdOK = kit::named(new QPushButton(QStringLiteral("OK"), p), QStringLiteral("cmdOK"));
    cmdOK->setGeometry(126, 294, 134, 34);
    cmdEsci = kit::named(new QPushButton(QStringLiteral("Esci"), p), QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(268, 294, 134, 34);
    btnCambiaPassword = kit::named(new QPushButton(QStringLiteral("Cambia Password"), p),
                                   QStringLiteral("btnCambiaPassword"));
    btnCambiaPassword->setGeometry(126, 342, 276, 34);
    for (QPushButton *b : {cmdOK, cmdEsci, btnCambiaPassword})
        kit::setHandCursor(b);

    // Never shown: it is only handed to the password check, and showEmpty empties it as well.
    lblMemory = kit::named(new QLabel(p), QStringLiteral("lblMemory"));
    lblMemory->hide();

    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    // OK's enabled state follows the password field.
    kit::bindEnabledRule(cmdOK, {txtPassword});
    kit::onReturn(txtPassword, [this]() {
        // A blank or whitespace-only field makes Return do nothing. The check itself receives the
        // text untrimmed.
        if (!TrimText(txtPassword->text()).isEmpty())
            cmdOKClick();
    });
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

void TfrmPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus is set after the base handler, so every showing leaves it in the field.
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::showEmpty()
{
    // Both the field and lblMemory are emptied before show. The focus is set again after show, in
    // addition to what showEvent does.
    txtPassword->clear();
    lblMemory->clear();
    show();
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::cmdOKClick()
{
    // A stored value that is not the scrambler's (a damaged store), or no
    // memory to read it with. The check has emptied lblMemory on its way out.
    const auto readingFailed = [this] {
        platform::plain(this, QStringLiteral("Attenzione: si è verificato un errore durante la "
                                             "procedura di lettura della password. Si consiglia "
                                             "di reinstallare il software."));
    };
    try {
        // On a match the signal goes out first, then the window hides and the field is cleared. On
        // a mismatch the window stays open.
        if (access::storedPasswordMatches(lblMemory, txtPassword->text())) {
            emit loginAccepted();
            hide();
            // The login is never shown again without being emptied first;
            // the typed password need not outlive the check either.
            txtPassword->clear();
            return;
        }
        platform::warning(this, QStringLiteral("Attenzione: password errata."));
        // A wrong password leaves an empty field with the focus in it, ready for another try.
        txtPassword->clear();
        txtPassword->setFocus(Qt::OtherFocusReason);
    } catch (const PasswordStore::Refused &refused) {
        // Neither right nor wrong: the store behind the name is not read.
        platform::plain(this, access::RefusedStoreMessage(refused.refused()));
    } catch (const ConversionError &) {
        // A conversion error and an allocation failure show the same reading-failed message.
        readingFailed();
    } catch (const std::bad_alloc &) {
        readingFailed();
    }
}

void TfrmPassword::cmdEsciClick()
{
    // close() runs closeEvent, which may already end the program. The call that follows ends it in
    // any case.
    close();
    platform::terminateApplication();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    // The window only hides. showEmpty brings it back cleared when the password change hands the
    // screen back.
    emit passwordChangeWanted();
    hide();
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    // The login is the application's main window: closing it, from its Esci
    // or its title bar, ends the program.
    event->accept();
    // No termination here when kit::closedWhileHidden holds for this window.
    if (!kit::closedWhileHidden(this))
        platform::terminateApplication();
}
