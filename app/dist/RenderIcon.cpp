// Renders the program's SVG icon into the PNG sizes of the hicolor icon theme, at
// build time: quillo-render-icon SVG FOLDER NAME SIDE...
// writes FOLDER/hicolor/SIDExSIDE/apps/NAME.png for each side.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The program's own name counts, so one side is the least that passes: SVG FOLDER NAME 48
    // makes argc 5.
    if (argc < 5) {
        std::fputs("usage: quillo-render-icon SVG FOLDER NAME SIDE...\n", stderr);
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "quillo-render-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        // toInt() gives 0 for what is not a number, so "abc", "0" and "-16" all end the run here;
        // the sides before them are already written.
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0) {
            std::fprintf(stderr, "quillo-render-icon: not a size: %s\n", argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, which would show through wherever the icon is
        // transparent.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        // %1 is filled in at both places: 48 gives hicolor/48x48/apps.
        const QString apps = QStringLiteral("hicolor/%1x%1/apps").arg(side);
        const QString path = folder.filePath(apps + u'/' + name + QStringLiteral(".png"));
        // mkpath() also succeeds when the folder exists, so a repeated build writes over its
        // icons.
        if (!folder.mkpath(apps) || !image.save(path, "PNG")) {
            std::fprintf(stderr, "quillo-render-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
