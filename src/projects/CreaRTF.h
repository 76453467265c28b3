#pragma once
// The RTF sheet dialog: writes the sheet values its opener gives (the
// project on screen in the project editor, unsaved edits included) as
// Scheda_Progetto.rtf in the program folder and offers to open it, so the
// user can adapt the text before printing it. The dialog closes through its
// two buttons alone.

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

// Asks, writes the sheet with the 24 values, reports and offers to open it.
void subRiepilogo(QWidget *owner, const QStringList &values);

class TfrmCreaRTF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCreaRTF(QWidget *owner = nullptr);

    void setCallerTag(const QString &tag);
    void setSheetValues(const QStringList &values);

public slots:
    void btnAnnullaClick();
    void btnStampaClick();

private:
    QStringList m_values;

    QWidget *panContainer = nullptr;
    QFrame *shpSfondo = nullptr;
    QFrame *shpSepara = nullptr;
    QLabel *imgEsporta01 = nullptr;
    QLabel *imgEsporta02 = nullptr;
    QLabel *imgEsporta03 = nullptr;
    QLabel *lblInfo01 = nullptr;
    QLabel *lblInfo02 = nullptr;
    QLabel *lblInfo03 = nullptr;
    QLabel *lblInfo04 = nullptr;
    QLabel *lblInfo05 = nullptr;
    QLabel *lblInfo06 = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnStampa = nullptr;
    QLabel *lblMemory = nullptr;  // hidden: the caller tag
};
