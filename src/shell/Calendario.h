#pragma once
// The date picker of the project editor's start and due dates. The caller
// tag in lblMemory says which field "Importa" writes.

#include <QDialog>
#include <functional>

class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCalendario : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCalendario(QWidget *owner = nullptr);

    QWidget *panContainer = nullptr;
    QLabel *lblCampo001 = nullptr;
    QFrame *bkgCalendario = nullptr;
    QCalendarWidget *calAppuntamenti = nullptr;
    QPushButton *btnImportaData = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QLabel *lblMemory = nullptr;  // hidden: the caller tag

    // The project editor's start and due date fields ("txtDataInizio",
    // "txtDataScade"). The calendar knows nothing of the project archive: the
    // wiring (app/) sets these; null (or unset) while there is no editor.
    static std::function<QLineEdit *()> startDateField;
    static std::function<QLineEdit *()> dueDateField;

public slots:
    void btnImportaDataClick();
    void btnAnnullaClick();
};
