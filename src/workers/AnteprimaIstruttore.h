#pragma once
// Shows the worker sheet of the worker in the editor in the preview window,
// from which it can be printed.

#include "workers/WorkerSheet.h"

class TfrmAnteprimaIstruttore : public WorkerSheetDialog
{
    Q_OBJECT

public:
    explicit TfrmAnteprimaIstruttore(QWidget *owner = nullptr);

protected:
    bool output(const report::PreparedReport &sheet) override;
};
