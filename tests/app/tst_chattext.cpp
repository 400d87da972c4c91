// The bubble's text: links found and made safe, search folding and its marks placed
// on the original characters, emoji drawn larger, which texts need rich text at all,
// and the sentence a screen reader says for a message.

#include "text/FailureText.h"
#include "text/MessageText.h"
#include "text/SpokenMessage.h"
#include "text/TextFolding.h"

#include <QTest>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextFragment>

using namespace Qt::Literals::StringLiterals;

namespace {

using Ranges = QList<std::pair<qsizetype, qsizetype>>;

// The pieces of the rich text as a reader sees them: text, link target, marked, and
// the pixel size they are drawn at when they set one (-1: the text's).
struct Piece {
    QString text;
    QString href;
    bool marked = false;
    int pixelSize = -1;
};

// Lets Qt's own HTML importer parse the text and reads the result back from the document, so the
// tests judge what would be shown and not how the HTML is spelled. A fragment is a run of
// characters with one format: a link with a mark in its middle comes back as several pieces, which
// share the href but differ in marked.
QList<Piece> piecesOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    QList<Piece> pieces;
    // The break between two blocks belongs to no fragment, so joined pieces lose it. The tests
    // that join pieces and compare them with the source use rows without a newline.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            // A background brush of whatever colour counts as a mark; the colour itself is not
            // checked. The size needs hasProperty first, because intProperty returns 0 for a
            // property that was not set, which could not be told from a size given as 0.
            const QTextCharFormat format = fragment.fragment().charFormat();
            pieces.append({fragment.fragment().text(), format.anchorHref(),
                           format.background().style() != Qt::NoBrush,
                           format.hasProperty(QTextFormat::FontPixelSize)
                               ? format.intProperty(QTextFormat::FontPixelSize)
                               : -1});
        }
    }
    return pieces;
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot of the same name ending in _data
// first, to fill the table; the test then runs once for each row. A _data slot whose name no
// longer matches its test leaves that test without rows, and QFETCH then fails.
class TestChatText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void links_data();
    void links();
    void abbreviationsAndHosts_data();
    void abbreviationsAndHosts();
    void folding_data();
    void folding();
    void marks_data();
    void marks();
    void escapesMarkup_data();
    void escapesMarkup();
    void emoji_data();
    void emoji();
    void annotations_data();
    void annotations();
    void spoken_data();
    void spoken();
    void spokenReply_data();
    void spokenReply();
    void failedSendLine_data();
    void failedSendLine();
};

