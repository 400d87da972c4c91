// The profile photo: a picked file turned upright from its EXIF orientation (mirrored
// ones only turned), a JPEG's or a PNG's, cut to its centred square, flattened on
// black and sent as a 512 × 512 JPEG; a large photo decoded at a reduced scale; files
// that cannot be opened; and the editor's state around it.

#include "AppModelFixture.h"
#include "ChatStateFixture.h"
#include "FakePeer.h"
#include "controllers/ProfilePhotoController.h"
#include "model/ProfilePhoto.h"
#include "support/ChatError.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Four quadrants: red, green / blue, white.
QImage quadrants(int side = 64)
{
    // The image starts uninitialised, so the side has to be even for the four squares to cover it.
    // With 65, half is 32 and the last row and column would hold arbitrary pixels.
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    const int half = side / 2;
    painter.fillRect(0, 0, half, half, Qt::red);
    painter.fillRect(half, 0, half, half, Qt::green);
    painter.fillRect(0, half, half, half, Qt::blue);
    painter.fillRect(half, half, half, half, Qt::white);
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // High quality keeps the flat colours close enough to the originals for colourAt to name them.
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// The JPEG with an EXIF block holding only the orientation, as cameras write it.
QByteArray withOrientation(const QByteArray &jpegBytes, int orientation)
{
    // The length is given because the text contains NUL bytes: without it the array would end
    // after the four letters.
    QByteArray exif("Exif\0\0", 6);
    // The offset 8 counts from the start of the TIFF header, not from the Exif prefix, so the
    // directory follows the header directly.
    exif += QByteArray::fromHex("4d4d002a00000008" // big-endian TIFF header, first directory at 8
                                "0001"             // one entry
                                "01120003"         // orientation, SHORT
                                "00000001");       // one value
    // A SHORT fills the first two bytes of the entry's four-byte value field, high byte first:
    // orientation 6 becomes 00 06.
    exif += char(orientation >> 8);
    exif += char(orientation & 0xff);
    exif += QByteArray::fromHex("0000" "00000000"); // padding, no next directory
    QByteArray segment = QByteArray::fromHex("ffe1");
    // The segment length counts its own two bytes but not the marker. The block is 6 + 26 = 32
    // bytes, so the length is 34, written 00 22.
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xff);
    segment += exif;
    // The first two bytes are the start-of-image marker, which must stay in front. The new segment
    // comes right after it.
    return jpegBytes.left(2) + segment + jpegBytes.mid(2);
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The shifts are 24, 16, 8 and 0, so the highest byte comes first whatever the machine's own
// order: 0x0112 gives 00 00 01 12.
QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// The PNG chunk checksum (CRC-32 of ISO 3309), over the type and the data.
quint32 crc32(const QByteArray &bytes)
{
    // The checksum starts from all ones and is inverted at the end. It takes the bits lowest
    // first, so the polynomial is in its reflected form.
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        // char may be signed. Without the cast a byte from 0x80 up would be extended with ones and
        // disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xedb88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The PNG with an eXIf chunk after its header chunk: a TIFF block holding only the
// orientation, in either byte order.
QByteArray withPngOrientation(const QByteArray &pngBytes, int orientation, bool littleEndian)
{
    // Numbers are built in big-endian order and turned round for the other one, so both variants
    // share the layout below.
    const auto ordered = [littleEndian](QByteArray bigEndian) {
        if (littleEndian)
            std::reverse(bigEndian.begin(), bigEndian.end());
        return bigEndian;
    };
    // The last two of the four bytes hold a 16-bit value: 0x0112 is 01 12, or 12 01 when reversed.
    const auto two = [&](int value) { return ordered(bigEndian32(quint32(value)).mid(2)); };
    const auto four = [&](quint32 value) { return ordered(bigEndian32(value)); };
    // Header, offset of the directory, one entry (tag, type, count, value), then no next
    // directory: 26 bytes. The value is followed by two zero bytes because a SHORT sits at the
    // start of its field in either byte order.
    const QByteArray tiff = (littleEndian ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4)) + four(8) + two(1)
                            + two(0x0112) + two(3) + four(1) + two(orientation) + two(0) + four(0);
    // The type is joined to the data first because the checksum covers both.
    const QByteArray chunk = "eXIf" + tiff;
    // Signature (8) and IHDR (4 + 4 + 13 + 4).
    constexpr qsizetype afterHeader = 33;
    // The length in front counts the data alone, 26, without the type or the checksum.
    return pngBytes.left(afterHeader) + bigEndian32(quint32(tiff.size())) + chunk + bigEndian32(crc32(chunk))
           + pngBytes.mid(afterHeader);
}

// Returns the path only once the file is closed, so the reader finds all the bytes. A failure to
// write ends the whole run, as no test could mean anything after it.
QString write(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The nearest of red, green, blue, white and black, as one letter.
QChar colourAt(const QImage &image, int x, int y)
{
    // The distance is the sum of the differences in the three channels, which absorbs the small
    // errors of JPEG: (250, 5, 3) is 13 away from red and far from the others. On a tie the
    // earlier candidate stays.
    const QColor pixel = image.pixelColor(x, y);
    const std::array<std::pair<QChar, QColor>, 5> candidates{
        {{u'R', Qt::red}, {u'G', Qt::green}, {u'B', Qt::blue}, {u'W', Qt::white}, {u'K', Qt::black}}};
    QChar best;
    int bestDistance = INT_MAX;
    for (const auto &[letter, colour] : candidates) {
        const int distance = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                             + std::abs(pixel.blue() - colour.blue());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = letter;
        }
    }
    return best;
}

// Top left, top right, bottom left, bottom right.
QString corners(const QImage &image)
{
    // A quarter in from each edge is the middle of a quadrant, away from the blurred borders: 128
    // and 384 for a side of 512. The width serves for both axes, so the image has to be square.
    const int near = image.width() / 4;
    const int far = image.width() - near;
    const QChar letters[] = {colourAt(image, near, near), colourAt(image, far, near), colourAt(image, near, far),
                             colourAt(image, far, far)};
    // The array has no terminator, so the length must be passed.
    return QString(letters, 4);
}

QImage decoded(const std::optional<QByteArray> &bytes)
{
    // Missing bytes become a null image, so a failed encoding shows up as a wrong size in the test
    // instead of a read of an empty optional.
    return bytes ? QImage::fromData(*bytes, "JPEG") : QImage();
}

std::optional<QString> sentImage(const FakeConnection &connection)
{
    for (const ClientFrame &frame : connection.sent) {
        if (frame.kind == ClientFrame::Kind::SetAvatar)
            return frame.get<SetAvatarRequest>().image.value_or(u"<none>"_s);
    }
    return std::nullopt;
}

// A signed-in session whose server answers every request, and an editor for it.
struct Online {
    // The fixture and the peer come before the model because start() uses both to make it. The
    // editor is last, so it is destroyed while the model still exists.
    AppModelFixture fixture;
    FakePeer peer{ChatStateFixture::user(ChatStateFixture::meID)};
    AppModel &model;
    ProfilePhotoController editor;

    Online()
        : model(start(fixture, peer))
    {
        editor.setModel(&model);
    }

    // Static because it runs in the initialiser list, before the object is complete. The transport
    // must accept connections and have its peer before the model starts, or the first attempt
    // would find no one to answer.
    static AppModel &start(AppModelFixture &fixture, FakePeer &peer)
    {
        fixture.transport->refuses = false;
        peer.serve(*fixture.transport);
        return fixture.start(ChatStateFixture::stateWith(1, 1));
    }
};

} // namespace

