#pragma once
// The VAT number checker: tells whether an Italian VAT number is well formed
// and, for a valid one, which VAT office issued it.

#include "workers/CheckerDialog.h"

class TfrmPartitaIva : public CheckerDialog
{
    Q_OBJECT

public:
    explicit TfrmPartitaIva(QWidget *owner);

protected:
    void btnControllaClick() override;

private:
    QLineEdit *txtPartitaIva = nullptr;
};
