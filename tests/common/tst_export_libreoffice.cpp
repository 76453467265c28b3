// The documents as LibreOffice reads them, converted headless under an
// Italian locale: every spreadsheet cell stays the text it was (codes keep
// their leading zeros, amounts and dates stay as typed, nothing becomes a
// formula), every cell and every sheet field stands where it belongs.
// Skipped, with the reason, where LibreOffice is not installed (failed under
// the test command, which installs it).

#include "common/ProjectSheet.h"
#include "common/SpreadsheetExportDocument.h"
#include "support/CoreFakes.h"
#include "support/Readers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A cell of the converted CSV: its text and whether it was quoted, which the
// conversion does for text cells only.
struct Cell
{
    QString text;
    bool quoted = false;
    bool operator==(const Cell &o) const { return text == o.text && quoted == o.quoted; }
};

// How QCOMPARE shows a cell: quoted when it is a text cell.
char *toString(const Cell &cell)
{
    const QString shown = cell.quoted ? '"' + cell.text + '"' : cell.text;
    return qstrdup(shown.toUtf8().constData());
}

QList<QList<Cell>> parseCsv(const QString &csv)
{
    QList<QList<Cell>> rows;
    QList<Cell> row;
    Cell cell;
    bool inQuotes = false;
    bool any = false;
    for (int i = 0; i < csv.size(); ++i) {
        const QChar c = csv.at(i);
        if (inQuotes) {
            if (c == u'"' && i + 1 < csv.size() && csv.at(i + 1) == u'"') {
                cell.text += c;
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == u'"') {
            inQuotes = cell.quoted = any = true;
        } else if (c == u',') {
            row.append(cell);
            cell = Cell();
        } else if (c == u'\n') {
            row.append(cell);
            rows.append(row);
            row.clear();
            cell = Cell();
            any = false;
        } else if (c != u'\r') {
            cell.text += c;
            any = true;
        }
    }
    if (any || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

// Expected cells: every non-empty one a (quoted) text cell.
QList<Cell> textCells(const QStringList &texts)
{
    QList<Cell> cells;
    for (const QString &t : texts)
        cells.append({t, !t.isEmpty()});
    return cells;
}

} // namespace


class tst_ExportLibreOffice : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString soffice;

    // Converts the files into `dir`/out with the given filter; false on failure.
    bool convert(const QString &filter, const QStringList &files)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
        process.setProcessEnvironment(env);
        QStringList args{QStringLiteral("-env:UserInstallation=")
                             + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profilo"))).toString(),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
                         QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out"))};
        process.start(soffice, args + files);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString output(const QString &name) const
    {
        return QString::fromUtf8(readFile(dir.filePath(QStringLiteral("out/") + name)));
    }

    static QString data(const QString &name) { return QFINDTESTDATA("../data/" + name); }

private slots:
    void initTestCase()
    {
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            SKIP_WITHOUT_READER("LibreOffice (soffice) is not installed: the documents are not opened with it");
    }

    // Values that LibreOffice would turn into numbers, dates, percentages or
    // formulas, or whose blanks in a row it would fold into one, in header
    // and data cells alike: each comes back exactly, as text.
    void cellsStayText()
    {
        const QStringList values{QStringLiteral("01234567897"), QStringLiteral("0612345678"), QStringLiteral("007"),
                                 QStringLiteral("1500,00"),     QStringLiteral("0,00"),       QStringLiteral("1E5"),
                                 QStringLiteral("=1+1"),        QStringLiteral("=HYPERLINK(\"http://x\")"),
                                 QStringLiteral("01/02/2014"),  QStringLiteral("50%"),        QStringLiteral("Sì"),
                                 QStringLiteral("a<b&c>d"),     QStringLiteral("Tab e  doppio spazio"),
                                 QStringLiteral("tre   spazi,  due e uno"), QStringLiteral("Ω")};
        QList<SpreadsheetColumn> columns;
        for (const QString &v : values)
            columns.append({v, 150});
        ScopedCodePage page(1252);
        WriteSpreadsheetExportDocument(dir.filePath(QStringLiteral("valori.xls")), QStringLiteral("Valori"), columns, 1,
                                       [&](int, int c) -> const QString & { return values.at(c); });
        QVERIFY(convert(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true"),
                        {dir.filePath(QStringLiteral("valori.xls"))}));

        QStringList expected = values;
        expected.last() = QStringLiteral("?");
        const QList<QList<Cell>> rows = parseCsv(output(QStringLiteral("valori.csv")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), textCells(expected));
        QCOMPARE(rows.at(1), textCells(expected));
    }

    // The two exports' documents (the golden files the window tests compare
    // with): every header and cell in its row and column.
    void exportsReadCellByCell()
    {
        QVERIFY(convert(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true"),
                        {data(QStringLiteral("progetti_tre.xls")), data(QStringLiteral("personale_due.xls"))}));

        const QList<QList<Cell>> projects = parseCsv(output(QStringLiteral("progetti_tre.csv")));
        QCOMPARE(projects.size(), 4);
        QCOMPARE(projects.at(0),
                 textCells({"Nome progetto", "Codice identificativo", "Ambito", "Descrizione sintetica", "Data inizio",
                            "Data scadenza", "Costo preventivato", "Stato avanzamento", "Responsabile",
                            "Recapito preferenziale", "Obiettivi finali", "Questioni in sospeso", "Totale membri",
                            "Totale versato", "Progetto terminato"}));
        QCOMPARE(projects.at(1),
                 textCells({"Alfa", "A-01", "Ricerca", "Uno <due> & tre", "01/02/2014", "31/12/2014", "1500,00",
                            "In corso", "Rossi Mario", "0612345678", "Obiettivo", "", "3", "0,00",
                            QStringLiteral("Sì")}));
        QCOMPARE(projects.at(2),
                 textCells({"Beta", "007", "Sviluppo", "", "", "", "0,00", "", "?mega Rossi", "", "", "", "", "", "No"}));
        // HTML shows a line break inside a cell as a blank.
        QCOMPARE(projects.at(3),
                 textCells({"Gamma", "", "", "", "", "", "", "", "", "", "", "riga1 riga2", "", "", "No"}));

        const QList<QList<Cell>> workers = parseCsv(output(QStringLiteral("personale_due.csv")));
        QCOMPARE(workers.size(), 3);
        QCOMPARE(workers.at(0),
                 textCells({"Cognome e nome", "Codice fiscale", "Data di nascita", "Comune / Stato estero di nascita",
                            "Partita IVA", "Indirizzo di residenza", "Comune di residenza", "Recapito preferenziale",
                            "Tel. casa", "Tel. cellulare", "E-mail", "Categoria", "Qualifica principale",
                            QStringLiteral("Giorni e orari disponibilità"), "IBAN", "Intestatario C/C",
                            QStringLiteral("Modalità di pagamento"), "Equipaggiamento assegnato", "Tipo documento",
                            "Numero documento", "Ente rilascio", "Data rilascio", "Data scadenza", "Mansione", "Note"}));
        QCOMPARE(workers.at(1),
                 textCells({"Bianchi Anna", "BNCNNA80A41H501U", "01/01/1980", "Roma", "01234567897", "Via Roma 1",
                            "Milano", "cellulare", "0612345678", "3331234567", "anna@example.it", "Impiegati",
                            "Ingegnere", "Lun-Ven 9-18", "IT60X0542811101000000123456", "Anna Bianchi", "Bonifico",
                            "Portatile", QStringLiteral("Carta d'identità"), "AB1234567", "Comune di Roma",
                            "02/03/2015", "02/03/2025", "Analista", "Nota <1> & 2"}));
        QStringList verdi(25);
        verdi.first() = QStringLiteral("Verdi");
        verdi.last() = QStringLiteral("Nota scritta a mano");
        QCOMPARE(workers.at(2), textCells(verdi));
    }

    // The sheet as text: the title, the rule, then each field's label and
    // value on its own paragraph with an empty one between; memo lines on
    // lines of their own; backslashes and braces shown as typed.
    void sheetReadsFieldByField()
    {
        QStringList values(ProjectSheet::FieldCount);
        values[0] = QStringLiteral(" Progetto Sì ");
        values[1] = QStringLiteral("C:\\dati\\{01}");
        values[8] = QStringLiteral("Ωmega");
        values[12] = QStringLiteral("fase 1\nfase 2\r\nfase 3\n");
        values[22] = QStringLiteral("0,00");
        values[23] = QStringLiteral("nota {a}");
        ScopedCodePage page(1252);
        ProjectSheet::Write(dir.filePath(QStringLiteral("scheda.rtf")), values);
        QVERIFY(convert(QStringLiteral("txt:Text (encoded):UTF8"), {dir.filePath(QStringLiteral("scheda.rtf"))}));

        QStringList expected{QStringLiteral("SCHEDA RIEPILOGATIVA PROGETTO"), QString(48, QLatin1Char('_')), QString()};
        QStringList shown = values;
        shown[0] = QStringLiteral("Progetto Sì");
        shown[8] = QStringLiteral("?mega");
        shown[12] = QStringLiteral("fase 1\nfase 2\nfase 3");
        for (int i = 0; i < ProjectSheet::FieldCount; ++i) {
            expected += (ProjectSheet::Labels().at(i) + QLatin1Char(' ') + shown.at(i)).split(QLatin1Char('\n'));
            expected += QString();
        }
        QString text = output(QStringLiteral("scheda.txt"));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        QCOMPARE(text.split(QLatin1Char('\n')), expected);
    }
};

QTEST_GUILESS_MAIN(tst_ExportLibreOffice)
#include "tst_export_libreoffice.moc"