class TestProfilePhoto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orientation_data();
    void orientation();
    void largePhoto();
    void centredSquare_data();
    void centredSquare();
    void transparencyTurnsBlack();
    void output();
    void unreadable_data();
    void unreadable();
    void namesOnlyFormatsItReads();
    void editorSendsThePhoto();
    void editorReportsAnUnreadableFile();
    void editorReportsTheSessionError();

private:
    // One folder serves all the tests of the run, and a file written again under the same name
    // replaces the earlier one.
    QTemporaryDir m_folder;
};

void TestProfilePhoto::orientation_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("exif");
    QTest::addColumn<QString>("corners");

    // The letters are in the order of corners(). The stored picture is RG over BW; a quarter
    // clockwise brings bottom left to top left and top left to top right, giving BR over WG, so
    // "BRWG". The mirrored orientations expect the same letters as a plain turn. A negative number
    // means no orientation block at all.
    const QList<std::tuple<const char *, int, QString>> orientations{
        {"1 upright", 1, u"RGBW"_s},
        {"2 mirrored: as stored", 2, u"RGBW"_s},
        {"3 half turn", 3, u"WBGR"_s},
        {"4 flipped: half turn", 4, u"WBGR"_s},
        {"5 transposed: quarter anticlockwise", 5, u"GWRB"_s},
        {"6 quarter clockwise", 6, u"BRWG"_s},
        {"7 transversed: quarter clockwise", 7, u"BRWG"_s},
        {"8 quarter anticlockwise", 8, u"GWRB"_s},
        {"0 counts as 1", 0, u"RGBW"_s},
        {"9 counts as 1", 9, u"RGBW"_s},
        {"none", -1, u"RGBW"_s},
    };
    // A PNG's eXIf chunk counts as a JPEG's EXIF block, in either byte order.
    for (const QString &format : {u"jpeg"_s, u"png"_s, u"png, little-endian"_s}) {
        // Eleven orientations in three formats make 33 rows.
        for (const auto &[name, exif, corners] : orientations)
            QTest::addRow("%s, %s", qPrintable(format), name) << format << exif << corners;
    }
}