void TestChatText::links_data()
{
    // QFETCH finds a column by this name and checks its type, so both must agree with the test
    // below. The values streamed into a row follow the order in which the columns were added.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");   // the linked characters
    QTest::addColumn<QStringList>("targets"); // what they open

    QTest::newRow("none") << u"nessun indirizzo qui"_s << QStringList{} << QStringList{};
    // The full stop that closes the sentence is not part of the second address, neither in the
    // linked characters nor in the target.
    QTest::newRow("two addresses") << u"vedi https://a.it/x e http://b.com."_s
                                   << QStringList{u"https://a.it/x"_s, u"http://b.com"_s}
                                   << QStringList{u"https://a.it/x"_s, u"http://b.com"_s};
    // The closing parenthesis was opened before the address and therefore stays outside it. Only
    // the target gains the scheme; the linked characters remain those of the text. A www host gets
    // http, while a bare host name further down gets https.
    QTest::newRow("www host gets a scheme") << u"(su www.orvel.it/prezzi)"_s << QStringList{u"www.orvel.it/prezzi"_s}
                                            << QStringList{u"http://www.orvel.it/prezzi"_s};
    QTest::newRow("e-mail address") << u"scrivi a anna.b@orvel.it!"_s << QStringList{u"anna.b@orvel.it"_s}
                                    << QStringList{u"mailto:anna.b@orvel.it"_s};
    // Here the parenthesis opens inside the address, so the closing one belongs to it. The target
    // is compared in encoded form, where "à" becomes its two UTF-8 bytes, %C3%A0.
    QTest::newRow("parenthesis of its own kept") << u"https://it.wikipedia.org/wiki/Roma_(città)"_s
                                                 << QStringList{u"https://it.wikipedia.org/wiki/Roma_(città)"_s}
                                                 << QStringList{u"https://it.wikipedia.org/wiki/Roma_(citt%C3%A0)"_s};
    QTest::newRow("script scheme is no link") << u"javascript:alert(1) data:text/html,x file:///etc/passwd"_s
                                              << QStringList{} << QStringList{};
    QTest::newRow("scheme without host") << u"http:// e https://"_s << QStringList{} << QStringList{};
    QTest::newRow("host name opens over https") << u"vedi orvel.it/prezzi."_s << QStringList{u"orvel.it/prezzi"_s}
                                                << QStringList{u"https://orvel.it/prezzi"_s};
    // Port, path and query stay in the link; the comma after them does not.
    QTest::newRow("subdomain and port") << u"portale.orvel.com:8443/login?x=1, grazie"_s
                                        << QStringList{u"portale.orvel.com:8443/login?x=1"_s}
                                        << QStringList{u"https://portale.orvel.com:8443/login?x=1"_s};
    QTest::newRow("file names are no links") << u"ti mando relazione.pdf, foto.jpeg e backup.zip"_s
                                             << QStringList{} << QStringList{};
    // "md" and "sh" are country domains as well as file extensions, so a list of known top-level
    // domains would not be enough to keep these two apart from hosts.
    QTest::newRow("extension that is also a country") << u"leggi README.md e avvia setup.sh"_s
                                                      << QStringList{} << QStringList{};
    // "bene.Ci" has the shape of a host, and "ci" is a country domain too. Linking it would turn a
    // missing blank after a full stop into an address.
    QTest::newRow("sentence without a blank") << u"Va bene.Ci sentiamo domani.Grazie"_s << QStringList{}
                                              << QStringList{};
    QTest::newRow("numbers are no hosts") << u"costa 3.50 euro, versione 2.1.0"_s << QStringList{}
                                          << QStringList{};
    // The part after the @ would be a host name of its own. One entry in each list means that
    // characters already taken by the e-mail link are not offered a second time.
    QTest::newRow("e-mail host not linked twice") << u"mario.rossi@studio.it"_s
                                                  << QStringList{u"mario.rossi@studio.it"_s}
                                                  << QStringList{u"mailto:mario.rossi@studio.it"_s};
    // The same rule for a web address: the host name in its path stays part of the one link.
    QTest::newRow("host inside a web address") << u"https://a.it/vedi/orvel.it"_s
                                               << QStringList{u"https://a.it/vedi/orvel.it"_s}
                                               << QStringList{u"https://a.it/vedi/orvel.it"_s};
    // The quote ends the link, so neither it nor what follows reaches the target, which ends up in
    // an HTML attribute.
    QTest::newRow("quote in address ends it") << u"https://a.it/\"onclick=x"_s << QStringList{u"https://a.it/"_s}
                                              << QStringList{u"https://a.it/"_s};
}

void TestChatText::links()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QFETCH(QStringList, targets);
    QStringList linked;
    QStringList opened;
    for (const TextLink &link : findLinks(text)) {
        // end is one past the last linked character. In the row with two addresses the first
        // starts after "vedi ", at 5, and is 14 characters long, so end is 19 and mid(5, 14) cuts
        // it out.
        linked.append(text.mid(link.start, link.end - link.start));
        // toEncoded gives the percent-encoded form, so the comparison does not depend on how QUrl
        // would display a non-ASCII character.
        opened.append(QString::fromUtf8(link.target.toEncoded()));
    }
    // The lists are compared in order, so findLinks has to return the links as they stand in the
    // text. A failed QCOMPARE leaves the function, and the targets are then not compared.
    QCOMPARE(linked, found);
    QCOMPARE(opened, targets);
}

