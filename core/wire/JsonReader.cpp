#include "wire/JsonReader.h"

#include "wire/DecodingError.h"

#include <QStringDecoder>

#include <bitset>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// As deep as Qt's parser lets objects and arrays nest.
constexpr int nestingLimit = 1024;
// A text this long repeats its identifiers enough to share them, and holds texts enough
// to fill blocks; a shorter one, a single frame say, would spend more on the table than
// it saves, and one text kept from it would keep a whole block.
constexpr qsizetype longLength = 16 * 1024;

constexpr bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte after the UTF-8 sequence that starts at `p` with a byte from 0x80 up, or
// null when the sequence is invalid: overlong, a surrogate, beyond U+10FFFF or cut.
const unsigned char *afterSequence(const unsigned char *p, const unsigned char *end)
{
    const unsigned char lead = p[0];
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0xc2) {
        return nullptr;
    } else if (lead < 0xe0) {
        length = 2;
    } else if (lead < 0xf0) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead < 0xf5) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return nullptr;
    }
    if (end - p < length || p[1] < low || p[1] > high)
        return nullptr;
    for (int i = 2; i < length; ++i) {
        if ((p[i] & 0xc0) != 0x80)
            return nullptr;
    }
    return p + length;
}

// Compares short texts without a call: keys and identifiers are a few words long.
bool sameBytes(const char *a, const char *b, qsizetype length)
{
    const auto word = [](const char *at) {
        quint64 value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    if (length < 8)
        return std::memcmp(a, b, size_t(length)) == 0;
    qsizetype at = 0;
    for (; at + 8 < length; at += 8) {
        if (word(a + at) != word(b + at))
            return false;
    }
    // The last word may overlap the one before.
    return word(a + length - 8) == word(b + length - 8);
}

// The four hexadecimal digits of a \u escape as one UTF-16 unit, or -1.
int escapedUnit(const char *digits)
{
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int value = hexValue(digits[i]);
        if (value < 0)
            return -1;
        unit = unit << 4 | value;
    }
    return unit;
}

} // namespace

JsonReader::JsonReader(QByteArrayView text)
    : m_begin(text.data())
    , m_cursor(text.data())
    , m_end(text.data() + text.size())
    , m_isLong(text.size() >= longLength)
{
    if (text.startsWith("\xef\xbb\xbf"))
        m_cursor += 3;
}

void JsonReader::fail(const char *fault) const
{
    throw DecodingError(
        u"JSON non valido alla posizione %1: %2"_s.arg(m_cursor - m_begin).arg(QLatin1StringView(fault)));
}

void JsonReader::skipWhiteSpace()
{
    while (m_cursor != m_end && isWhiteSpace(*m_cursor))
        ++m_cursor;
}

char JsonReader::currentAfterWhiteSpace()
{
    skipWhiteSpace();
    if (m_cursor == m_end)
        fail("il testo finisce prima del valore");
    return *m_cursor;
}

// Qt's parser starts a number with a sign, a point or a digit.
const std::array<char, 256> JsonReader::typeStartedBy = [] {
    std::array<char, 256> types;
    types.fill(None);
    types['"'] = char(Type::String);
    types['{'] = char(Type::Object);
    types['['] = char(Type::Array);
    types['t'] = char(Type::Boolean);
    types['f'] = char(Type::Boolean);
    types['n'] = char(Type::Null);
    for (const char c : QByteArrayView("-.0123456789"))
        types[static_cast<unsigned char>(c)] = char(Type::Number);
    return types;
}();

void JsonReader::enter()
{
    if (++m_depth > nestingLimit)
        fail("annidamento troppo profondo");
    ++m_cursor;
    m_first = true;
}

void JsonReader::enterObject()
{
    if (current() != '{')
        fail("manca un oggetto");
    enter();
}

void JsonReader::enterArray()
{
    if (current() != '[')
        fail("manca una lista");
    enter();
}

bool JsonReader::nextKey(QLatin1StringView expected)
{
    if (!step('}', "manca una virgola o la fine dell'oggetto"))
        return false;
    if (current() != '"')
        fail("manca il nome di una chiave");
    const char *const begin = m_cursor + 1;
    const qsizetype length = expected.size();
    m_keyIsExpected =
        length > 0 && m_end - begin > length && begin[length] == '"' && sameBytes(begin, expected.data(), length);
    if (m_keyIsExpected) {
        m_key = {begin, begin + length, true, false};
        m_cursor = begin + length + 1;
    } else {
        m_key = scanKey();
    }
    if (current() != ':')
        fail("mancano i due punti dopo la chiave");
    ++m_cursor;
    return true;
}