void TestProfilePhoto::orientation()
{
    QFETCH(QString, format);
    QFETCH(int, exif);
    QFETCH(QString, corners);

    QByteArray bytes;
    if (format == u"jpeg") {
        const QByteArray plain = jpeg(quadrants());
        bytes = exif < 0 ? plain : withOrientation(plain, exif);
    } else {
        const QByteArray plain = png(quadrants());
        bytes = exif < 0 ? plain : withPngOrientation(plain, exif, format.endsWith(u"little-endian"));
        // Qt's own reader takes the file whole.
        QCOMPARE(QImage::fromData(bytes, "PNG").size(), QSize(64, 64));
    }
    // left(4) gives "jpeg", "png" or, for the little-endian rows, "png,". Those last files have no
    // usual extension, so they can only be recognised by their content.
    const QString path = write(m_folder, u"photo-%1.%2"_s.arg(exif).arg(format.left(4)), bytes);
    const QImage photo = decoded(ProfilePhoto::loadAvatarImage(path));
    QCOMPARE(photo.size(), QSize(512, 512));
    // The fetched value hides the function of the same name, hence the leading colons.
    QCOMPARE(::corners(photo), corners);
}

void TestProfilePhoto::largePhoto()
{
    // 50 megapixels, beyond what Qt's allocation limit lets decode whole: the square in
    // the middle white, red beside it, a red bar along its top edge.
    const QSize size(10000, 5000);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(2500, 0, 5000, 5000), Qt::white);
        // Painted after the white square, so that it covers the square's upper fifth.
        painter.fillRect(QRect(2500, 0, 5000, 1000), Qt::red);
    }
    QByteArray bytes;
    {
        // The buffer and the writer are gone at the end of this block, before the bytes are used.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(60);
        QVERIFY(writer.write(image));
    }
    // Frees the 200 million bytes of the source before the photo is decoded.
    image = {};
    // Guards the test's own premise: at four bytes a pixel the photo must exceed the limit, which
    // is given in megabytes. If the limit were higher, the photo could be decoded whole and the
    // reduced scale would go untested.
    QVERIFY(qint64(size.width()) * size.height() * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024);

    const QImage photo = decoded(ProfilePhoto::loadAvatarImage(write(m_folder, u"large.jpg"_s, withOrientation(bytes, 6))));
    QCOMPARE(photo.size(), QSize(512, 512));
    // Turned a quarter clockwise: the red bar now runs down the right edge.
    QCOMPARE(colourAt(photo, 20, 256), u'W');
    // The red that lay left and right of the square would be above and below it after the turn.
    // White close to both edges shows that it was cut away.
    QCOMPARE(colourAt(photo, 256, 20), u'W');
    QCOMPARE(colourAt(photo, 256, 490), u'W');
    // The bar is 1000 of the square's 5000 pixels, so about 102 of 512: it covers x from about 410
    // to the right edge. 490 lies inside it and 380 just outside.
    QCOMPARE(colourAt(photo, 490, 256), u'R');
    QCOMPARE(colourAt(photo, 380, 256), u'W');
}

