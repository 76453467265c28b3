#pragma once
// The help window: a title and a help text filled in by the caller, and a
// link to the PDF manual in the program folder.

#include <QDialog>
#include <QStringList>

class QAbstractButton;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmGuida : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGuida(QWidget *owner = nullptr);

    // The help text of a list of paragraphs: one blank line (CR LF CR LF)
    // between two paragraphs, none after the last.
    static QString JoinParagraphs(const QStringList &paragraphs);
    // What every caller does: a fresh window owned by `owner`, title and
    // text filled, shown modally, deleted when it closes.
    static void ShowHelp(QWidget *owner, const QString &title, const QStringList &paragraphs);

public slots:
    void btnChiudiClick();
    void lnkWebClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *panContainer = nullptr;
    QFrame *shpSfondo = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblTitolo = nullptr;
    QPlainTextEdit *txtGuida = nullptr;
    QPushButton *btnChiudi = nullptr;
    QLabel *lnkWeb = nullptr;
    QAbstractButton *imgPDF = nullptr;
};
