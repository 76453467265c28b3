#pragma once
// The credit card number checker: the Luhn check and, for a valid number,
// the kind of card.

#include "workers/CheckerDialog.h"

class TfrmCarta : public CheckerDialog
{
    Q_OBJECT

public:
    explicit TfrmCarta(QWidget *owner);

    QLineEdit *txtNumero = nullptr;

protected:
    void btnControllaClick() override;
};
