#include "text/MessageText.h"

#include "text/TextFolding.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Characters that end a sentence rather than an address.
bool isTrailingPunctuation(QChar c)
{
    return QStringView(u".,;:!?'\"»)]}>").contains(c);
}

// Drops trailing punctuation, keeping a closing parenthesis that closes one of the
// address's own.
qsizetype trimmedEnd(const QString &text, qsizetype start, qsizetype end)
{
    while (end > start && isTrailingPunctuation(text.at(end - 1))) {
        const QChar last = text.at(end - 1);
        if (last == u')') {
            const QStringView inside = QStringView(text).mid(start, end - start);
            if (inside.count(u'(') >= inside.count(u')'))
                break;
        }
        --end;
    }
    return end;
}

QSet<QString> wordsOf(const QString &list)
{
    const QStringList words = list.split(u' ');
    return QSet<QString>(words.cbegin(), words.cend());
}

// The top-level domains after which a host name written without a scheme is a link by
// itself, written in lower case as addresses are ("Va bene.Ci vediamo" is a sentence):
// the generic ones in common use, and Italy's and Europe's.
bool isStandaloneTopLevelDomain(QStringView label)
{
    static const QSet<QString> known =
        wordsOf(u"com org net edu gov mil info biz mobi aero coop museum travel jobs asia app dev page cloud online "
                u"site website store shop tech blog news xyz top club live email media studio design agency "
                u"services company network digital academy center it eu"_s);
    return known.contains(label.toString());
}

// The other top-level domains: the country codes and a few rare generic ones. Written
// short, they are far more often an abbreviation ("Gent.mo", "n.ro", "f.to", "Sig.na")
// or a file's extension, so they make a link only after two labels or before a port or
// a path ("comune.milano.it", "example.co.uk", "esempio.de/prezzi"). Left out: those
// that are mostly a file's extension in an office's messages (".md", ".sh", ".py",
// ".ps", ".ai"…), ".zip" and ".mov": "relazione.finale.md" is no link.
bool isContextualTopLevelDomain(QStringView label)
{
    static const QSet<QString> known = wordsOf(
        u"int name pro tel cat "
        u"ac ad ae af ag al ao aq ar as at au aw ax az ba bb bd be bf bg bh bi bj bm bn bo br bs bt bw by bz "
        u"ca cd cf cg ch ci ck cl cm cn co cr cu cv cw cx cy cz de dj dk dm do dz ec ee eg er es et fi fj "
        u"fk fm fo fr ga gd ge gf gg gh gi gl gm gn gp gq gr gs gt gu gw gy hk hm hn hr ht hu id ie il im in "
        u"io iq ir is je jm jo jp ke kg kh ki km kn kp kr kw ky kz la lb lc li lk lr ls lt lu lv ly ma mc "
        u"me mg mh mm mn mo mp mq mr ms mt mu mv mw mx my mz na nc ne nf ng ni nl no np nr nu nz om pa pe pf "
        u"pg ph pk pl pm pn pr pt pw qa re ro ru rw sa sb sc sd se sg si sk sl sm sn sr ss st sv sx sy sz tc "
        u"td tg th tj tk tl tm tn to tr tt tv tw tz ua ug uk us uy uz va vc ve vg vi vn vu wf ws ye yt za zm "
        u"zw"_s);
    return known.contains(label.toString());
}

// Whether what follows a host is another abbreviation, as in "Gent.mo/Gent.ma",
// "n.ro/n.ri" or "Gent.mo/Sig.ra": a word, a dot and an ending of one to three letters
// that closes on a vowel, as the Italian word it shortens does (a file's extension,
// "listino.pdf", seldom does).
bool isAbbreviation(QStringView path)
{
    static const QRegularExpression abbreviation(uR"(^/\p{L}+\.\p{Ll}{0,2}[aeiou]$)"_s,
                                                 QRegularExpression::UseUnicodePropertiesOption);
    return abbreviation.match(path).hasMatch();
}

