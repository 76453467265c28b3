#pragma once
// The credit card number checker: the Luhn check and, for a valid number,
// the kind of card.

#include "workers/CheckerDialog.h"

class TfrmCarta : public CheckerDialog
{
    Q_OBJECT

public:
    explicit TfrmCarta(QWidget *owner);

protected:
    void btnControllaClick() override;

private:
    QLineEdit *txtNumero = nullptr;
};
