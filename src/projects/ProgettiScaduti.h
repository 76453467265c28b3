#pragma once
// The overdue projects of the archive its opener gives: due before today
// and not marked finished, listed when the window is shown; a double click
// gives a project back to the project editor.

#include "common/ProjectRecord.h"
#include "shell/ResultListWindow.h"

class TfrmProgettiScaduti : public ResultListWindow
{
    Q_OBJECT
public:
    explicit TfrmProgettiScaduti(QWidget *owner);

    void setArchive(const QString &path);

signals:
    void projectChosen(const ProjectRecord &record, qint64 number);

protected:
    void shown() override;
    void loadLine(const QString &line) override;

private:
    QString m_archive;
};
