#pragma once
// The date picker of the project editor's start and due dates. The caller
// tag in lblMemory says which field "Importa" writes.

#include <QDialog>

class QCalendarWidget;
class QFrame;
class QLabel;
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

public slots:
    void btnImportaDataClick();
    void btnAnnullaClick();
};
