#pragma once
// Prints the worker sheet of the worker in the editor through the print dialog.

#include "workers/WorkerSheet.h"

class TfrmStampaIstruttore : public WorkerSheetDialog
{
    Q_OBJECT

public:
    explicit TfrmStampaIstruttore(QWidget *owner = nullptr);

protected:
    bool output(const report::PreparedReport &sheet) override;
};
