#pragma once
// The attachments dialog: edits the three path/description pairs of the
// record on screen and writes them back into the editor named by the caller
// tag in lblMemory. Files are referred to by path, never copied.

#include <QDialog>
#include <QList>
#include <functional>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAllegaCartella : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAllegaCartella(QWidget *owner = nullptr);

    QWidget *panContainer = nullptr;
    QFrame *shpSfondo = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblRigo01 = nullptr;
    QLabel *lblRigo02 = nullptr;
    QLabel *lblRigo03 = nullptr;

    // Slot 1
    QLabel *lblCampo01 = nullptr;
    QLineEdit *txtFile01 = nullptr;
    QAbstractButton *imgCancella01 = nullptr;
    QPushButton *btnSfoglia01 = nullptr;
    QPushButton *btnApri01 = nullptr;
    QLabel *lblCampo02 = nullptr;
    QLineEdit *txtDesc01 = nullptr;
    // Slot 2
    QLabel *lblCampo03 = nullptr;
    QLineEdit *txtFile02 = nullptr;
    QAbstractButton *imgCancella02 = nullptr;
    QPushButton *btnSfoglia02 = nullptr;
    QPushButton *btnApri02 = nullptr;
    QLabel *lblCampo04 = nullptr;
    QLineEdit *txtDesc02 = nullptr;
    // Slot 3
    QLabel *lblCampo05 = nullptr;
    QLineEdit *txtFile03 = nullptr;
    QAbstractButton *imgCancella03 = nullptr;
    QPushButton *btnSfoglia03 = nullptr;
    QPushButton *btnApri03 = nullptr;
    QLabel *lblCampo06 = nullptr;
    QLineEdit *txtDesc03 = nullptr;

    QPushButton *btnApplica = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QLabel *lblMemory = nullptr;  // hidden: the caller tag

    // The six attachment labels of each editor, in slot order: "lblFile01",
    // "lblDesc01", "lblFile02" ... The dialog knows nothing of the two archives:
    // the wiring (app/) sets these; empty (or unset) while there is no editor.
    static std::function<QList<QLabel *>()> workerAttachmentLabels;
    static std::function<QList<QLabel *>()> projectAttachmentLabels;

    // The file-open dialog's title and filter.
    static QString FileDialogTitle();
    static QString FileDialogFilter();

    // The three slots behave alike; `slot` is 1, 2 or 3.
    void btnSfogliaClick(int slot);
    void imgCancellaClick(int slot);
    void btnApriClick(int slot);

public slots:
    void btnSfoglia01Click() { btnSfogliaClick(1); }
    void btnSfoglia02Click() { btnSfogliaClick(2); }
    void btnSfoglia03Click() { btnSfogliaClick(3); }
    void imgCancella01Click() { imgCancellaClick(1); }
    void imgCancella02Click() { imgCancellaClick(2); }
    void imgCancella03Click() { imgCancellaClick(3); }
    void btnApri01Click() { btnApriClick(1); }
    void btnApri02Click() { btnApriClick(2); }
    void btnApri03Click() { btnApriClick(3); }
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *pathField(int slot) const;
};