void TestProfilePhoto::centredSquare_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("square");

    // The margin is (1001 - 500) / 2 = 250, rounded down, so the spare column is left on the
    // right.
    QTest::newRow("landscape, odd margin") << QSize(1001, 500) << QRect(250, 0, 500, 500);
    // Here the excess is in the height: (4000 - 3000) / 2 = 500 rows are cut from the top and as
    // many from the bottom.
    QTest::newRow("portrait, scaled down") << QSize(3000, 4000) << QRect(0, 500, 3000, 3000);
    QTest::newRow("square") << QSize(300, 300) << QRect(0, 0, 300, 300);
    // The smallest square possible, one pixel at (9 - 1) / 2 = 4, is still drawn up to full size.
    QTest::newRow("one pixel high") << QSize(9, 1) << QRect(4, 0, 1, 1);
}

void TestProfilePhoto::centredSquare()
{
    QFETCH(QSize, size);
    QFETCH(QRect, square);

    // Red outside the square the photo must keep, white inside it.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The painter is a temporary that ends with this statement, so the image is finished before it
    // is encoded.
    QPainter(&image).fillRect(square, Qt::white);
    const QImage photo = decoded(ProfilePhoto::encodeAvatar(image, 1));
    QCOMPARE(photo.size(), QSize(512, 512));
    // The outermost pixels are where red would show first if the square were misplaced.
    for (const QPoint &point : {QPoint(0, 0), QPoint(511, 0), QPoint(0, 511), QPoint(511, 511), QPoint(256, 256)})
        QCOMPARE(colourAt(photo, point.x(), point.y()), u'W');
}

void TestProfilePhoto::transparencyTurnsBlack()
{
    QImage image(100, 100, QImage::Format_ARGB32);
    // Transparent, but with white in its colour channels: merely dropping the alpha would leave it
    // white. It turns black only if it is really laid over black.
    image.fill(QColor(255, 255, 255, 0));
    QPainter(&image).fillRect(0, 0, 50, 100, Qt::white);
    const QImage photo = decoded(ProfilePhoto::encodeAvatar(image, 1));
    // The two halves meet at x = 256, so 100 and 400 are well clear of the blurred border.
    QCOMPARE(colourAt(photo, 100, 256), u'W');
    QCOMPARE(colourAt(photo, 400, 256), u'K');
    // colourAt would also call a dark grey black, so the lightness is checked more strictly.
    QVERIFY(photo.pixelColor(400, 256).lightness() < 8);
}

