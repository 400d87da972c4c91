/*
 * Builds JSON text by appending to one byte buffer, of which the first m_size bytes are in use. A
 * value method first settles the comma through beforeValue(), then asks room() for space, writes
 * into it and moves m_size on. With a device, room() passes the collected text on when a piece is
 * full, and the comma state carries over to the next piece. A member given to mergeMember() waits
 * until a larger key or the end of its object lets it out.
 */
#include "wire/JsonWriter.h"

#include "wire/WireCoding.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// How much text a writer with a device holds before handing it over.
constexpr qsizetype pieceSize = 256 * 1024;

constexpr char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

char *writeUnicodeEscape(char *out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    *out++ = hexDigit(unit >> 12 & 0xf);
    *out++ = hexDigit(unit >> 8 & 0xf);
    *out++ = hexDigit(unit >> 4 & 0xf);
    *out++ = hexDigit(unit & 0xf);
    return out;
}

// One character below 0x80 that is no plain byte inside a JSON string.
char *writeAsciiEscape(char *out, char16_t unit)
{
    *out++ = '\\';
    switch (unit) {
    case u'"':
        *out++ = '"';
        break;
    case u'\\':
        *out++ = '\\';
        break;
    case u'\b':
        *out++ = 'b';
        break;
    case u'\f':
        *out++ = 'f';
        break;
    case u'\n':
        *out++ = 'n';
        break;
    case u'\r':
        *out++ = 'r';
        break;
    case u'\t':
        *out++ = 't';
        break;
    default:
        return writeUnicodeEscape(out - 1, unit);
    }
    return out;
}

constexpr bool isPlain(char16_t unit)
{
    // Has to agree with the SSE2 test in writeEscaped(), or a character would be treated
    // differently by its position in the text. 0x7f is plain in both.
    return unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\';
}

} // namespace

JsonWriter::JsonWriter(QIODevice *device)
    : m_device(device)
{
    m_buffer.resize(pieceSize);
}

void JsonWriter::handOver()
{
    // After one failed write the later text is dropped, so the device gets nothing after a gap.
    // m_size still goes back to 0, which keeps the buffer from growing.
    if (m_size > 0 && !m_deviceFailed)
        m_deviceFailed = m_device->write(m_buffer.constData(), m_size) != m_size;
    m_size = 0;
}

// The returned pointer holds only until the next call, which may move the buffer or empty it.
// m_size is left for the caller to advance by what it really wrote.
char *JsonWriter::room(qsizetype size)
{
    if (m_device && m_size + size > pieceSize)
        handOver();
    const qsizetype needed = m_size + size;
    // Grows to at least double, so many small appends cost few copies: an empty buffer goes to
    // 256, then 512. One string larger than a piece grows the buffer even with a device.
    if (needed > m_buffer.size())
        m_buffer.resize(std::max<qsizetype>(needed, std::max<qsizetype>(256, m_buffer.size() * 2)));
    return m_buffer.data() + m_size;
}

void JsonWriter::beforeValue()
{
    if (m_needsComma) {
        *room(1) = ',';
        ++m_size;
    }
    m_needsComma = true;
}

void JsonWriter::beginObject()
{
    beforeValue();
    *room(1) = '{';
    ++m_size;
    m_needsComma = false;
    ++m_depth;
}

void JsonWriter::endObject()
{
    // Must come before the brace and before m_depth drops, since the waiting member belongs inside
    // this object. An object with no keys of its own gets it here too.
    if (m_mergedDepth == m_depth)
        flushMerged();
    *room(1) = '}';
    ++m_size;
    m_needsComma = true;
    --m_depth;
}

void JsonWriter::beginArray()
{
    beforeValue();
    *room(1) = '[';
    ++m_size;
    m_needsComma = false;
    ++m_depth;
}

void JsonWriter::endArray()
{
    *room(1) = ']';
    ++m_size;
    m_needsComma = true;
    --m_depth;
}

void JsonWriter::writeKey(QLatin1StringView key)
{
    const qsizetype length = key.size();
    // Four more bytes for the comma, two quotes and the colon; the key id takes at most 6.
    char *out = room(length + 4);
    if (m_needsComma)
        *out++ = ',';
    *out++ = '"';
    std::memcpy(out, key.data(), size_t(length));
    out += length;
    *out++ = '"';
    *out++ = ':';
    m_size = out - m_buffer.data();
    m_needsComma = false;
}

void JsonWriter::key(QLatin1StringView key)
{
    flushMergedBefore(key);
    writeKey(key);
}

void JsonWriter::key(QStringView key)
{
    flushMergedBefore(key);
    string(key);
    *room(1) = ':';
    ++m_size;
    // string() has counted the key as a finished value, so the flag is cleared or a comma would
    // follow the colon.
    m_needsComma = false;
}