// The abbreviations of Italian business letters stay text; host names a reader takes
// for addresses stay links.
void TestChatText::abbreviationsAndHosts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("linked"); // empty: nothing

    // Many of these end in letters that are also a country domain, such as "mo", "ma", "ro", "to"
    // and "na", which is why the shape "label.code" alone must not make a link. The rows with a
    // slash matter because a slash after a host otherwise starts a path: "Gent.mo/ma" looks like a
    // host followed by one.
    const QStringList abbreviations{
        u"Gent.mo Sig. Bianchi,"_s, u"Gent.ma Sig.ra Rossi,"_s, u"Gent.mi clienti,"_s, u"Gent.mo/a cliente,"_s,
        u"Gent.mo/ma dottore,"_s, u"Egr. Sig./Sig.ra Conti"_s, u"Spett.le Ditta Galli"_s, u"Spett.li Ditte"_s,
        u"alla Sig.na Moretti"_s, u"Dott.ssa Ferri"_s, u"Prof.ssa Neri"_s, u"Ill.mo Presidente"_s,
        u"Preg.mo Avv. Sala"_s, u"p.es. il preventivo"_s, u"p.es il preventivo"_s, u"fattura n.ro 12"_s,
        u"f.to Paolo Rinaldi"_s, u"c.a. Ufficio acquisti"_s, u"Edilizia Rinaldi s.r.l."_s, u"Orvel S.p.A."_s,
        u"Galli s.a.s."_s, u"Conti & C. s.n.c."_s, u"carta, toner ecc."_s, u"vedi pag. 4"_s, u"all.to 2"_s,
        u"C.so Buenos Aires 3"_s, u"V.le Monza 12"_s, u"P.za Duomo 1"_s, u"P.zza Castello"_s, u"tel. 02 1234"_s,
        u"cfr. il contratto"_s, u"rif. ordine 7"_s, u"N.B. urgente"_s, u"P.S. grazie"_s, u"e.p.c. Dott. Gallo"_s,
        u"ai sensi del D.Lgs. 196/2003"_s, u"Ing. Marchi e Geom. Sala"_s, u"Rag. Colombo"_s, u"u.s. e c.m."_s,
        // Two abbreviations joined by a slash.
        u"Gent.mo/Gent.ma cliente,"_s, u"Egr.mo/Egr.ma Dottore,"_s, u"Ill.mo/Ill.ma Presidente"_s,
        u"Preg.mo/Preg.ma Avvocato"_s, u"fatture n.ro/n.ri 12 e 13"_s, u"Gent.mo/Sig.ra Conti"_s,
    };
    // The text serves as the row's name too. It goes through "%s" because addRow reads its first
    // argument as a printf format, and a percent sign in a text would otherwise be taken as a
    // placeholder.
    for (const QString &text : abbreviations)
        QTest::addRow("%s", qPrintable(text)) << text << QString();
    // A country code after one label alone could as well be an abbreviation.
    QTest::newRow("country code after one label") << u"vedi esempio.de"_s << QString();

    const QList<std::pair<QString, QString>> hosts{
        {u"scrivete a orvel.com"_s, u"orvel.com"_s},
        {u"su wikipedia.org."_s, u"wikipedia.org"_s},
        {u"rete.net/stato"_s, u"rete.net/stato"_s},
        {u"vedi orvel.it"_s, u"orvel.it"_s},
        {u"il bando su europa.eu, pag. 3"_s, u"europa.eu"_s},
        {u"comune.milano.it/tributi"_s, u"comune.milano.it/tributi"_s},
        {u"vedi comune.milano.it"_s, u"comune.milano.it"_s},
        {u"example.co.uk"_s, u"example.co.uk"_s},
        {u"example.co.uk/x"_s, u"example.co.uk/x"_s},
        {u"listino su esempio.de/prezzi"_s, u"esempio.de/prezzi"_s},
        {u"listino su esempio.de/listino.pdf"_s, u"esempio.de/listino.pdf"_s},
        {u"esempio.ch:8443"_s, u"esempio.ch:8443"_s},
        {u"shop.esempio.fr"_s, u"shop.esempio.fr"_s},
        {u"www.esempio.de"_s, u"www.esempio.de"_s},
        {u"Gent.mo Sig. Bianchi, il modulo è su orvel.it/moduli"_s, u"orvel.it/moduli"_s},
    };
    for (const auto &[text, linked] : hosts)
        QTest::addRow("%s", qPrintable(text)) << text << linked;
}