// Whether a host name written without a scheme, ending at `end` once trimmed, is an
// address: a standalone top-level domain, or a contextual one after two labels, before
// a port or before a path longer than the endings of "Gent.mo/a" and "Gent.mo/ma" that
// is not an abbreviation itself.
bool readsAsHost(const QRegularExpressionMatch &match, qsizetype end)
{
    const QStringView topLevelDomain = match.capturedView(u"tld"_s);
    if (isStandaloneTopLevelDomain(topLevelDomain))
        return true;
    if (!isContextualTopLevelDomain(topLevelDomain))
        return false;
    if (match.capturedView(u"labels"_s).count(u'.') >= 2 || match.capturedLength(u"port"_s) > 0)
        return true;
    constexpr qsizetype shortestPath = 4; // "/" and three characters
    const qsizetype pathStart = match.capturedStart(u"path"_s);
    if (pathStart < 0 || end - pathStart < shortestPath)
        return false;
    return !isAbbreviation(match.capturedView(u"path"_s).first(end - pathStart));
}

std::optional<QUrl> linkTarget(const QString &address, const QString &prefix)
{
    const QUrl url(prefix + address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty())
        return url;
    if (scheme == u"mailto"_s && url.path().contains(u'@'))
        return url;
    return std::nullopt;
}

QString escaped(QStringView text)
{
    QString out = text.toString().toHtmlEscaped();
    out.replace(u"\r\n"_s, u"<br>"_s);
    out.replace(u'\n', u"<br>"_s);
    out.replace(u'\r', u"<br>"_s);
    out.replace(QChar(0x2028), u"<br>"_s);
    return out;
}

// Whether the character (grapheme cluster) `cluster` is drawn as a picture.
bool isEmoji(QStringView cluster)
{
    const char32_t first = cluster.size() > 1 && cluster.at(0).isHighSurrogate()
                               ? QChar::surrogateToUcs4(cluster.at(0), cluster.at(1))
                               : cluster.at(0).unicode();
    if (u_hasBinaryProperty(UChar32(first), UCHAR_EMOJI_PRESENTATION))
        return true;
    // "❤️", "1️⃣": a character that may be either, asked for as a picture.
    return u_hasBinaryProperty(UChar32(first), UCHAR_EMOJI)
           && (cluster.contains(QChar(0xFE0F)) || cluster.contains(QChar(0x20E3)));
}

} // namespace

QList<std::pair<qsizetype, qsizetype>> emojiRuns(const QString &text)
{
    // Every emoji holds a character from U+203C up (a variation selector or the
    // picture itself): most messages are done with one look at their characters.
    constexpr char16_t firstEmojiCharacter = 0x203C;
    const bool mayHoldEmoji =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= firstEmojiCharacter; });
    QList<std::pair<qsizetype, qsizetype>> runs;
    if (!mayHoldEmoji)
        return runs;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = finder.toNextBoundary(); end != -1; start = end, end = finder.toNextBoundary()) {
        if (!isEmoji(QStringView(text).mid(start, end - start)))
            continue;
        if (!runs.isEmpty() && runs.last().second == start)
            runs.last().second = end;
        else
            runs.append({start, end});
    }
    return runs;
}

int emojiPixelSize(int textPixelSize)
{
    constexpr double emojiScale = 1.25;
    return int(std::lround(textPixelSize * emojiScale));
}

