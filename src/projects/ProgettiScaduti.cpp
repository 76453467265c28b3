/*
 * Window listing the projects of one archive that are overdue as of today. The constructor passes
 * the base window its name, caption, list kind, title and banner. shown() asks for the list, and
 * loadLine() turns a chosen line back into project records.
 */
#include "projects/ProgettiScaduti.h"

#include "common/Clock.h"
#include "common/ProjectScans.h"

TfrmProgettiScaduti::TfrmProgettiScaduti(QWidget *owner)
    : ResultListWindow(owner, {"frmProgettiScaduti", QStringLiteral("Riepilogo progetti scaduti non ultimati"),
                               resultlist::ListKind::OverdueProjects,
                               QStringLiteral("Riepilogo progetti non ultimati alla data di scadenza"),
                               QStringLiteral(":/pictures/progetti_banner.svg"), false})
{
}

void TfrmProgettiScaduti::setArchive(const QString &path) { m_archive = path; }

void TfrmProgettiScaduti::shown()
{
    // The lambda reads m_archive only when it runs, so setArchive must be called before the window
    // is shown.
    listWhenShown([this] { return OverdueProjectLines(m_archive, Clock::today()); });
}

// Emits projectChosen with the record and its number for every project that ForEachProjectWithLine
// reports for the line.
void TfrmProgettiScaduti::loadLine(const QString &line)
{
    // Any project with the chosen line, whether still overdue or not.
    ForEachProjectWithLine(m_archive, line,
                           [this](qint64 n, const ProjectRecord &record) { emit projectChosen(record, n); });
}