QByteArrayView JsonReader::keyText()
{
    return utf8(m_key);
}

QString JsonReader::keyString()
{
    return decode(m_key);
}

QString JsonReader::keyIdentifier()
{
    return intern(m_key);
}

// Keys are short and plain: a byte loop finds their end; any other goes the long way.
JsonReader::Span JsonReader::scanKey()
{
    const char *const begin = m_cursor + 1;
    const char *const limit = m_end - begin > 64 ? begin + 64 : m_end;
    for (const char *p = begin; p != limit; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            m_cursor = p + 1;
            return {begin, p, true, false};
        }
        if (c == '\\' || c >= 0x80)
            break;
    }
    return scanString();
}

// Finds the end of the string that starts at the cursor and checks it on the way.
JsonReader::Span JsonReader::scanString()
{
    Span span;
    auto *p = reinterpret_cast<const unsigned char *>(m_cursor + 1);
    const auto *end = reinterpret_cast<const unsigned char *>(m_end);
    span.begin = reinterpret_cast<const char *>(p);
    for (;;) {
#ifdef __SSE2__
        // Sixteen bytes at a time up to a quote, a backslash or a byte from 0x80 up.
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                bytes);
            const int mask = _mm_movemask_epi8(stops);
            if (mask != 0) {
                p += __builtin_ctz(unsigned(mask));
                break;
            }
            p += 16;
        }
#endif
        if (p == end) {
            m_cursor = reinterpret_cast<const char *>(p);
            fail("stringa non terminata");
        }
        const unsigned char c = *p;
        if (c == '"')
            break;
        if (c < 0x80) {
            if (c == '\\') {
                span.escaped = true;
                if (end - p < 2) {
                    m_cursor = reinterpret_cast<const char *>(p);
                    fail("stringa non terminata");
                }
                if (p[1] == 'u') {
                    if (end - p < 6 || escapedUnit(reinterpret_cast<const char *>(p + 2)) < 0) {
                        m_cursor = reinterpret_cast<const char *>(p);
                        fail("sequenza \\u non valida");
                    }
                    p += 6;
                    continue;
                }
                // Any other escaped byte stands for itself, as Qt reads it.
                p += 2;
                continue;
            }
            ++p;
            continue;
        }
        span.ascii = false;
        const unsigned char *next = afterSequence(p, end);
        if (!next) {
            m_cursor = reinterpret_cast<const char *>(p);
            fail("UTF-8 non valido");
        }
        p = next;
    }
    span.end = reinterpret_cast<const char *>(p);
    m_cursor = span.end + 1;
    return span;
}

namespace {

// One checked UTF-8 sequence at `p` as one or two units at `out`, both moved on. Decoded
// here: QString::fromUtf8 would drop a U+FEFF that starts a text.
const char *decodeSequence(const char *p, const char *end, char16_t *&out)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(p);
    const auto *next = afterSequence(bytes, reinterpret_cast<const unsigned char *>(end));
    const qsizetype length = next - bytes;
    char32_t scalar = bytes[0] & (0x7f >> length);
    for (qsizetype i = 1; i < length; ++i)
        scalar = scalar << 6 | (bytes[i] & 0x3f);
    if (QChar::requiresSurrogates(scalar)) {
        *out++ = QChar::highSurrogate(scalar);
        *out++ = QChar::lowSurrogate(scalar);
    } else {
        *out++ = char16_t(scalar);
    }
    return reinterpret_cast<const char *>(next);
}

// The units of an escaped span, written from `out` on; where they end.
char16_t *unescape(const char *p, const char *end, char16_t *out)
{
    while (p != end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\\') {
            const char escaped = p[1];
            p += 2;
            switch (escaped) {
            case 'b':
                *out++ = u'\b';
                break;
            case 'f':
                *out++ = u'\f';
                break;
            case 'n':
                *out++ = u'\n';
                break;
            case 'r':
                *out++ = u'\r';
                break;
            case 't':
                *out++ = u'\t';
                break;
            case 'u':
                *out++ = char16_t(escapedUnit(p));
                p += 4;
                break;
            default:
                *out++ = char16_t(static_cast<unsigned char>(escaped));
            }
        } else if (c < 0x80) {
            *out++ = c;
            ++p;
        } else {
            p = decodeSequence(p, end, out);
        }
    }
    return out;
}

