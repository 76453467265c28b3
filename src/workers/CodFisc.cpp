#include "workers/CodFisc.h"

#include "common/TextRoutines.h"
#include "workers/IdentifierChecks.h"

#include <QLineEdit>

TfrmCodFisc::TfrmCodFisc(QWidget *owner)
    : CheckerDialog(owner,
                    {QStringLiteral("frmCodFisc"), QStringLiteral("Controllo codice fiscale"),
                     QSize(478, 254), QSize(453, 222), QSize(437, 169), 73,
                     QStringLiteral(":/pictures/checker_codfisc.svg"),
                     QStringLiteral("Immettere il codice fiscale e premere il pulsante di "
                                    "controllo."),
                     QStringLiteral("txtCodFisc"), 230, 16, false, true})
{
    txtCodFisc = checkedEdit();
}

void TfrmCodFisc::btnControllaClick()
{
    // Typed text is already trimmed at key release; a filled-in text is
    // judged as it came, inner and outer blanks counting as characters.
    const QString t = UpperAscii(txtCodFisc->text());
    if (t.size() != 16) {
        rejectInput(QStringLiteral(
            "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."));
        return;
    }
    if (CheckCF(t))
        answerValid(QStringLiteral("Il codice fiscale digitato è VALIDO."));
    else
        answerInvalid(QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO."));
}
