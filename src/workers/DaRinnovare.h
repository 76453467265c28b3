#pragma once
// The contracts to renew: every worker whose notice period has begun or
// whose contract has ended, listed when the window is shown; a double click
// loads the worker into the worker editor.

#include "shell/ResultListWindow.h"

class TfrmDaRinnovare : public ResultListWindow
{
    Q_OBJECT
public:
    explicit TfrmDaRinnovare(QWidget *owner);

protected:
    void shown() override;
    void loadLine(const QString &line) override;
};
