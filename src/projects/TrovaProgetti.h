#pragma once
// The project search: ten filters over the open year's archive, the
// matching projects as one line each, and a double click that loads a
// project into the project editor (only when opened by it, tag "referti").

#include "shell/ResultListWindow.h"

class TfrmTrovaProgetti : public SearchWindow
{
    Q_OBJECT
public:
    explicit TfrmTrovaProgetti(QWidget *owner);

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

protected:
    QStringList searchLines(const FieldSearch &search) override;
    void loadLine(const QString &line) override;
};

// The archive the project editor has open: the trimmed text of its lblFile.
QString OpenProjectArchivePath();
