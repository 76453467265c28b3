#pragma once
// The frame of the four list windows with a find box (project search,
// overdue projects, worker search, contracts to renew): caption, 862 by 560
// client area with a black-to-white gradient, the list panel `panContainer`
// and, for the two searches, the filter panel `panAvvio` on top of it.
//
// The lines are text only. A double click finds the chosen line's records
// again through loadLine(), which the window gives; whatever happens, the
// window closes afterwards. A list or a double click that could not read its
// whole archive says so; such a list holds nothing and prints nothing.

#include "common/FieldSearch.h"
#include "common/ResultList.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
struct FilterField;
class ResultListBox;
}

class ResultListWindow : public QDialog
{
    Q_OBJECT
public:

public slots:
    void btnTrovaClick();
    void btnStampaClick();
    void btnChiudiClick();
    void lstRecordsDblClick();

protected:
    struct Setup
    {
        const char *objectName;     // "frmTrovaProgetti"
        QString caption;            // without the leading blank
        resultlist::ListKind kind;  // whose last find key
        QString printTitle;
        QString banner;             // picture resource of imgLogo
        bool search;                // a filter panel and a count label
    };
    ResultListWindow(QWidget *owner, const Setup &setup);

    // Every record whose line equals `line` written into the editor, the
    // last one in the file remaining. Throws ArchiveError when the archive
    // cannot be read to its end.
    virtual void loadLine(const QString &line) = 0;
    // Called each time the window is shown, after the find box is emptied.
    virtual void shown() = 0;
    // The list of the lines `read` gives (throwing ArchiveError when the
    // archive cannot be read whole), built while the window is shown; then
    // the focus goes to the find box.
    void listWhenShown(const std::function<QStringList()> &read);

    QString &lastSearchKey() { return resultlist::LastSearchKey(m_kind); }
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *m_listPanel = nullptr;

private:
    resultlist::ListKind m_kind;
    QString m_printTitle;
    // Why the list holds none of the archive; empty when it was read whole.
    QString m_unread;

protected:
    // The list panel.
    QWidget *panContainer = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblRigo01 = nullptr;
    QLabel *lblRigo02 = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    kit::ResultListBox *lstRecords = nullptr;
    QLabel *lblRigo03 = nullptr;
    QLabel *lblTrovate = nullptr;  // searches only
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;
};

// The project and worker searches: the filter panel first, the list once a
// search has run.
class SearchWindow : public ResultListWindow
{
    Q_OBJECT
public:
    void setCallerTag(const QString &tag);

    // One row of a search's filter table.
    struct Filter
    {
        const char *edit;
        const char *caption;
        int field;  // of the record type searched
    };

public slots:
    void btnCercaClick();
    void btnAnnullaClick();

protected:
    SearchWindow(QWidget *owner, const Setup &setup, const QList<Filter> &table);

    // The lines of the records `search` lets through. Throws ArchiveError
    // when the archive cannot be read to its end.
    virtual QStringList searchLines(const FieldSearch &search) = 0;

    void shown() override;
    void done(int result) override;

private:
    QList<int> m_fields;

protected:
    QWidget *panAvvio = nullptr;
    QLabel *lblRigo04 = nullptr;
    QLabel *lblRigo05 = nullptr;
    QLabel *lblRigo06 = nullptr;
    QList<QLabel *> lblCampo;      // lblCampo01..lblCampo10
    QList<QLineEdit *> filters;    // the ten filter edits, in tab order
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnCerca = nullptr;
    QLabel *lblConta = nullptr;
    QLabel *lblAttendere = nullptr;
    QLabel *lblMemory = nullptr;  // hidden: the caller tag
};
