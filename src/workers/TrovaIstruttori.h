#pragma once
// The worker search: ten filters over Dipendenti.pro and the matching
// workers as one line each. A double click hands the worker back to the
// window that opened the search, as its tag in lblMemory says: the whole
// record to the worker editor ("istruttori"), or the name and preferred
// contact as the project editor's person in charge ("referti").

#include "common/WorkerRecord.h"
#include "shell/ResultListWindow.h"

class TfrmTrovaIstruttori : public SearchWindow
{
    Q_OBJECT
public:
    explicit TfrmTrovaIstruttori(QWidget *owner);

signals:
    void workerChosen(const WorkerRecord &record, qint64 number);
    // Surname and given name, and the preferred contact.
    void personInChargeChosen(const QString &name, const QString &contact);

protected:
    QStringList searchLines(const FieldSearch &search) override;
    void loadLine(const QString &line) override;

private:
    QLineEdit *txtCognome = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtCategoria = nullptr;
    QLineEdit *txtCodFisc = nullptr;
    QLineEdit *txtIva = nullptr;
    QLineEdit *txtFamiliari = nullptr;
    QLineEdit *txtProdotti = nullptr;
    QLineEdit *txtAcquisto = nullptr;
    QLineEdit *txtNote = nullptr;
};
