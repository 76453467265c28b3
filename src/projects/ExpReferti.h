#pragma once
// The project export: every record of the year archive its opener gives as
// one grid row, written on request as Progetti.xls.

#include "shell/ExportWindow.h"

class TfrmExpReferti : public ExportWindow
{
    Q_OBJECT
public:
    explicit TfrmExpReferti(QWidget *owner = nullptr);

    void setArchive(const QString &path);

protected:
    ExportRows readRows() const override;

private:
    QString m_archive;
};
