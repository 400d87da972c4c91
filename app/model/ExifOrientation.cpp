#include "model/ExifOrientation.h"

#include <QIODevice>

#include <optional>

namespace ExifOrientation {

namespace {

constexpr int upright = 1;
constexpr quint16 orientationTag = 0x0112;
constexpr quint16 shortType = 3;
constexpr qsizetype directoryEntrySize = 12;

class TiffReader
{
public:
    explicit TiffReader(QByteArrayView bytes)
        : m_bytes(bytes)
        , m_littleEndian(bytes.startsWith("II"))
    {
    }

    std::optional<quint32> number(qsizetype at, int size) const
    {
        if (at < 0 || size > m_bytes.size() || at > m_bytes.size() - size)
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte = quint32(quint8(m_bytes[at + (m_littleEndian ? size - 1 - i : i)]));
            value = value << 8 | byte;
        }
        return value;
    }

private:
    QByteArrayView m_bytes;
    bool m_littleEndian;
};

quint32 bigEndian(const char *bytes)
{
    return quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16 | quint32(quint8(bytes[2])) << 8
           | quint32(quint8(bytes[3]));
}

} // namespace

int fromTiff(QByteArrayView tiff)
{
    if (!tiff.startsWith("II*\0") && !tiff.startsWith("MM\0*"))
        return upright;
    const TiffReader reader(tiff);
    const std::optional<quint32> directory = reader.number(4, 4);
    const std::optional<quint32> entries = directory ? reader.number(*directory, 2) : std::nullopt;
    if (!entries)
        return upright;
    for (quint32 i = 0; i < *entries; ++i) {
        const qsizetype entry = qsizetype(*directory) + 2 + qsizetype(i) * directoryEntrySize;
        if (reader.number(entry, 2) != orientationTag)
            continue;
        if (reader.number(entry + 2, 2) != shortType || reader.number(entry + 4, 4) != 1u)
            return upright;
        const std::optional<quint32> value = reader.number(entry + 8, 2);
        return value && *value >= 1 && *value <= 8 ? int(*value) : upright;
    }
    return upright;
}

int fromPng(QIODevice *device)
{
    static constexpr QByteArrayView signature("\x89PNG\r\n\x1a\n", 8);
    const qint64 start = device->pos();
    int found = upright;
    if (device->peek(signature.size()) == signature && device->seek(start + signature.size())) {
        char header[8];
        while (device->read(header, sizeof header) == qint64(sizeof header)) {
            const quint32 length = bigEndian(header);
            const QByteArrayView type(header + 4, 4);
            // Past the file's end: a damaged file says no more.
            if (qint64(length) > device->size() - device->pos() || type == "IEND")
                break;
            if (type == "eXIf") {
                found = fromTiff(device->read(length));
                break;
            }
            // The chunk's data and its checksum.
            if (!device->seek(device->pos() + length + 4))
                break;
        }
    }
    device->seek(start);
    return found;
}

} // namespace ExifOrientation