// Checked UTF-8 as UTF-16, runs of ASCII sixteen bytes at a time; where the units end.
char16_t *widen(const char *p, const char *end, char16_t *out)
{
    for (;;) {
#ifdef __SSE2__
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (_mm_movemask_epi8(bytes) != 0)
                break;
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
            p += 16;
            out += 16;
        }
#endif
        if (p == end)
            return out;
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            *out++ = c;
            ++p;
        } else {
            p = decodeSequence(p, end, out);
        }
    }
}

QString unescaped(const char *begin, const char *end)
{
    QString text(end - begin, Qt::Uninitialized);
    char16_t *const out = reinterpret_cast<char16_t *>(text.data());
    text.truncate(unescape(begin, end, out) - out);
    return text;
}

bool startsWithByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xef\xbb\xbf");
}

} // namespace

// The text of a checked span: without escapes straight from its bytes, else unit by unit.
// A long reading keeps its texts in shared blocks.
QString JsonReader::decode(const Span &span)
{
    const QByteArrayView bytes(span.begin, span.end - span.begin);
    if (m_isLong) {
        char16_t *const out = m_texts.room(bytes.size());
        char16_t *const end =
            span.escaped ? unescape(span.begin, span.end, out) : widen(span.begin, span.end, out);
        return m_texts.take(end - out);
    }
    if (!span.escaped) {
        if (span.ascii)
            return QString::fromLatin1(bytes);
        // QString::fromUtf8 drops a U+FEFF that starts the text (so does Qt's parser): a
        // text read back would lose a character it was written with.
        if (startsWithByteOrderMark(bytes))
            return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom).decode(bytes);
        return QString::fromUtf8(bytes);
    }
    return unescaped(span.begin, span.end);
}

QString JsonReader::intern(const Span &span)
{
    if (span.escaped || !m_isLong)
        return decode(span);
    const QByteArrayView bytes(span.begin, span.end - span.begin);
    const size_t hash = m_identifiers.hashOf(bytes);
    if (const QString *known = m_identifiers.find(bytes, hash))
        return *known;
    QString text = decode(span);
    m_identifiers.insert(bytes, hash, text);
    return text;
}

QByteArrayView JsonReader::utf8(const Span &span)
{
    if (!span.escaped)
        return QByteArrayView(span.begin, span.end - span.begin);
    // A lone surrogate has no UTF-8 form and comes out as U+FFFD, which names nothing.
    m_scratch = unescaped(span.begin, span.end).toUtf8();
    return m_scratch;
}

QString JsonReader::readString()
{
    if (current() != '"')
        fail("manca una stringa");
    return decode(scanString());
}

QString JsonReader::readIdentifier()
{
    if (current() != '"')
        fail("manca una stringa");
    return intern(scanString());
}

QByteArrayView JsonReader::readText()
{
    if (current() != '"')
        fail("manca una stringa");
    return utf8(scanString());
}

void JsonReader::readLiteral(QByteArrayView literal)
{
    if (m_end - m_cursor < literal.size() || std::memcmp(m_cursor, literal.data(), size_t(literal.size())) != 0)
        fail("valore non valido");
    m_cursor += literal.size();
}

bool JsonReader::readBoolean()
{
    if (current() == 't') {
        readLiteral("true");
        return true;
    }
    readLiteral("false");
    return false;
}

void JsonReader::readNull()
{
    current();
    readLiteral("null");
}

// Qt's form of a number: a sign, then "0" or any digits, then "." and any digits,
// then an exponent with at least one digit; what QByteArray::toDouble refuses is no number.
JsonReader::Number JsonReader::readNumber()
{
    current();
    // Most numbers are short plain integers.
    const char *p = m_cursor;
    const bool negative = *p == '-';
    p += negative;
    const char *const digits = p;
    quint64 magnitude = 0;
    if (p != m_end && *p == '0') {
        ++p;
    } else {
        while (p != m_end && isDigit(*p) && p - digits < 18)
            magnitude = magnitude * 10 + unsigned(*p++ - '0');
    }
    if (p != digits && (p == m_end || (!isDigit(*p) && *p != '.' && *p != 'e' && *p != 'E'))) {
        m_cursor = p;
        const qint64 integer = negative ? -qint64(magnitude) : qint64(magnitude);
        return {true, integer, double(integer)};
    }
    return readAnyNumber();
}