void TestChatText::abbreviationsAndHosts()
{
    QFETCH(QString, text);
    QFETCH(QString, linked);
    QStringList found;
    for (const TextLink &link : findLinks(text))
        found.append(text.mid(link.start, link.end - link.start));
    // An empty column has to become an empty list. A list holding one empty string has size 1 and
    // would not equal the empty result of a text without links.
    QCOMPARE(found, linked.isEmpty() ? QStringList{} : QStringList{linked});
}

void TestChatText::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    // Each pair is start and end, the end excluded, counted in QString's UTF-16 units of the
    // original text and not of its folded form.
    QTest::addColumn<Ranges>("ranges");

    // "Città" takes 0 to 5, the comma and blank 5 and 6, "CITTA" 7 to 12, and after " e " the last
    // word 15 to 20.
    QTest::newRow("case and accents") << u"Città, CITTA e città"_s << u"citta"_s << Ranges{{0, 5}, {7, 12}, {15, 20}};
    QTest::newRow("accented query") << u"perche PERCHÉ"_s << u"perché"_s << Ranges{{0, 6}, {7, 13}};
    // The search goes on behind a hit: after {0, 2} it resumes at 2, so {1, 3} is not reported.
    QTest::newRow("never overlapping") << u"aaaa"_s << u"aa"_s << Ranges{{0, 2}, {2, 4}};
    // A decomposed accent belongs to its letter, so the mark covers both.
    QTest::newRow("combining mark kept with its letter") << u"cafe\u0301!"_s << u"cafe"_s << Ranges{{0, 5}};
    // The folded text has seven letters and the original six. The hit has to be mapped back, or
    // its end would lie one past the end of the text.
    QTest::newRow("sharp s folds to ss") << u"Straße"_s << u"strasse"_s << Ranges{{0, 6}};
    // "ß" folds to two letters: two hits inside one character make one mark.
    QTest::newRow("one character marked once") << u"ß"_s << u"s"_s << Ranges{{0, 1}};
    // The emoji is one character but two UTF-16 units, so the blank stands at 2 and the word
    // begins at 3.
    QTest::newRow("astral characters keep their place") << u"😀 ciao"_s << u"CIAO"_s << Ranges{{3, 7}};
    // Folding drops accents, which leaves nothing of this query. It must then find nothing,
    // instead of an empty match at each position.
    QTest::newRow("query of marks only") << u"a\u0301"_s << u"\u0301"_s << Ranges{};
    QTest::newRow("no hit") << u"buongiorno"_s << u"sera"_s << Ranges{};
}

// Compares offsets only; that marks land on the right characters once the text is HTML is what
// marks() checks.
void TestChatText::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(Ranges, ranges);
    QCOMPARE(TextFolding::occurrences(text, query), ranges);
}

