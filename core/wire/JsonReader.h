#pragma once

#include "wire/IdentifierTable.h"
#include "wire/TextBlocks.h"

#include <QByteArrayView>
#include <QString>

#include <array>

// Reads JSON text value by value, straight into records, without building a document.
// It accepts what Qt's own parser accepts, so that everything read before still reads:
// lone surrogates in \u escapes, control characters inside strings, unknown escapes
// as the character itself, a leading byte order mark, Qt's forms of numbers. Invalid
// UTF-8, broken structure or nesting deeper than 1024 throw DecodingError. Unlike Qt's
// parser, it keeps a U+FEFF that starts a text. A long text (a stored state, a large
// frame) has its identifiers shared and its texts kept in shared blocks.
//
// The text must outlive the reader.
class JsonReader
{
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    struct Number {
        bool isInteger = false; // a whole number within 64 bits, in whatever form it came
        qint64 integer = 0;
        double real = 0;
    };

    // Where the reader stands, to come back to.
    struct Mark {
        const char *cursor;
        bool first;
        int depth;
    };

    explicit JsonReader(QByteArrayView text);

    // The type of the next value. Throws when none starts there.
    Type peek()
    {
        const auto type = typeStartedBy[static_cast<unsigned char>(current())];
        if (type == Start::None)
            fail("valore non valido");
        return Type(type);
    }

    // Objects: enter, then take keys until nextKey() says the object has ended. After
    // each key the member's value must be read or skipped.
    void enterObject();
    // `expected`, a key of plain ASCII that probably comes next, is recognised without
    // being read character by character; keyIsExpected() then says it came.
    bool nextKey(QLatin1StringView expected = {});
    bool keyIsExpected() const { return m_keyIsExpected; }
    // The key just taken: as UTF-8 to compare with names (valid until the next call),
    // as text, or as an identifier (see readIdentifier).
    QByteArrayView keyText();
    QString keyString();
    QString keyIdentifier();

    // Arrays: enter, then nextElement() before each element; false at the end.
    void enterArray();
    bool nextElement() { return step(']', "manca una virgola o la fine della lista"); }

    QString readString();
    // A text that many records repeat (the identifier of a conversation, a user, a
    // company): in a long text, equal ones share one buffer.
    QString readIdentifier();
    // The UTF-8 of a string value, valid until the next call.
    QByteArrayView readText();
    bool readBoolean();
    Number readNumber();
    void readNull();
    void skipValue();
    // Moves behind the next value without checking it, for a first look at an object
    // that is read (and checked) afterwards.
    void passOver();

    // After the last value only white space may follow.
    void finish();

    Mark mark() const { return {m_cursor, m_first, m_depth}; }
    void rewind(const Mark &mark);

    // Throws DecodingError naming the position and the fault.
    [[noreturn]] void fail(const char *fault) const;

private:
    // What each first character starts; None for a character that starts no value.
    enum Start : char { None = -1 };
    static const std::array<char, 256> typeStartedBy;

    struct Span {
        const char *begin = nullptr;
        const char *end = nullptr;
        bool ascii = true;
        bool escaped = false;
    };

    // The next character after white space; throws at the end of the text.
    char current()
    {
        // Compact text has no white space between tokens.
        if (m_cursor != m_end && static_cast<unsigned char>(*m_cursor) > ' ')
            return *m_cursor;
        return currentAfterWhiteSpace();
    }
    char currentAfterWhiteSpace();
    void skipWhiteSpace();
    Span scanString();
    Span scanKey();
    void passOverString();
    Number readAnyNumber();
    void passOverContainer();
    QString decode(const Span &span);
    QString intern(const Span &span);
    QByteArrayView utf8(const Span &span);
    void readLiteral(QByteArrayView literal);
    void enter();
    // Steps over the comma before the next member of the container the reader is in;
    // false, with the container left behind, when `close` ends it instead.
    bool step(char close, const char *missingComma)
    {
        const char c = current();
        if (c == close) {
            ++m_cursor;
            --m_depth;
            m_first = false;
            return false;
        }
        if (!m_first) {
            if (c != ',')
                fail(missingComma);
            ++m_cursor;
        }
        m_first = false;
        return true;
    }

    const char *m_begin;
    const char *m_cursor;
    const char *m_end;
    const bool m_isLong;
    bool m_first = false;
    int m_depth = 0;
    Span m_key;
    bool m_keyIsExpected = false;
    QByteArray m_scratch;
    IdentifierTable m_identifiers;
    TextBlocks m_texts;
};
