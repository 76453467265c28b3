#pragma once
// The worker export: every record of the worker archive as one grid row,
// written on request as Personale_Interno.xls.

#include "shell/ExportWindow.h"

class TfrmExpIstruttori : public ExportWindow
{
    Q_OBJECT
public:
    explicit TfrmExpIstruttori(QWidget *owner = nullptr);

protected:
    ExportRows readRows() const override;
};