JsonReader::Number JsonReader::readAnyNumber()
{
    const char *start = m_cursor;
    const char *p = m_cursor;
    const bool negative = p != m_end && *p == '-';
    if (negative)
        ++p;
    Number number;
    number.isInteger = true;
    quint64 magnitude = 0;
    if (p != m_end && *p == '0') {
        ++p;
    } else {
        const char *digits = p;
        while (p != m_end && isDigit(*p))
            ++p;
        // Nineteen digits always fit 64 bits unsigned; longer runs are no integer of ours.
        if (p == digits || p - digits > 19)
            number.isInteger = false;
        for (const char *digit = digits; number.isInteger && digit != p; ++digit)
            magnitude = magnitude * 10 + unsigned(*digit - '0');
    }
    if (p != m_end && *p == '.') {
        number.isInteger = false;
        ++p;
        while (p != m_end && isDigit(*p))
            ++p;
    }
    if (p != m_end && (*p == 'e' || *p == 'E')) {
        number.isInteger = false;
        ++p;
        if (p != m_end && (*p == '+' || *p == '-'))
            ++p;
        while (p != m_end && isDigit(*p))
            ++p;
    }
    m_cursor = p;
    constexpr quint64 largestMagnitude = quint64(std::numeric_limits<qint64>::max());
    if (number.isInteger && magnitude <= largestMagnitude + (negative ? 1 : 0)) {
        number.integer = negative ? qint64(0 - magnitude) : qint64(magnitude);
        number.real = double(number.integer);
        return number;
    }
    number.isInteger = false;
    bool ok = false;
    number.real = QByteArrayView(start, p - start).toDouble(&ok);
    if (!ok) {
        m_cursor = start;
        fail("numero non valido");
    }
    // Qt holds a whole double within 64 bits as an integer, whatever form it came in.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (number.real >= -limit && number.real < limit && std::trunc(number.real) == number.real) {
        number.isInteger = true;
        number.integer = qint64(number.real);
    }
    return number;
}

void JsonReader::skipValue()
{
    // One bit per open container: set for an object.
    std::bitset<nestingLimit + 1> objects;
    int depth = 0;
    for (;;) {
        switch (peek()) {
        case Type::String:
            scanString();
            break;
        case Type::Number:
            readNumber();
            break;
        case Type::Boolean:
            readBoolean();
            break;
        case Type::Null:
            readLiteral("null");
            break;
        case Type::Object:
            enterObject();
            objects.set(size_t(++depth));
            break;
        case Type::Array:
            enterArray();
            objects.reset(size_t(++depth));
            break;
        }
        // Close what has ended; stop at the next value to read, or when all is closed.
        while (depth > 0 && !(objects.test(size_t(depth)) ? nextKey() : nextElement()))
            --depth;
        if (depth == 0)
            return;
    }
}

// Finds where the next value ends and checks no more than that: a later reading of the
// same text checks the rest.
void JsonReader::passOver()
{
    switch (current()) {
    case '"':
        passOverString();
        return;
    case '{':
    case '[':
        passOverContainer();
        return;
    default:
        // A number or a literal ends where its container goes on.
        while (m_cursor != m_end && *m_cursor != ',' && *m_cursor != '}' && *m_cursor != ']'
               && !isWhiteSpace(*m_cursor))
            ++m_cursor;
    }
}

