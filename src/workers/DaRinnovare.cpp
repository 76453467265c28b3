/*
 * Lists the workers whose contracts are due for renewal or have ended, using the shared result
 * list window. The list is read from the worker archive when the window is shown. Loading a chosen
 * line emits workerChosen for each matching record.
 */
#include "workers/DaRinnovare.h"

#include "common/Clock.h"
#include "common/WorkerScans.h"

TfrmDaRinnovare::TfrmDaRinnovare(QWidget *owner)
    : ResultListWindow(owner, {"frmDaRinnovare", QStringLiteral("Riepilogo contratti in scadenza o scaduti"),
                               resultlist::ListKind::Renewals,
                               QStringLiteral("Riepilogo contratti in scadenza o scaduti"),
                               QStringLiteral(":/pictures/logo.svg"), false})
{
}

void TfrmDaRinnovare::shown()
{
    // The lambda runs only when the window is shown, so the archive and today's date are read at
    // that moment.
    listWhenShown([this] { return RenewalLines(WorkerArchivePath(), Clock::today()); });
}

void TfrmDaRinnovare::loadLine(const QString &line)
{
    // Any worker with the chosen line, whether still to renew or not.
    ForEachWorkerWithLine(WorkerArchivePath(), line, RenewalListLine,
                          [this](qint64 n, const WorkerRecord &record) { emit workerChosen(record, n); });
}
