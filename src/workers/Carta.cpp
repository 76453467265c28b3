/*
 * Checks a credit card number in the shared checker frame. A blank entry is refused and the window
 * stays open. Otherwise the Luhn type code and the first two characters of the trimmed text pick a
 * card name, and either answer closes the window.
 */
#include "workers/Carta.h"

#include "common/TextRoutines.h"
#include "workers/IdentifierChecks.h"

#include <QLineEdit>

// Layout values in CheckerLayout order: digits-only filtering and trimming at key release are both
// on, the typing limit is 30 and the edit is 271 wide.
TfrmCarta::TfrmCarta(QWidget *owner)
    : CheckerDialog(owner,
                    {QStringLiteral("frmCarta"), QStringLiteral("Controllo carta di credito"),
                     QSize(519, 254), QSize(490, 222), QSize(473, 169), 73,
                     QStringLiteral(":/pictures/checker_carta.svg"),
                     QStringLiteral("Immettere il numero di carta di credito e premere il "
                                    "pulsante di controllo."),
                     QStringLiteral("txtNumero"), 271, 30, true, true})
{
    // The edit is built and owned by the base dialog; this pointer is only a second name for it.
    txtNumero = checkedEdit();
}

void TfrmCarta::btnControllaClick()
{
    // Trimmed only for the emptiness test, the message and the prefix; Vc gets the raw text and
    // itself keeps only the digits among its first 20 characters.
    const QString trimmed = TrimText(txtNumero->text());
    if (trimmed.isEmpty()) {
        rejectInput(QStringLiteral("Attenzione: immettere il numero di carta di credito prima "
                                   "di premere il pulsante di controllo."));
        return;
    }
    // A number that passes the check but whose kind is unknown is told it is
    // wrong, like every other number that names no card.
    const QString card = CardTypeByPrefix(Vc(txtNumero->text()), LeftStr(trimmed, 2));
    // Example: for "4111 1111 1111 1111" the 16 digits pass the Luhn check, Vc returns 4 - 2 = 2,
    // and type 2 has no prefix list, so "41" gives "Visa".
    if (!card.isEmpty()) {
        answerValid(QStringLiteral("Il numero di carta di credito ") + trimmed
                    + QStringLiteral(" risulta valido.\r\n\r\nLa carta di credito è del tipo ")
                    + card + QLatin1Char('.'));
    } else {
        answerInvalid(QStringLiteral(
            "Attenzione: il numero digitato risulta ERRATO!\r\n\r\n"
            "Non è quindi possibile fornire informazioni relative al tipo di carta di credito."));
    }
}
