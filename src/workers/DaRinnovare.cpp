#include "workers/DaRinnovare.h"

#include "common/Clock.h"
#include "common/RecordBrowser.h"
#include "common/WorkerScans.h"
#include "shell/DeferredContents.h"
#include "shell/Globals.h"
#include "shell/ResultListKit.h"
#include "workers/Istruttori.h"

#include <QLabel>
#include <QLineEdit>

TfrmDaRinnovare::TfrmDaRinnovare(QWidget *owner)
    : ResultListWindow(owner, {"frmDaRinnovare", QStringLiteral("Riepilogo contratti in scadenza o scaduti"),
                               resultlist::ListKind::Renewals,
                               QStringLiteral("Riepilogo contratti in scadenza o scaduti"),
                               QStringLiteral(":/pictures/logo.svg"), false})
{
}

void TfrmDaRinnovare::shown()
{
    kit::fillResultList(lstRecords, RenewalLines(WorkerArchivePath(), Clock::today()));
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmDaRinnovare::loadLine(const QString &line)
{
    // Any worker with the chosen line, whether still to renew or not.
    ForEachWorkerWithLine(WorkerArchivePath(), line, RenewalListLine, [](qint64 n, const WorkerRecord &record) {
        kit::built(frmIstruttori)->LoadWorkerIntoEditor(record);
        frmIstruttori->lblPosizione->setText(RecordBrowser::labelText(n));
    });
}