namespace {

constexpr quint64 oddBits = 0xaaaaaaaaaaaaaaaaULL;

// std::popcount without the POPCNT instruction of newer processors becomes a library call.
constexpr int bitCount(quint64 bits)
{
    bits -= bits >> 1 & 0x5555555555555555ULL;
    bits = (bits & 0x3333333333333333ULL) + (bits >> 2 & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return int(bits * 0x0101010101010101ULL >> 56);
}

// Where 64 bytes hold a quote, a backslash, an opening and a closing bracket ('[' and
// '{', ']' and '}' alike), one bit per byte.
struct BlockBits {
    quint64 quote = 0;
    quint64 backslash = 0;
    quint64 open = 0;
    quint64 close = 0;
};

BlockBits blockBits(const char *block)
{
    BlockBits bits;
    for (int part = 0; part < 4; ++part) {
        const char *bytes = block + part * 16;
        quint64 quote = 0, backslash = 0, open = 0, close = 0;
#ifdef __SSE2__
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
        // "|0x20" turns '[' into '{' and ']' into '}'.
        const __m128i folded = _mm_or_si128(chunk, _mm_set1_epi8(0x20));
        quote = quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"'))));
        backslash = quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))));
        open = quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{'))));
        close = quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))));
#else
        for (int i = 0; i < 16; ++i) {
            const char c = bytes[i];
            quote |= quint64(c == '"') << i;
            backslash |= quint64(c == '\\') << i;
            open |= quint64(c == '{' || c == '[') << i;
            close |= quint64(c == '}' || c == ']') << i;
        }
#endif
        bits.quote |= quote << (part * 16);
        bits.backslash |= backslash << (part * 16);
        bits.open |= open << (part * 16);
        bits.close |= close << (part * 16);
    }
    return bits;
}

} // namespace

// From an opening bracket to the bracket that closes it, 64 bytes at a time: the bits
// of each block say which quotes are escaped, which bytes lie inside strings, and so
// which brackets count.
void JsonReader::passOverContainer()
{
    const char *block = m_cursor;
    int depth = 0;
    quint64 nextIsEscaped = 0; // the block before ended in an odd run of backslashes
    quint64 inString = 0;      // all ones when the block before ended inside a string
    char padded[64];
    for (; block < m_end; block += 64) {
        const char *bytes = block;
        if (m_end - block < 64) {
            std::memset(padded, ' ', sizeof padded);
            std::memcpy(padded, block, size_t(m_end - block));
            bytes = padded;
        }
        const BlockBits bits = blockBits(bytes);

        // A quote after an odd run of backslashes is escaped.
        quint64 escaped = nextIsEscaped;
        if (bits.backslash != 0) {
            const quint64 potential = bits.backslash & ~nextIsEscaped;
            const quint64 shifted = potential << 1;
            const quint64 codes = ((shifted | oddBits) - potential) ^ oddBits;
            escaped = codes ^ (bits.backslash | nextIsEscaped);
            nextIsEscaped = (codes & bits.backslash) >> 63;
        } else {
            nextIsEscaped = 0;
        }

        quint64 strings = bits.quote & ~escaped;
        for (int shift = 1; shift < 64; shift <<= 1)
            strings ^= strings << shift;
        strings ^= inString;
        inString = quint64(qint64(strings) >> 63);

        const quint64 open = bits.open & ~strings;
        const quint64 close = bits.close & ~strings;
        // Most blocks cannot close the container: they only move the depth.
        if (const int closing = bitCount(close); closing < depth) {
            depth += bitCount(open) - closing;
            continue;
        }
        for (quint64 brackets = open | close; brackets != 0; brackets &= brackets - 1) {
            const int at = __builtin_ctzll(brackets);
            if (open >> at & 1) {
                ++depth;
            } else if (--depth == 0) {
                m_cursor = block + at + 1;
                return;
            }
        }
    }
    m_cursor = m_end;
    fail("oggetto o lista non terminati");
}

void JsonReader::passOverString()
{
    const char *p = m_cursor + 1;
    for (;;) {
#ifdef __SSE2__
        while (m_end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const int mask = _mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
            if (mask != 0) {
                p += __builtin_ctz(unsigned(mask));
                break;
            }
            p += 16;
        }
#endif
        while (p != m_end && *p != '"' && *p != '\\')
            ++p;
        if (m_end - p < 2) {
            if (p != m_end && *p == '"')
                break;
            m_cursor = p;
            fail("stringa non terminata");
        }
        if (*p == '"')
            break;
        p += 2;
    }
    m_cursor = p + 1;
}

void JsonReader::finish()
{
    skipWhiteSpace();
    if (m_cursor != m_end)
        fail("testo dopo la fine del documento");
}

void JsonReader::rewind(const Mark &mark)
{
    m_cursor = mark.cursor;
    m_first = mark.first;
    m_depth = mark.depth;
}