void JsonWriter::mergeMember(QLatin1StringView key, std::function<void(JsonWriter &)> value)
{
    m_mergedKey = key;
    m_mergedValue = std::move(value);
    // One deeper than now, the depth beginObject() will reach; objects nested further in do not
    // match it. The key is only a view, so its characters must live until the member is written.
    m_mergedDepth = m_depth + 1;
}

void JsonWriter::flushMergedBefore(QLatin1StringView key)
{
    // With type waiting, seq passes and userID releases it, giving seq, type, userID. An equal key
    // does not release it.
    if (m_mergedDepth == m_depth && m_mergedKey < key)
        flushMerged();
}

void JsonWriter::flushMergedBefore(QStringView key)
{
    if (m_mergedDepth == m_depth && key.compare(m_mergedKey) > 0)
        flushMerged();
}

void JsonWriter::flushMerged()
{
    // Cleared first, so the member is written once.
    m_mergedDepth = -1;
    writeKey(m_mergedKey);
    std::exchange(m_mergedValue, {})(*this);
}

void JsonWriter::string(QStringView text)
{
    beforeValue();
    writeEscaped(text);
}

// UTF-8 of the text between quotes. An escape takes at most six bytes per UTF-16 unit,
// so the room is reserved once.
void JsonWriter::writeEscaped(QStringView text)
{
    const qsizetype length = text.size();
    char *out = room(length * 6 + 2);
    *out++ = '"';
    const char16_t *in = text.utf16();
    const char16_t *const end = in + length;
    while (in != end) {
#ifdef __SSE2__
        // Eight plain ASCII characters at a time.
        while (end - in >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
            // Signed compares: units from 0x8000 up count as below 0x20.
            const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(units, _mm_set1_epi16(0x20)),
                                                 _mm_cmpgt_epi16(units, _mm_set1_epi16(0x7f)));
            const __m128i escaped = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('"')),
                                                 _mm_cmpeq_epi16(units, _mm_set1_epi16('\\')));
            const __m128i special = _mm_or_si128(outside, escaped);
            if (_mm_movemask_epi8(special) != 0)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
            in += 8;
            out += 8;
        }
        // The fast loop may have used up the text, and the next read would then go past its end.
        if (in == end)
            break;
#endif
        const char16_t unit = *in++;
        if (isPlain(unit)) {
            *out++ = char(unit);
        } else if (unit < 0x80) {
            out = writeAsciiEscape(out, unit);
        } else if (unit < 0x800) {
            *out++ = char(0xc0 | unit >> 6);
            *out++ = char(0x80 | (unit & 0x3f));
        } else if (!QChar::isSurrogate(unit)) {
            *out++ = char(0xe0 | unit >> 12);
            *out++ = char(0x80 | (unit >> 6 & 0x3f));
            *out++ = char(0x80 | (unit & 0x3f));
        } else if (QChar::isHighSurrogate(unit) && in != end && QChar::isLowSurrogate(*in)) {
            // D83D DE00 joins to 1F600 and becomes F0 9F 98 80; the low half is consumed here.
            const char32_t scalar = QChar::surrogateToUcs4(unit, *in++);
            *out++ = char(0xf0 | scalar >> 18);
            *out++ = char(0x80 | (scalar >> 12 & 0x3f));
            *out++ = char(0x80 | (scalar >> 6 & 0x3f));
            *out++ = char(0x80 | (scalar & 0x3f));
        } else {
            // A lone surrogate has no UTF-8 form.
            out = writeUnicodeEscape(out, unit);
        }
    }
    *out++ = '"';
    m_size = out - m_buffer.data();
}

void JsonWriter::integer(qint64 value)
{
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters.
    char *out = room(20);
    m_size = std::to_chars(out, out + 20, value).ptr - m_buffer.data();
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    const QByteArrayView text = value ? QByteArrayView("true") : QByteArrayView("false");
    std::memcpy(room(text.size()), text.data(), size_t(text.size()));
    m_size += text.size();
}

void JsonWriter::null()
{
    beforeValue();
    std::memcpy(room(4), "null", 4);
    m_size += 4;
}

void JsonWriter::number(double value)
{
    if (!std::isfinite(value)) {
        null();
        return;
    }
    beforeValue();
    const QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    std::memcpy(room(text.size()), text.constData(), size_t(text.size()));
    m_size += text.size();
}

void JsonWriter::date(const QDateTime &date)
{
    beforeValue();
    char *out = room(WireCoding::dateLength + 2);
    *out++ = '"';
    WireCoding::formatDate(date, out);
    out[WireCoding::dateLength] = '"';
    m_size += WireCoding::dateLength + 2;
}

bool JsonWriter::finish()
{
    handOver();
    return !m_deviceFailed;
}

QByteArray JsonWriter::take()
{
    // Cuts off the spare room, which would otherwise be returned as part of the text.
    m_buffer.resize(m_size);
    m_size = 0;
    m_needsComma = false;
    m_depth = 0;
    return std::exchange(m_buffer, {});
}
