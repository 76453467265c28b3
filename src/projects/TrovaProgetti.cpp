/*
 * Sets up the project search window on top of a generic search window: a fixed table of ten
 * filters, the archive path it reads, the line search and the hand-back of a chosen line. The base
 * class builds the filter fields from the table and calls searchLines and loadLine, and both of
 * those read the archive path that setArchive stores.
 */
#include "projects/TrovaProgetti.h"

#include "common/CallerTags.h"
#include "common/ProjectScans.h"
#include "common/TextRoutines.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using P = ProjectRecord;

// The table is built once, on the first call, and shared by every window. The order of its entries
// is the order of filters[] that the constructor reads by index.
const QList<SearchWindow::Filter> &filterTable()
{
    static const QList<SearchWindow::Filter> table = {
        {"txtNome", "Nome progetto:", P::Name},
        {"txtCodice", "Codice identificativo:", P::Code},
        {"txtAmbito", "Ambito:", P::Scope},
        {"txtDescrizione", "Descrizione sintetica:", P::Summary},
        {"txtDataInizio", "Data inizio (gg/mm/aaaa):", P::StartDate},
        {"txtDataScade", "Data scadenza (gg/mm/aaaa):", P::DueDate},
        {"txtStato", "Stato avanzamento:", P::Progress},
        {"txtResponsabile", "Responsabile:", P::Manager},
        {"txtObiettivi", "Obiettivi finali:", P::Goals},
        {"txtQuestioni", "Questioni in sospeso:", P::OpenIssues},
    };
    return table;
}

} // namespace

TfrmTrovaProgetti::TfrmTrovaProgetti(QWidget *owner)
    : SearchWindow(owner,
                   {"frmTrovaProgetti", QStringLiteral("Trova progetti in archivio"),
                    resultlist::ListKind::ProjectSearch, QStringLiteral("Riepilogo progetti in archivio"),
                    QStringLiteral(":/pictures/progetti_banner.svg"), true},
                   filterTable())
{
    // These indexes follow filterTable(). Reordering or adding a row there must be matched here,
    // or a pointer would name the wrong field.
    txtNome = filters[0];
    txtCodice = filters[1];
    txtAmbito = filters[2];
    txtDescrizione = filters[3];
    txtDataInizio = filters[4];
    txtDataScade = filters[5];
    txtStato = filters[6];
    txtResponsabile = filters[7];
    txtObiettivi = filters[8];
    txtQuestioni = filters[9];
}

void TfrmTrovaProgetti::setArchive(const QString &path) { m_archive = path; }

QStringList TfrmTrovaProgetti::searchLines(const FieldSearch &search)
{
    return SearchProjectLines(m_archive, search);
}

void TfrmTrovaProgetti::loadLine(const QString &line)
{
    // The caller tag is read once, before the scan, so every matching record sees the same answer.
    // Only the editor's tag, after trimming, leads to projectChosen.
    const bool toEditor = TrimText(lblMemory->text()) == CallerTag::Referti;
    ForEachProjectWithLine(m_archive, line, [this, toEditor](qint64 n, const ProjectRecord &record) {
        if (toEditor)
            emit projectChosen(record, n);
    });
}
