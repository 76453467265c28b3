#pragma once
// The project export: every record of the year archive open in the project
// editor as one grid row, written on request as Progetti.xls.

#include "shell/ExportWindow.h"

class TfrmExpReferti : public ExportWindow
{
    Q_OBJECT
public:
    explicit TfrmExpReferti(QWidget *owner = nullptr);

protected:
    ExportRows readRows() const override;
};
