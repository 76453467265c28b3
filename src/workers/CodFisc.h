#pragma once
// The tax code checker: tells whether an Italian personal tax code carries
// the right check character.

#include "workers/CheckerDialog.h"

class TfrmCodFisc : public CheckerDialog
{
    Q_OBJECT

public:
    explicit TfrmCodFisc(QWidget *owner);

protected:
    void btnControllaClick() override;

private:
    QLineEdit *txtCodFisc = nullptr;
};
