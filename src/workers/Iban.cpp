/*
 * Checks an IBAN in the shared checker frame. Only a trimmed text of exactly 27 characters goes on
 * to the mod-97 check, and either verdict closes the window.
 */
#include "workers/Iban.h"

#include "common/TextRoutines.h"
#include "workers/IdentifierChecks.h"

#include <QLineEdit>

// The typing limit of 27 matches the length required below; trimming at key release is on and the
// digit filter is off.
TfrmIban::TfrmIban(QWidget *owner)
    : CheckerDialog(owner,
                    {QStringLiteral("frmIban"), QStringLiteral("Controllo IBAN"), QSize(608, 270),
                     QSize(577, 238), QSize(561, 185), 85,
                     QStringLiteral(":/pictures/checker_iban.svg"),
                     QStringLiteral("Immettere l'IBAN e premere il pulsante di controllo."),
                     QStringLiteral("txtIban"), 359, 27, false, true})
{
    txtIban = checkedEdit();
}

void TfrmIban::btnControllaClick()
{
    // The length is counted before the inner blanks are dropped.
    const QString t = TrimText(txtIban->text());
    if (t.size() != 27) {
        rejectInput(QStringLiteral(
            "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."));
        return;
    }
    // CheckIBAN itself removes the inner blanks, so a 27-character text with blanks has fewer than
    // 27 characters checked.
    if (CheckIBAN(t))
        answerValid(QStringLiteral("L'IBAN digitato è VALIDO."));
    else
        answerInvalid(QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!"));
}
