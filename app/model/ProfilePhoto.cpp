#include "model/ProfilePhoto.h"

#include "model/ExifOrientation.h"

#include <QBuffer>
#include <QFile>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace ProfilePhoto {

namespace {

// Clockwise degrees on screen for each orientation.
int rotation(int orientation)
{
    switch (orientation) {
    case 3:
    case 4:
        return 180;
    case 5:
    case 8:
        return -90;
    case 6:
    case 7:
        return 90;
    default:
        return 0;
    }
}

// The largest of the JPEG decoder's reductions (an eighth, a quarter, a half) that
// keeps the short side at least as long as the photo's.
int jpegReduction(const QSize &size)
{
    const int shortSide = std::min(size.width(), size.height());
    for (const int divisor : {8, 4, 2}) {
        if (shortSide / divisor >= side)
            return divisor;
    }
    return 1;
}

} // namespace

int orientation(QImageIOHandler::Transformations transformation)
{
    switch (transformation.toInt()) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}

std::optional<QByteArray> encodeAvatar(const QImage &image, int orientation)
{
    const int cut = std::min(image.width(), image.height());
    if (cut <= 0)
        return std::nullopt;
    // The square is cut from the image as stored, before it is turned.
    QImage square = image.copy((image.width() - cut) / 2, (image.height() - cut) / 2, cut, cut);
    if (square.isNull())
        return std::nullopt;
    if (square.colorSpace().isValid() && square.colorSpace() != QColorSpace(QColorSpace::SRgb))
        square.convertToColorSpace(QColorSpace::SRgb);
    // Scaled on its own first: a smooth scale averages when it shrinks, which a painter
    // drawing at once would not.
    square = square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (square.isNull())
        return std::nullopt;

    QImage canvas(side, side, QImage::Format_RGB32);
    if (canvas.isNull())
        return std::nullopt;
    // Transparent pixels end up black.
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.translate(side / 2.0, side / 2.0);
        painter.rotate(rotation(orientation));
        painter.translate(-side / 2.0, -side / 2.0);
        painter.drawImage(QPoint(0, 0), square);
    }
    canvas.setColorSpace(QColorSpace::SRgb);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(canvas))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> loadAvatarImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // The orientation is applied by encodeAvatar, mirroring left out.
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    if (format == "jpeg") {
        // Decoded at a reduced scale where that still leaves more than the photo needs,
        // so a large photo stays within Qt's allocation limit (and decodes faster).
        const QSize size = reader.size();
        if (const int divisor = jpegReduction(size); divisor > 1) {
            reader.setScaledSize(QSize(size.width() / divisor, size.height() / divisor));
            // Without it the decoder picks its fast, coarse path for scaled reads.
            reader.setQuality(100);
        }
    }
    // Qt's PNG reader ignores the eXIf chunk: it is read here.
    const int pngOrientation = format == "png" ? ExifOrientation::fromPng(&file) : 1;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const int turned = orientation(reader.transformation());
    return encodeAvatar(image, format == "png" && turned == 1 ? pngOrientation : turned);
}

QString fileFilter()
{
    static const QList<QByteArray> photoFormats{"jpg", "jpeg", "png", "gif", "bmp", "webp", "heic", "heif", "tif", "tiff"};
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const QByteArray &format : photoFormats) {
        if (readable.contains(format))
            patterns.append(u"*."_s + QString::fromLatin1(format));
    }
    return u"Immagini ("_s + patterns.join(u' ') + u')';
}

} // namespace ProfilePhoto
