/*
 * Supplies the help of the project archive: a fixed title and a list of Italian paragraphs, handed
 * together to the shared help window. The paragraphs cover several topics. The first explains
 * yearly archives and the Nuovo, Salva and Trova routine. Then come the five tabbed sections of a
 * project sheet: description, team, materials, activity register, and costs. Last come the
 * Duplica, Trova, Allega file, Stampa and export buttons. The text describes the editor's own
 * controls, so a change to the editor's buttons or sections means a change here too.
 */
#include "projects/ProjectArchiveHelp.h"

#include "shell/Guida.h"

// Used as the help window's heading alongside the paragraphs below.
QString ProjectArchiveHelpTitle() { return QStringLiteral("Applicazione Archivio Progetti."); }

// Returns a new list on each call; the order of the strings is the order in which the help window
// receives them.
QStringList ProjectArchiveHelp()
{
    // Each string is one paragraph. The section names follow the editor's tabs in order, and
    // several controls are named by their look, so the paragraphs must be kept in step with the
    // editor. The third paragraph names the red arrow beside Responsabile and the yellow warning
    // triangle of the overdue list. The fifth paragraph names the total-paid field at the bottom
    // of the costs tab.
    return {
        QStringLiteral(
            "Questa applicazione serve a descrivere in modo dettagliato i singoli progetti "
            "dell'azienda, per agevolare la pianificazione e il controllo delle attività di "
            "gestione dei progetti. I progetti sono conservati in archivi annuali e sono "
            "identificati da un nome, da un codice identificativo scelto liberamente "
            "dall'utente, da un ambito e da ulteriori annotazioni. Per inserire un nuovo "
            "progetto è sufficiente scegliere l'anno solare, fare clic sul pulsante Nuovo, "
            "compilare i campi della scheda e premere il pulsante Salva. Una scheda può essere "
            "aggiornata in qualsiasi momento richiamandola con il pulsante Trova o con le "
            "frecce di scorrimento dell'archivio, apportando le modifiche desiderate e "
            "premendo di nuovo Salva."),
        QStringLiteral(
            "La scheda di ogni progetto è suddivisa in cinque sezioni: descrizione del "
            "progetto, partecipanti e compiti, materiali e strumenti, registro delle attività, "
            "costi e pagamenti. Per aprire una sezione è sufficiente fare clic sulla relativa "
            "linguetta azzurra."),
        QStringLiteral(
            "Nella prima sezione si indicano la descrizione sintetica del progetto, la data di "
            "inizio e quella di scadenza, il costo totale preventivato, lo stato di "
            "avanzamento, il responsabile con il suo recapito preferenziale, gli obiettivi "
            "finali, le questioni in sospeso e l'elenco dettagliato delle fasi previste. Il "
            "cognome, il nome e il recapito preferenziale del responsabile possono essere "
            "importati dall'archivio anagrafico dei lavoratori con il pulsante a forma di "
            "freccia rossa posto a destra del campo Responsabile. La casella \"Progetto "
            "terminato\" va spuntata quando tutte le attività sono state concluse e gli "
            "obiettivi raggiunti. Il pulsante con il segnale di pericolo (triangolo giallo con "
            "punto esclamativo) elenca i progetti non ultimati alla data di scadenza, cioè i "
            "progetti scaduti la cui casella non è spuntata."),
        QStringLiteral(
            "Nella seconda sezione si elencano i membri del gruppo di lavoro del progetto e i "
            "compiti assegnati a ciascuno; il campo in fondo alla sezione riporta il numero "
            "totale dei partecipanti. Qui si possono annotare anche i cambiamenti nella "
            "composizione del gruppo avvenuti durante i lavori."),
        QStringLiteral(
            "Nella terza sezione si descrivono le risorse non umane del progetto, cioè i "
            "materiali, gli strumenti e le tecniche di lavoro di cui si servirà il gruppo di "
            "lavoro."),
        QStringLiteral(
            "La quarta sezione è il registro delle attività: nel primo campo si riportano le "
            "attività espletate, nel secondo quelle ancora da svolgere. Il registro va "
            "aggiornato man mano che le attività vengono portate a termine."),
        QStringLiteral(
            "Nella quinta sezione si registrano tutte le spese del progetto: i costi "
            "preventivati, i pagamenti effettuati e quelli da effettuare. Il campo in fondo "
            "alla sezione riporta il totale degli importi effettivamente versati alla data "
            "attuale, cioè il valore che i riepiloghi dei costi di un periodo di tempo "
            "sommano."),
        QStringLiteral(
            "Per inserire più rapidamente un nuovo progetto molto simile a uno già archiviato "
            "è sufficiente visualizzare la scheda del vecchio progetto, premere il pulsante "
            "Duplica, modificare i dati che cambiano e premere Salva."),
        QStringLiteral(
            "Il pulsante Trova richiama le schede dei progetti in base a uno o più filtri di "
            "ricerca (ad esempio tutti i progetti di un ambito, di uno stesso responsabile o "
            "con gli stessi obiettivi finali); con un doppio clic su una riga dell'elenco dei "
            "risultati la scheda viene richiamata nella finestra principale."),
        QStringLiteral(
            "Il pulsante Allega file collega a ogni scheda di progetto tre file di qualsiasi "
            "tipo, per esempio i documenti del progetto."),
        QStringLiteral(
            "Il pulsante Stampa crea all'istante un documento RTF con la scheda riepilogativa "
            "del progetto visualizzato, da stampare e consegnare al gruppo di lavoro; l'intero "
            "archivio dei progetti può inoltre essere esportato in un foglio di calcolo."),
    };
}

// Called from the editor's Guida button with the editor as owner.
void ShowProjectArchiveHelp(QWidget *owner)
{
    // Title and paragraphs are rebuilt here on each call and passed unchanged to
    // TfrmGuida::ShowHelp.
    TfrmGuida::ShowHelp(owner, ProjectArchiveHelpTitle(), ProjectArchiveHelp());
}