void TestChatText::marks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QStringList>("linked");

    QTest::newRow("nothing to mark") << u"Ciao Città"_s << QString() << QStringList{} << QStringList{};
    // The hits keep the spelling of the text, not that of the query.
    QTest::newRow("accents ignored") << u"Ciao Città e città"_s << u"citta"_s
                                     << QStringList{u"Città"_s, u"città"_s} << QStringList{};
    // A mark inside a link splits neither: both show on the same characters.
    QTest::newRow("mark inside a link") << u"vai su https://orvel.it/città ora"_s << u"CITTA"_s
                                        << QStringList{u"città"_s}
                                        << QStringList{u"https://orvel.it/"_s, u"città"_s};
    // The mark starts in the link and ends behind it, so the text falls into four pieces: linked,
    // linked and marked ("it"), marked only (" fi"), and plain ("ne").
    QTest::newRow("mark across a link's end") << u"www.orvel.it fine"_s << u"it fi"_s
                                              << QStringList{u"it"_s, u" fi"_s} << QStringList{u"www.orvel."_s, u"it"_s};
}

void TestChatText::marks()
{
    QFETCH(QString, text);
    QFETCH(QString, highlight);
    QFETCH(QStringList, marked);
    QFETCH(QStringList, linked);
    // textPixelSize keeps its default here, since the rows contain no emoji and this test does not
    // look at sizes.
    MessageTextStyle style;
    style.link = QColor(0x0a6cd8);
    style.highlight = highlight;
    style.highlightColor = QColor(0xffd60a);

    QStringList shownMarked;
    QStringList shownLinked;
    QString shown;
    for (const Piece &piece : piecesOf(annotatedMessageText(text, style))) {
        // The joined pieces must give back the source, which shows that cutting the text at marks
        // and links neither loses nor repeats a character. A piece that is both marked and linked
        // goes into both lists.
        shown += piece.text;
        if (piece.marked)
            shownMarked.append(piece.text);
        if (!piece.href.isEmpty())
            shownLinked.append(piece.text);
    }
    QCOMPARE(shown, text);
    QCOMPARE(shownMarked, marked);
    QCOMPARE(shownLinked, linked);
}

void TestChatText::escapesMarkup_data()
{
    QTest::addColumn<QString>("text");

    // HTML folds runs of blanks and newlines into one blank, so besides the tags and the ampersand
    // this row tests that the line break and the double blanks survive the conversion.
    QTest::newRow("tags and entities") << u"<b>no</b> & <a href=\"javascript:x\">qui</a>\n<img src=x>  due  spazi"_s;
    // The emoji's own span around the text's: the text's stays text.
    QTest::newRow("markup around emoji") << u"<span style=\"font-size:40px\">🙂</span><a href=\"x\">👍</a>"_s;
    // "&amp;" has to come back as these five characters. If the ampersand were not escaped, the
    // importer would decode them to a single one.
    QTest::newRow("markup inside an emoji run") << u"🙂<b>😀</b>&amp;🎉"_s;
}

void TestChatText::escapesMarkup()
{
    QFETCH(QString, text);
    MessageTextStyle style;
    style.link = Qt::blue;
    style.textPixelSize = 13;
    // toPlainText turns the document's line separators and no-break spaces back into newlines and
    // ordinary blanks, so the result can equal the source whichever way the HTML carried them.
    QTextDocument document;
    document.setHtml(annotatedMessageText(text, style));
    QCOMPARE(document.toPlainText(), text);
    for (const Piece &piece : piecesOf(annotatedMessageText(text, style))) {
        // None of the rows holds an address that findLinks should accept, so a href could only
        // come from an <a> in the text that was taken as markup.
        QVERIFY2(piece.href.isEmpty(), qPrintable(piece.href));
        // A size of 40 here would mean that the span typed in the text had been obeyed. A quarter
        // more than 13 is no whole number (16.25), so the allowed size is asked of emojiPixelSize.
        QVERIFY2(piece.pixelSize == -1 || piece.pixelSize == emojiPixelSize(13), qPrintable(piece.text));
    }
}

