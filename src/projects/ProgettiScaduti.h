#pragma once
// The overdue projects of the open year: due before today and not marked
// finished, listed when the window is shown; a double click loads a project
// into the project editor.

#include "shell/ResultListWindow.h"

class TfrmProgettiScaduti : public ResultListWindow
{
    Q_OBJECT
public:
    explicit TfrmProgettiScaduti(QWidget *owner);

protected:
    void shown() override;
    void loadLine(const QString &line) override;
};
