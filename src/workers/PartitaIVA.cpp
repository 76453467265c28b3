/*
 * Checks an Italian VAT number in the shared checker dialog. The constructor gives CheckerDialog
 * the window's settings and keeps the edit it builds. The check button's handler upper-cases the
 * typed text and rejects it unless it is 11 characters long. It then runs CheckPIVA and answers
 * valid, naming the issuing office, or invalid.
 */
#include "workers/PartitaIVA.h"

#include "common/TextRoutines.h"
#include "workers/IdentifierChecks.h"

#include <QLineEdit>

TfrmPartitaIva::TfrmPartitaIva(QWidget *owner)
    : CheckerDialog(owner,
                    {QStringLiteral("frmPartitaIva"), QStringLiteral("Controllo partita IVA"),
                     QSize(480, 254), QSize(453, 222), QSize(437, 169), 73,
                     QStringLiteral(":/pictures/checker_partitaiva.svg"),
                     QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di "
                                    "controllo."),
                     QStringLiteral("txtPartitaIva"), 160, 11, true, false})
{
    // The base dialog makes the edit from the settings above, so here it is only fetched.
    txtPartitaIva = checkedEdit();
}

void TfrmPartitaIva::btnControllaClick()
{
    // Upper-cased but not trimmed: a blank counts towards the 11 characters
    // and then fails the check.
    const QString t = UpperAscii(txtPartitaIva->text());
    if (t.size() != 11) {
        rejectInput(QStringLiteral(
            "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
        return;
    }
    if (CheckPIVA(t)) {
        // The office is looked up from the three characters MidStr takes at position 8 of the
        // edit's text as typed, not of t.
        const QString office = VatOfficeName(MidStr(txtPartitaIva->text(), 8, 3));
        answerValid(QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                                   "E' stato rilasciato dall'Ufficio IVA del Comune di ")
                    + office + QLatin1Char('.'));
    } else {
        answerInvalid(QStringLiteral(
            "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
            "Non è quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha "
            "rilasciato."));
    }
}
