#pragma once
// The attachments dialog: edits the three path/description pairs of the
// record on screen and gives them back to the editor that opened it (named
// by the caller tag in lblMemory). Files are referred to by path, never
// copied.

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The three attachments of a record in slot order: path, then description.
using Attachments = std::array<QString, 6>;

class TfrmAllegaCartella : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAllegaCartella(QWidget *owner = nullptr);

    // Opens the dialog over `owner` with `shown`; the texts given back when
    // "Applica e chiudi" closed it, none when it was cancelled.
    static std::optional<Attachments> edit(QWidget *owner, const QString &callerTag, const Attachments &shown);

    void setCallerTag(const QString &tag);
    // The texts shown, and those given back once "Applica e chiudi" accepted
    // the dialog; both trimmed.
    void setAttachments(const Attachments &attachments);
    Attachments attachments() const;

    // The file-open dialog's title and filter.
    static QString FileDialogTitle();
    static QString FileDialogFilter();

    // The three slots behave alike; `slot` is 1, 2 or 3.
    void btnSfogliaClick(int slot);
    void imgCancellaClick(int slot);
    void btnApriClick(int slot);

public slots:
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *pathField(int slot) const;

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
};