void TestProfilePhoto::output()
{
    const std::optional<QByteArray> bytes = ProfilePhoto::encodeAvatar(quadrants(2000), 1);
    QVERIFY(bytes);
    // These bytes are the JPEG start marker and the beginning of the next marker.
    QVERIFY(bytes->startsWith("\xff\xd8\xff"));
    QBuffer buffer;
    buffer.setData(*bytes);
    QImageReader reader(&buffer);
    // The reader was given no format and no file name, so this comes from the bytes alone.
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage photo = reader.read();
    QCOMPARE(photo.size(), QSize(512, 512));
    QVERIFY(!photo.hasAlphaChannel());
    // The colour space is that of the image read back from the bytes, not of the one that was
    // encoded.
    QCOMPARE(photo.colorSpace(), QColorSpace(QColorSpace::SRgb));
    QCOMPARE(corners(photo), u"RGBW"_s);
    // A smaller picture is drawn up to the same size.
    QCOMPARE(decoded(ProfilePhoto::encodeAvatar(quadrants(40), 1)).size(), QSize(512, 512));
}

void TestProfilePhoto::unreadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("tooLarge");

    // The extension promises a photo and the content is text, so the name alone must not be
    // believed.
    QTest::newRow("text named like a photo") << u"note.jpg"_s << QByteArray("Non sono una foto.\n") << false;
    QTest::newRow("empty file") << u"empty.png"_s << QByteArray() << false;
    // No decoder for it here.
    QTest::newRow("HEIC") << u"photo.heic"_s
                          << QByteArray::fromHex("0000001c667479706865696300000000686569636d69663100000000") << false;
    // A small file that claims 65000 × 65000 pixels: even at an eighth, Qt's allocation
    // limit refuses it.
    QByteArray bomb = jpeg(quadrants(16));
    // ffc0 opens the baseline frame header. After the marker come two bytes of length and one of
    // precision, so the height is at 5 and 6 and the width at 7 and 8. fd e8 is 65000, while the
    // data stays that of a 16 × 16 picture.
    const qsizetype frame = bomb.indexOf(QByteArray::fromHex("ffc0"));
    bomb[frame + 5] = char(0xfd);
    bomb[frame + 6] = char(0xe8);
    bomb[frame + 7] = char(0xfd);
    bomb[frame + 8] = char(0xe8);
    QTest::newRow("decompression bomb") << u"bomb.jpg"_s << bomb << true;
}

void TestProfilePhoto::unreadable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, tooLarge);

    // The expected warning is kept out of the log, and the test fails if it does not come. That
    // shows the file was refused for its size and not for some other damage.
    if (tooLarge)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"exceeds the current allocation limit"_s));
    QVERIFY(!ProfilePhoto::loadAvatarImage(write(m_folder, name, bytes)));
}

// The chooser offers, and the error advises, only formats this Qt can read: no HEIC
// where no image plugin reads it.
void TestProfilePhoto::namesOnlyFormatsItReads()
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    // Captures what stands between the brackets, patterns separated by single spaces.
    const QRegularExpressionMatch filter =
        QRegularExpression(u"^Immagini \\((.+)\\)$"_s).match(ProfilePhoto::fileFilter());
    QVERIFY2(filter.hasMatch(), qPrintable(ProfilePhoto::fileFilter()));
    const QStringList patterns = filter.captured(1).split(u' ');
    for (const QString &pattern : patterns) {
        QVERIFY2(pattern.startsWith(u"*."_s), qPrintable(pattern));
        // sliced(2) takes off the "*." that the check before it has made sure of, leaving the bare
        // extension to look up.
        QVERIFY2(readable.contains(pattern.sliced(2).toLatin1()), qPrintable(pattern));
    }
    for (const QString &photo : {u"*.jpg"_s, u"*.jpeg"_s, u"*.png"_s})
        QVERIFY2(patterns.contains(photo), qPrintable(photo));

    // The formats the error names, in capitals.
    QRegularExpressionMatchIterator named =
        QRegularExpression(u"\\b[A-Z]{3,}\\b"_s).globalMatch(ProfilePhotoController::unreadableImage);
    // Without this a message that names no format would pass, as the loop would never run.
    QVERIFY(named.hasNext());
    // Words of three or more capitals count as format names, and are lowered to match Qt's list:
    // "JPEG" is looked up as "jpeg".
    while (named.hasNext()) {
        const QString format = named.next().captured();
        QVERIFY2(readable.contains(format.toLower().toLatin1()), qPrintable(format));
    }
}

