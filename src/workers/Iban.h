#pragma once
// The IBAN checker: the mod-97 check digits of an IBAN of 27 characters, the
// length of an Italian one.

#include "workers/CheckerDialog.h"

class TfrmIban : public CheckerDialog
{
    Q_OBJECT

public:
    explicit TfrmIban(QWidget *owner);

protected:
    void btnControllaClick() override;

private:
    QLineEdit *txtIban = nullptr;
};