void TestChatText::emoji_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("enlarged");

    QTest::newRow("none") << u"Ci vediamo domani alle 10."_s << QStringList{};
    QTest::newRow("at the end") << u"Allora aspettiamo la bozza 🙂"_s << QStringList{u"🙂"_s};
    // Two emoji side by side form one piece; the words between them and the last one start a new
    // piece.
    QTest::newRow("neighbours joined") << u"Bravi 👍👍 grazie 🎉"_s << QStringList{u"👍👍"_s, u"🎉"_s};
    QTest::newRow("only emoji") << u"😀"_s << QStringList{u"😀"_s};
    // The heart is drawn as text by default, and the variation selector behind it asks for the
    // picture. The selector is part of the enlarged piece, so the expected string contains it too.
    QTest::newRow("asked for as a picture") << u"Ti ❤️ tanto"_s << QStringList{u"❤️"_s};
    // These characters have an emoji form but are not followed by the selector, so they keep the
    // text's size.
    QTest::newRow("text by default") << u"© 2026 Orvel™ ✔ ‼"_s << QStringList{};
    QTest::newRow("symbols that are no emoji") << u"→ ★ ✓ € ½"_s << QStringList{};
    // A keycap is a digit, the variation selector and the enclosing key. The digit alone is no
    // emoji, as the "2" in the same row shows.
    QTest::newRow("keycap") << u"Premi 1️⃣ poi 2"_s << QStringList{u"1️⃣"_s};
    // A flag consists of two regional letters that have to stay together in one piece.
    QTest::newRow("flag") << u"Consegna in 🇮🇹"_s << QStringList{u"🇮🇹"_s};
    // The skin tone is a character of its own after the thumb, and the family is three people held
    // together by zero-width joiners. Each sequence must come out whole.
    QTest::newRow("skin tone and family") << u"👍🏽 e 👨‍👩‍👧"_s << QStringList{u"👍🏽"_s, u"👨‍👩‍👧"_s};
    // Marks and links cut a run; each piece keeps the emoji's size.
    QTest::newRow("in a link") << u"vedi https://orvel.it/🙂 ora"_s << QStringList{u"🙂"_s};
}

// Emoji among the words are drawn a quarter larger than the text, and nothing else is.
void TestChatText::emoji()
{
    QFETCH(QString, text);
    QFETCH(QStringList, enlarged);
    MessageTextStyle style;
    style.link = QColor(0x0a6cd8);
    style.textPixelSize = 16;
    // 16 plus a quarter is 20, the number the loop below relies on to tell enlarged pieces from
    // the others.
    QCOMPARE(emojiPixelSize(style.textPixelSize), 20);

    QStringList shownEnlarged;
    QString shown;
    for (const Piece &piece : piecesOf(annotatedMessageText(text, style))) {
        shown += piece.text;
        // A piece that is not enlarged must set no size at all, so it follows the size of the text
        // around it.
        if (piece.pixelSize == 20)
            shownEnlarged.append(piece.text);
        else
            QCOMPARE(piece.pixelSize, -1);
    }
    QCOMPARE(shown, text);
    QCOMPARE(shownEnlarged, enlarged);
    // Ties the two functions together: without a search, hasAnnotations must be true exactly when
    // there is an emoji to enlarge or a link to show. If it said false for such a text, the text
    // would be drawn plain and lose them.
    QCOMPARE(hasAnnotations(text, {}), !enlarged.isEmpty() || !findLinks(text).isEmpty());
}

