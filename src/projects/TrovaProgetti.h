#pragma once
// The project search: ten filters over the archive its opener gives, the
// matching projects as one line each, and a double click that gives a
// project back to the project editor (only when opened by it, tag "referti").

#include "common/ProjectRecord.h"
#include "shell/ResultListWindow.h"

class TfrmTrovaProgetti : public SearchWindow
{
    Q_OBJECT
public:
    explicit TfrmTrovaProgetti(QWidget *owner);

    void setArchive(const QString &path);

signals:
    void projectChosen(const ProjectRecord &record, qint64 number);

protected:
    QStringList searchLines(const FieldSearch &search) override;
    void loadLine(const QString &line) override;

private:
    QString m_archive;

    QLineEdit *txtNome = nullptr;
    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtAmbito = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QLineEdit *txtDataInizio = nullptr;
    QLineEdit *txtDataScade = nullptr;
    QLineEdit *txtStato = nullptr;
    QLineEdit *txtResponsabile = nullptr;
    QLineEdit *txtObiettivi = nullptr;
    QLineEdit *txtQuestioni = nullptr;
};
