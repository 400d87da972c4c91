#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <functional>

class QIODevice;

// Writes JSON text straight into bytes, in the one form of this system: compact, "/"
// left unescaped, other characters escaped as Qt's own writer does. Keys come out in
// the order they are given; callers give them sorted.
class JsonWriter
{
public:
    // Collects the text, for take().
    JsonWriter() = default;
    // Hands the text to the device in pieces as it grows, so a large text is never held
    // whole; finish() hands over the rest.
    explicit JsonWriter(QIODevice *device);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    // A key made of printable ASCII without '"' or '\\', written as it is.
    void key(QLatin1StringView key);
    void key(QStringView key);

    void string(QStringView text);
    void integer(qint64 value);
    void boolean(bool value);
    void null();
    // Doubles as Qt writes them: shortest round-trip form, null when not finite.
    void number(double value);
    // The UTC text of the date with milliseconds.
    void date(const QDateTime &date);

    // The next object written gets this member as well, at its place among the keys
    // that object is written with (they must be given sorted); `value` writes its value.
    void mergeMember(QLatin1StringView key, std::function<void(JsonWriter &)> value);

    // The text written so far; the writer starts again empty.
    QByteArray take();
    // With a device: writes what is left; false when any write to the device failed.
    bool finish();

private:
    char *room(qsizetype size);
    void handOver();
    void beforeValue();
    void writeKey(QLatin1StringView key);
    void writeEscaped(QStringView text);
    void flushMergedBefore(QLatin1StringView key);
    void flushMergedBefore(QStringView key);
    void flushMerged();

    QIODevice *m_device = nullptr;
    bool m_deviceFailed = false;
    QByteArray m_buffer;
    qsizetype m_size = 0;
    bool m_needsComma = false;
    int m_depth = 0;
    QLatin1StringView m_mergedKey;
    std::function<void(JsonWriter &)> m_mergedValue;
    int m_mergedDepth = -1;
};