void TestChatText::annotations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<bool>("rich");

    QTest::newRow("plain") << u"Ci vediamo domani alle 10."_s << QString() << false;
    QTest::newRow("file name") << u"Ti mando relazione.pdf"_s << QString() << false;
    // Plain drawing shows tags as they were typed, so markup in a message is no reason for rich
    // text.
    QTest::newRow("markup is text") << u"<b>grassetto</b> <a href=\"x\">qui</a>"_s << QString() << false;
    QTest::newRow("web address") << u"vedi https://orvel.it"_s << QString() << true;
    QTest::newRow("host name") << u"vedi orvel.it"_s << QString() << true;
    QTest::newRow("e-mail address") << u"scrivi a anna@orvel.it"_s << QString() << true;
    // The query is folded here as well: "CITTA" hits "città". With the next row this shows that it
    // is the hit and not the presence of a query that counts.
    QTest::newRow("search mark") << u"La città"_s << u"CITTA"_s << true;
    QTest::newRow("search without a hit") << u"La città"_s << u"paese"_s << false;
    QTest::newRow("emoji") << u"Perfetto 👍"_s << QString() << true;
    QTest::newRow("symbol drawn as text") << u"Orvel® → sede"_s << QString() << false;
}

// Only texts with a link, an emoji or a mark need rich text; the others are drawn plain.
void TestChatText::annotations()
{
    QFETCH(QString, text);
    QFETCH(QString, highlight);
    QFETCH(bool, rich);
    QCOMPARE(hasAnnotations(text, highlight), rich);
}

void TestChatText::spoken_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isEdited");
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<QList<SpokenMessage::Reaction>>("reactions");
    QTest::addColumn<QString>("expected");

    // Shared by the rows without reactions, whose sentence then ends before "Reazioni".
    const QList<SpokenMessage::Reaction> none;
    // The text has no closing mark, so a full stop is added before the time. An empty delivery
    // leaves no gap in the sentence.
    QTest::newRow("someone's, with a reaction")
        << u"Anna Bianchi"_s << u"Allora aspettiamo la bozza"_s << false << QString()
        << QList<SpokenMessage::Reaction>{{u"❤️"_s, 1}}
        << u"Anna Bianchi: Allora aspettiamo la bozza. 15:03. Reazioni: ❤️ 1"_s;
    // The text already ends in a full stop and gets no second one; the "!" of the next row counts
    // as an ending too.
    QTest::newRow("own, read") << u"Tu"_s << u"Ci sono."_s << false << u"Letto"_s << none
                               << u"Tu: Ci sono. 15:03. Letto."_s;
    QTest::newRow("own, edited, sending") << u"Tu"_s << u"Arrivo!"_s << true << u"Invio in corso"_s << none
                                          << u"Tu: Arrivo! 15:03, modificato. Invio in corso."_s;
    QTest::newRow("several reactions")
        << u"Marco"_s << u"Fatto"_s << false << QString()
        << QList<SpokenMessage::Reaction>{{u"👍"_s, 3}, {u"😂"_s, 1}}
        << u"Marco: Fatto. 15:03. Reazioni: 👍 3, 😂 1"_s;
    // Blanks at both ends are trimmed, so the added full stop follows the last word directly; the
    // newline inside stays.
    QTest::newRow("lines and spaces kept inside") << u"Anna"_s << u"  prima\nseconda  "_s << false << QString() << none
                                                  << u"Anna: prima\nseconda. 15:03."_s;
}

// Author, text, time, state, reactions: one sentence in that order.
void TestChatText::spoken()
{
    QFETCH(QString, author);
    QFETCH(QString, text);
    QFETCH(bool, isEdited);
    QFETCH(QString, delivery);
    QFETCH(QList<SpokenMessage::Reaction>, reactions);
    QFETCH(QString, expected);
    // The braces fill the fields by position, so a field added or moved in SpokenMessage before
    // reactions would shift these values. The answered message is not given, and the sentence then
    // has no "in risposta a".
    QCOMPARE(spokenMessage({author, text, u"15:03"_s, isEdited, delivery, reactions}), expected);
}

