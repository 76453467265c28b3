#pragma once
// The printed worker sheet "Scheda Lavoratore": one A4 page with the worker
// on screen in the worker editor, unsaved edits included, and the frame of
// the two dialogs that print and preview it with the values their opener
// gives.

#include "report/Report.h"

#include <QDialog>
#include <QSize>
#include <QStringList>
#include <array>

class QLabel;
class QPushButton;

// One row of the sheet: its caption memo and text, its value memo and the
// editor control(s) whose trimmed texts, joined by a blank, make the value.
struct WorkerSheetRow
{
    const char *captionMemo;
    const char *caption;
    const char *valueMemo;
    const char *control;
    const char *secondControl;  // nullptr: the value is the one control's text
};

constexpr int WorkerSheetRowCount = 41;
const std::array<WorkerSheetRow, WorkerSheetRowCount> &workerSheetRows();

// The template as designed: captions in place, values empty.
report::Template WorkerSheetTemplate();
// Values into their memos, the footer with the date and time of now.
void fillWorkerSheet(report::Template &sheet, const QStringList &values);
// The sheet with the 41 values in row order.
report::PreparedReport prepareWorkerSheet(const QStringList &values);

// What tells the print dialog from the preview dialog.
struct WorkerSheetDialogTexts
{
    QString objectName;
    QString caption;  // without the leading blank
    int clientWidth;
    QString title;
    std::array<QString, 7> info;
    QString actionButton;
};

// The twin dialogs: Annulla closes; the action button fills the sheet with
// the values given, hands it on, then closes the dialog.
class WorkerSheetDialog : public QDialog
{
    Q_OBJECT

public:

    void setValues(const QStringList &values);

public slots:
    void btnAnnullaClick();
    void btnStampaClick();

protected:
    WorkerSheetDialog(QWidget *owner, const WorkerSheetDialogTexts &texts);
    // Prints or previews the prepared sheet; false when that failed and the
    // dialog should stay open.
    virtual bool output(const report::PreparedReport &sheet) = 0;

private:
    QStringList m_values;

protected:
    QWidget *panContainer = nullptr;
    QLabel *lblTitolo = nullptr;
    std::array<QLabel *, 7> lblInfo{};  // lblInfo01 .. lblInfo07
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnStampa = nullptr;
};
