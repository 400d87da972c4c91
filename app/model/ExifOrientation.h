#pragma once

#include <QByteArrayView>

class QIODevice;

// The EXIF orientation (1 to 8) of an image, read where Qt's own readers do not look.
// Anything missing, out of range or malformed reads as 1.
namespace ExifOrientation {

// From EXIF data: a TIFF header ("II" or "MM") and its first directory.
int fromTiff(QByteArrayView tiff);
// From a PNG's "eXIf" chunk, which Qt 6.4's PNG reader ignores. Reads the chunks'
// headers only, skipping their data, and leaves the device where it was.
int fromPng(QIODevice *device);

} // namespace ExifOrientation