void TestChatText::spokenReply_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("someone's message") << u"Mario Rossi"_s << false
                                       << u"Anna Bianchi, in risposta a Mario Rossi «Mando la bozza domani»: "
                                          u"Allora aspettiamo. 15:03."_s;
    // An empty author stands for the user and is spoken as "te".
    QTest::newRow("one's own message") << QString() << false
                                       << u"Anna Bianchi, in risposta a te «Mando la bozza domani»: "
                                          u"Allora aspettiamo. 15:03."_s;
    // The test still passes the quoted text for this row, so it also proves that a deleted
    // message's words are not read out.
    QTest::newRow("a deleted message") << u"Mario Rossi"_s << true
                                       << u"Anna Bianchi, in risposta a Mario Rossi (messaggio eliminato): "
                                          u"Allora aspettiamo. 15:03."_s;
}

// A reply says whom and what it answers before its own text, as its quote stands above it.
void TestChatText::spokenReply()
{
    QFETCH(QString, author);
    QFETCH(bool, deleted);
    QFETCH(QString, expected);
    SpokenMessage message;
    message.author = u"Anna Bianchi"_s;
    message.text = u"Allora aspettiamo"_s;
    message.time = u"15:03"_s;
    // The quoted text ends in a blank that the expected sentences lack: the quote is trimmed
    // before the closing mark.
    message.answered = SpokenMessage::Answered{author, u"Mando la bozza domani "_s, deleted};
    QCOMPARE(spokenMessage(message), expected);
}

void TestChatText::failedSendLine_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("line");

    // The program's own cause goes on in lower case after the colon, as Italian writes it.
    QTest::newRow("not connected") << u"Non sei collegato al server."_s
                                   << u"Non inviato: non sei collegato al server."_s;
    QTest::newRow("too long") << u"Il messaggio è troppo lungo (al massimo 4000 caratteri)."_s
                              << u"Non inviato: il messaggio è troppo lungo (al massimo 4000 caratteri)."_s;
    // Only the first letter changes, and the apostrophe after it does not keep the article from
    // being recognised.
    QTest::newRow("apostrophe") << u"L'indirizzo del server non è valido."_s
                                << u"Non inviato: l'indirizzo del server non è valido."_s;
    QTest::newRow("unknown code") << u"Errore del server (chiuso)."_s << u"Non inviato: errore del server (chiuso)."_s;
    // A message the server wrote keeps its letters: its first word may be a name.
    QTest::newRow("server's message") << u"Orvel ha chiuso la conversazione."_s
                                      << u"Non inviato: Orvel ha chiuso la conversazione."_s;
    QTest::newRow("server's accented capital") << u"È scaduta la sessione."_s
                                               << u"Non inviato: È scaduta la sessione."_s;
    QTest::newRow("acronym kept") << u"HTTP 503 dal proxy."_s << u"Non inviato: HTTP 503 dal proxy."_s;
    // Dropping the advice and lowering the first letter are separate steps: the final "Riprova."
    // goes, while the capital of the server's text stays.
    QTest::newRow("server's message with advice") << u"Orvel è in manutenzione. Riprova."_s
                                                  << u"Non inviato: Orvel è in manutenzione."_s;
    // The row's own "Riprova" stands beside the line: the cause does not say it again.
    QTest::newRow("time-out") << u"Il server non ha risposto in tempo. Riprova."_s
                              << u"Non inviato: il server non ha risposto in tempo."_s;
    // Advice with more to it stays.
    QTest::newRow("rate limited") << u"Troppi tentativi. Riprova tra qualche minuto."_s
                                  << u"Non inviato: troppi tentativi. Riprova tra qualche minuto."_s;
    // Without a cause the colon goes too, and the line is a complete sentence by itself.
    QTest::newRow("no reason") << QString() << u"Non inviato."_s;
}

void TestChatText::failedSendLine()
{
    QFETCH(QString, reason);
    QFETCH(QString, line);
    // The slot has the same name as the function under test and hides it inside the class; without
    // the leading :: the call would look up the slot, which takes no argument.
    QCOMPARE(::failedSendLine(reason), line);
}

// Supplies main with the application object and runs the slots. The moc output is included below
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChatText)

#include "tst_chattext.moc"
