#pragma once
// The worker search: ten filters over Dipendenti.pro and the matching
// workers as one line each. A double click hands the worker back to the
// window that opened the search, as its tag in lblMemory says: the whole
// record into the worker editor ("istruttori"), or the name and preferred
// contact into the project editor's person in charge ("referti").

#include "shell/ResultListWindow.h"

#include <functional>

class TfrmTrovaIstruttori : public SearchWindow
{
    Q_OBJECT
public:
    explicit TfrmTrovaIstruttori(QWidget *owner);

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

    // Opens a fresh search owned by `owner` with `callerTag`, modally, and
    // deletes it when it closes.
    static void open(QWidget *owner, const QString &callerTag);

    // Where mode "referti" writes the person in charge (the project editor's
    // txtResponsabile and txtRecapito). The worker registry does not know the
    // project editor: the wiring sets this.
    static std::function<void(const QString &name, const QString &contact)> writePersonInCharge;

protected:
    QStringList searchLines(const FieldSearch &search) override;
    void loadLine(const QString &line) override;
};