void TestProfilePhoto::editorSendsThePhoto()
{
    Online online;
    ProfilePhotoController &editor = online.editor;
    // A photo sent before the session is online would end in the not-connected error, so the test
    // waits first.
    QTRY_COMPARE(online.model.session()->status(), ConnectionStatus::online());

    QSignalSpy working(&editor, &ProfilePhotoController::workingChanged);
    editor.importFinished(QUrl::fromLocalFile(write(m_folder, u"pick.jpg"_s, withOrientation(jpeg(quadrants()), 6))));
    // The import goes on after the call returns, so the editor is still busy here. Its end comes
    // through the event loop.
    QVERIFY(editor.working());
    QTRY_VERIFY(!editor.working());
    // One change when the work starts and one when it ends.
    QCOMPARE(working.size(), 2);
    QVERIFY(editor.error().isEmpty());
    const std::optional<QString> image = sentImage(*online.fixture.transport->connections.last());
    QVERIFY(image);
    // The request carries the JPEG as Base64 text.
    const QImage sent = QImage::fromData(QByteArray::fromBase64(image->toLatin1()), "JPEG");
    QCOMPARE(sent.size(), QSize(512, 512));
    // The orientation survives the whole path: these are the letters of a quarter turn clockwise.
    QCOMPARE(corners(sent), u"BRWG"_s);
}

void TestProfilePhoto::editorReportsAnUnreadableFile()
{
    Online online;
    ProfilePhotoController &editor = online.editor;
    QTRY_COMPARE(online.model.session()->status(), ConnectionStatus::online());

    // Not a picked file: nothing happens.
    editor.importFinished(QUrl());
    // A web address is no local file, so it is passed over like the empty one, without an error or
    // a start.
    editor.importFinished(QUrl(u"https://example.com/photo.jpg"_s));
    QVERIFY(!editor.working());

    editor.importFinished(QUrl::fromLocalFile(write(m_folder, u"fake.png"_s, "testo")));
    QTRY_VERIFY(!editor.working());
    QCOMPARE(editor.error(), ProfilePhotoController::unreadableImage);
    // No value means that no avatar request left at all, which differs from one without an image.
    QVERIFY(!sentImage(*online.fixture.transport->connections.last()));

    // The next request clears the message as it starts.
    editor.remove();
    // Checked before the event loop runs again, so the message must go at the start of the request
    // and not at its end.
    QVERIFY(editor.error().isEmpty());
    QTRY_VERIFY(!editor.working());
    QVERIFY(editor.error().isEmpty());
    // Removing the photo does send a request, one that carries no image.
    QCOMPARE(sentImage(*online.fixture.transport->connections.last()), u"<none>"_s);
}

void TestProfilePhoto::editorReportsTheSessionError()
{
    // No peer serves this fixture and its transport is left as it comes, so the session does not
    // get online.
    AppModelFixture fixture;
    AppModel &model = fixture.start(ChatStateFixture::stateWith(1, 1));
    ProfilePhotoController editor;
    editor.setModel(&model);
    // The file itself is a good photo, so the error can only come from the session.
    editor.importFinished(QUrl::fromLocalFile(write(m_folder, u"offline.jpg"_s, jpeg(quadrants()))));
    QTRY_VERIFY(!editor.working());
    QCOMPARE(editor.error(), ChatError::notConnected().errorDescription());
}

QTEST_GUILESS_MAIN(TestProfilePhoto)
#include "tst_profilephoto.moc"
