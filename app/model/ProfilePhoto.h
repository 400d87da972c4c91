#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QString>

#include <optional>

// A picked image made into a profile photo: turned upright, cut to its centred square,
// drawn at 512 × 512 in sRGB on black and encoded as JPEG. Pure functions, safe on any
// thread.
namespace ProfilePhoto {

inline constexpr int side = 512;
inline constexpr int jpegQuality = 85;

// The EXIF orientation (1 to 8) that a reader's transformation stands for.
int orientation(QImageIOHandler::Transformations transformation);
// Mirrored orientations are only turned, never mirrored. Anything outside 1 to 8
// counts as 1.
std::optional<QByteArray> encodeAvatar(const QImage &image, int orientation);
// Decodes the file's first image, within Qt's allocation limit, whatever its name
// says: a large JPEG at a reduced scale (a half, a quarter or an eighth) whose short
// side still holds the photo's, a PNG turned by its eXIf chunk as a JPEG by its EXIF
// block. None when it cannot be read or encoded.
std::optional<QByteArray> loadAvatarImage(const QString &path);
// The file chooser's filter: the photo formats this Qt reads (JPEG, PNG, GIF and BMP
// always; WebP, TIFF or HEIF only where an image plugin adds them).
QString fileFilter();

} // namespace ProfilePhoto
