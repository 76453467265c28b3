#pragma once
// The contracts to renew: every worker whose notice period has begun or
// whose contract has ended, listed when the window is shown; a double click
// gives the worker back to the worker editor.

#include "common/WorkerRecord.h"
#include "shell/ResultListWindow.h"

class TfrmDaRinnovare : public ResultListWindow
{
    Q_OBJECT
public:
    explicit TfrmDaRinnovare(QWidget *owner);

signals:
    void workerChosen(const WorkerRecord &record, qint64 number);

protected:
    void shown() override;
    void loadLine(const QString &line) override;
};
