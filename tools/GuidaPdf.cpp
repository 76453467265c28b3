// Build-time tool: renders the user manual from its HTML source into a PDF.
//   corvalume_guida <source.html> <output.pdf>
// Pictures named in <img src="..."> are taken from the source's folder; SVG
// pictures are drawn here so the output does not depend on image plugins.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "corvalume_guida: %s\n", qPrintable(message));
    return 1;
}

// Draws each SVG picture the page names at four times its size, so that it
// stays sharp in print.
bool addPictures(QTextDocument &doc, const QString &html, const QString &folder)
{
    static const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+\\.svg)\""));
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        QSvgRenderer svg(folder + QLatin1Char('/') + name);
        if (!svg.isValid()) {
            std::fprintf(stderr, "corvalume_guida: cannot draw %s\n", qPrintable(name));
            return false;
        }
        QImage image(svg.defaultSize() * 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: corvalume_guida <source.html> <output.pdf>"));

    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + args.at(1));
    const QString html = QString::fromUtf8(source.readAll());

    QTextDocument doc;
    if (!addPictures(doc, html, QFileInfo(args.at(1)).absolutePath()))
        return 1;
    doc.setHtml(html);

    // Written aside and moved into place only when complete: a failed run
    // never leaves half a manual in the program folder.
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write ") + args.at(2));
    {
        QPdfWriter pdf(&out);
        pdf.setTitle(QStringLiteral("Corvalume - Guida all'utilizzo del software"));
        pdf.setCreator(QStringLiteral("Corvalume"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
        doc.print(&pdf);
    }
    if (!out.commit())
        return fail(QStringLiteral("cannot write ") + args.at(2));
    return 0;
}
