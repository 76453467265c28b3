#pragma once
// The date picker of the project editor's start and due dates. The caller
// tag in lblMemory says which field the date is for; "Importa" gives the
// date back to the opener, which writes it into that field.

#include <QDialog>

class QCalendarWidget;
class QDate;
class QFrame;
class QLabel;
class QPushButton;

class TfrmCalendario : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCalendario(QWidget *owner = nullptr);

    void setCallerTag(const QString &tag);
    // The day framed when "Importa" accepted the dialog.
    QDate chosenDate() const;

public slots:
    void btnImportaDataClick();
    void btnAnnullaClick();

private:
    QWidget *panContainer = nullptr;
    QLabel *lblCampo001 = nullptr;
    QFrame *bkgCalendario = nullptr;
    QCalendarWidget *calAppuntamenti = nullptr;
    QPushButton *btnImportaData = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QLabel *lblMemory = nullptr;  // hidden: the caller tag
};