QList<TextLink> findLinks(const QString &text)
{
    // One pass over four kinds: addresses with a scheme, "www." hosts, e-mail addresses
    // and other host names, which must read as one.
    static const QRegularExpression pattern(
        uR"((?<scheme>\b(?:https?://|mailto:)[^\s<>"]+)|(?<www>\bwww\.[\w-]+(?:\.[\w-]+)+(?:[/?#][^\s<>"]*)?)|(?<mail>\b[\w.+%-]+@[\w-]+(?:\.[\w-]+)*\.\w{2,}\b)|(?<![@\w./-])(?<host>(?<labels>(?:[\w-]+\.)+)(?<tld>\p{L}{2,})(?![\w@-]|\.\w)(?<port>:\d{1,5})?(?<path>[/?#][^\s<>"]*)?))"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<TextLink> links;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart();
        const qsizetype end = trimmedEnd(text, start, match.capturedEnd());
        if (end <= start)
            continue;
        const QString address = text.mid(start, end - start);
        std::optional<QUrl> target;
        if (match.capturedLength(u"scheme"_s) > 0)
            target = linkTarget(address, {});
        else if (match.capturedLength(u"www"_s) > 0)
            target = linkTarget(address, u"http://"_s);
        else if (match.capturedLength(u"mail"_s) > 0)
            target = linkTarget(address, u"mailto:"_s);
        else if (readsAsHost(match, end))
            target = linkTarget(address, u"https://"_s);
        if (target)
            links.append(TextLink{start, end, *target});
    }
    return links;
}

bool hasAnnotations(const QString &text, const QString &highlight)
{
    return !findLinks(text).isEmpty() || !emojiRuns(text).isEmpty()
           || (!highlight.isEmpty() && !TextFolding::occurrences(text, highlight).isEmpty());
}

QString annotatedMessageText(const QString &text, const MessageTextStyle &style)
{
    const QList<TextLink> links = findLinks(text);
    const QList<std::pair<qsizetype, qsizetype>> marks =
        style.highlight.isEmpty() ? QList<std::pair<qsizetype, qsizetype>>{}
                                  : TextFolding::occurrences(text, style.highlight);

    const QList<std::pair<qsizetype, qsizetype>> emoji =
        style.textPixelSize > 0 ? emojiRuns(text) : QList<std::pair<qsizetype, qsizetype>>{};

    QList<qsizetype> cuts{0, text.size()};
    for (const TextLink &link : links)
        cuts << link.start << link.end;
    for (const auto &mark : marks)
        cuts << mark.first << mark.second;
    for (const auto &run : emoji)
        cuts << run.first << run.second;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    const QString linkOpen = u"<a href=\"%1\" style=\"color:"_s + style.link.name(QColor::HexRgb)
                             + u";text-decoration:underline\">"_s;
    const QString markOpen = u"<span style=\"background-color:"_s + style.highlightColor.name(QColor::HexArgb)
                             + u"\">"_s;
    const QString emojiOpen =
        u"<span style=\"font-size:"_s + QString::number(emojiPixelSize(style.textPixelSize)) + u"px\">"_s;
    QString html = u"<span style=\"white-space:pre-wrap\">"_s;
    html.reserve(text.size() * 2 + 160);
    auto link = links.cbegin();
    auto mark = marks.cbegin();
    auto run = emoji.cbegin();
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const qsizetype from = cuts.at(i);
        const qsizetype to = cuts.at(i + 1);
        while (link != links.cend() && link->end <= from)
            ++link;
        while (mark != marks.cend() && mark->second <= from)
            ++mark;
        while (run != emoji.cend() && run->second <= from)
            ++run;
        const bool inLink = link != links.cend() && link->start <= from;
        const bool inMark = mark != marks.cend() && mark->first <= from;
        const bool inEmoji = run != emoji.cend() && run->first <= from;
        if (inLink)
            html += linkOpen.arg(QString::fromUtf8(link->target.toEncoded()).toHtmlEscaped());
        if (inMark)
            html += markOpen;
        if (inEmoji)
            html += emojiOpen;
        html += escaped(QStringView(text).mid(from, to - from));
        if (inEmoji)
            html += u"</span>"_s;
        if (inMark)
            html += u"</span>"_s;
        if (inLink)
            html += u"</a>"_s;
    }
    html += u"</span>"_s;
    return html;
}

qsizetype annotatedPosition(const QString &text, qsizetype index)
{
    return index - QStringView(text).left(index).count(u"\r\n");
}
