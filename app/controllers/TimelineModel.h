#pragma once

#include "controllers/CurrentSession.h"
#include "controllers/WallClockTimer.h"
#include "model/User.h"
#include "state/TimelineBuilder.h"

#include <QAbstractListModel>
#include <QColor>
#include <QLocale>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class AppModel;
class ChatSession;
struct ChatState;

// One conversation's timeline for the message list, newest row first (the list grows
// from the bottom). Every change of the chat state updates the timeline by what
// changed, and the rows follow: an incoming message inserts its row and touches at
// most the one before it. What the timeline rebuilds, or a change of what rows show
// beside their entries (names, the day), makes the rows again and applies a keyed
// difference (remove, move, insert, change). Either way a row keeps its place and
// delegate when its message is acknowledged, edited or reacted to.
//
// Rows of one's own messages are keyed by the client identifier, which the stored
// message shares with its outbox entry; other people's by author and client
// identifier, since clients choose those identifiers and two of them may pick one.
class TimelineModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString conversationID READ conversationID WRITE setConversationID NOTIFY conversationIDChanged)
    // Marked in the message texts; empty: nothing.
    Q_PROPERTY(QString highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY colorsChanged)
    // The size the bubbles draw their text at, which sets the size of its emoji.
    Q_PROPERTY(int textPixelSize READ textPixelSize WRITE setTextPixelSize NOTIFY textPixelSizeChanged)
    // Highest seq counted as seen at the bottom of the list.
    Q_PROPERTY(qint64 seenSeq READ seenSeq WRITE setSeenSeq NOTIFY seenSeqChanged)
    // Read position after which the unread divider stands, fixed when the screen is
    // made (-1: none); only a sent message takes it away.
    Q_PROPERTY(qint64 unreadAfter READ unreadAfter NOTIFY unreadAfterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString lastKey READ lastKey NOTIFY contentChanged)
    Q_PROPERTY(bool lastIsMine READ lastIsMine NOTIFY contentChanged)
    Q_PROPERTY(qint64 lastSeq READ lastSeq NOTIFY lastSeqChanged)
    Q_PROPERTY(qint64 newCount READ newCount NOTIFY contentChanged)
    Q_PROPERTY(bool hasMoreHistory READ hasMoreHistory NOTIFY contentChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY loadingChanged)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY contentChanged)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY contentChanged)
    Q_PROPERTY(QStringList typingNames READ typingNames NOTIFY contentChanged)
    Q_PROPERTY(QString typingText READ typingText NOTIFY contentChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        KindRole,
        DayLabelRole,
        UnreadTextRole,
        ClientIDRole,
        SeqRole,
        TextRole,
        RichTextRole,
        AuthorNameRole,
        IsMineRole,
        ShowsAuthorRole,
        ContinuesRole,
        DeliveryRole,
        FailedLineRole,
        HasQuoteRole,
        QuoteSeqRole,
        QuoteTextRole,
        QuoteDeletedRole,
        QuoteAuthorRole,
        ReservesAvatarRole,
        AvatarNameRole,
        AvatarSeedRole,
        AvatarPhotoRole,
        HasAvatarRole,
        IsEditedRole,
        IsDeletedRole,
        ReactionsRole,
        MyReactionRole,
        CanChangeRole,
        TimeLabelRole,
        FullDateRole,
        SpokenRole,
        LinksRole,
    };
    Q_ENUM(Role)

    enum Kind { Day, Unread, Message };
    Q_ENUM(Kind)

    // The identifiers of the rows that are not messages.
    static inline const QString unreadKey = QStringLiteral("non-letti");
    // The rows show at most this many of the newest cached messages, more as the reader
    // goes back a step at a time, and this many again once back at the bottom: a long
    // stay in a busy conversation costs neither time nor memory per row.
    static constexpr qsizetype recentMessages = 200;
    static constexpr qsizetype olderStep = 100;

    explicit TimelineModel(QObject *parent = nullptr);
    ~TimelineModel() override;

    AppModel *model() const { return m_current.model(); }
    void setModel(AppModel *model);
    QString conversationID() const { return m_conversationID; }
    void setConversationID(const QString &conversationID);
    QString highlight() const { return m_highlight; }
    void setHighlight(const QString &highlight);
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor &color);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor &color);
    int textPixelSize() const { return m_textPixelSize; }
    void setTextPixelSize(int pixelSize);
    qint64 seenSeq() const { return m_seenSeq; }
    void setSeenSeq(qint64 seq);
    qint64 unreadAfter() const { return m_unreadAfter.value_or(-1); }

    int count() const { return int(m_rows.size()); }
    QString lastKey() const;
    bool lastIsMine() const;
    qint64 lastSeq() const { return m_lastSeq; }
    qint64 newCount() const;
    bool hasMoreHistory() const;
    bool isLoadingOlder() const;
    bool isGroup() const;
    QString emptyDescription() const;
    QStringList typingNames() const { return m_typingNames; }
    QString typingText() const;

    // The row of a key, or -1.
    Q_INVOKABLE int indexOfKey(const QString &key) const;
    // What a screen reader says of the message row with this key; empty: no such row.
    Q_INVOKABLE QString spokenOf(const QString &key) const;
    // The row of the cached message `seq`, or -1 when it is not cached.
    Q_INVOKABLE int indexOfSeq(qint64 seq) const;
    // Marks the current last seq as seen.
    Q_INVOKABLE void markSeen();
    Q_INVOKABLE void clearUnreadMarker();
    // The older step: more of the cached messages, else the server's next page.
    Q_INVOKABLE void loadOlder();
    // The server's next older page, whatever the rows show.
    Q_INVOKABLE void fetchHistory();
    // Back at the bottom: only the recent messages stay in rows.
    Q_INVOKABLE void keepRecent();
    // Widens the rows to the cached message with this key; false when none has it.
    Q_INVOKABLE bool reveal(const QString &key);
    Q_INVOKABLE bool revealSeq(qint64 seq);

    // The key a message row has; one's own outbox entry and stored message share it.
    static QString messageKey(const TimelineMessage &message);
    static QString messageKey(bool isMine, const QString &authorID, const QString &clientID);
    static QString typingNotice(const QStringList &names);
    static QString unreadText(qint64 count);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Rebuilds the rows from this state; a change of the session's state comes here.
    void showState(const ChatState &state);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void modelChanged();
    void conversationIDChanged();
    void highlightChanged();
    void colorsChanged();
    void textPixelSizeChanged();
    void seenSeqChanged();
    void unreadAfterChanged();
    void countChanged();
    void contentChanged();
    void loadingChanged();
    void lastSeqChanged();
    // Messages of others came into the conversation on screen: how many, and what a
    // screen reader says of the newest.
    void messagesArrived(int count, const QString &newestSpoken);

private:
    struct Row {
        QString key;
        TimelineEntry entry = TimelineEntry::unread(0);
        QString dayLabel;
        QString authorName;
        // Who wrote it, as a screen reader says it: "Tu" for one's own, else as the
        // author line shows it.
        QString speaker;
        QString quoteAuthor;
        bool quoteIsMine = false;
        bool reservesAvatar = false;
        std::optional<User> avatar;
        QVariantList reactions;
        QString myReaction;
        // Made on first read and kept while the row's content stays the same.
        mutable QString richText;
        mutable bool richTextMade = false;
        mutable QString timeLabel;
        mutable QString fullDate;
        mutable QString spoken;

        bool sameContent(const Row &other) const;
    };

    // What rows show from the state beside their entries.
    struct RowContext {
        QMap<QString, User> users;
        std::optional<User> me;
        QString organization;
        bool group = false;
        QDate today;
        QTimeZone zone;
        QLocale locale;

        RowContext() = default;
        RowContext(const ChatState &state, const QString &conversationID, QDate today, const QTimeZone &zone);
        bool isSharedWith(const RowContext &other) const;
    };

    ChatSession *session() const { return m_current.session(); }
    void rebuild();
    Row makeRow(const TimelineEntry &entry, const ChatState &state, const QDateTime &now) const;
    QList<Row> makeRows(const ChatState &state, const QDateTime &now) const;
    void follow(const TimelineBuilder::Changes &changes, const ChatState &state, const QDateTime &now);
    bool revealWhere(const std::function<bool(const ChatMessage &, bool isMine)> &wanted);
    // How many of the newest cached messages the rows hold now.
    qsizetype shownMessages(const ChatState &state) const;
    void apply(QList<Row> rows);
    QString richText(const Row &row) const;
    static QString timeLabel(const Row &row);
    static QString fullDate(const Row &row);
    static QString spoken(const Row &row);
    void refreshRichText();
    void aimAtChangesClosing(const QDateTime &now);
    void reportArrivals(const ChatState &state, qint64 after);
    // The system's zone; it is looked up again at most once a second, since the
    // look-up reads files and messages come in bursts.
    QTimeZone systemZone();

    CurrentSession m_current;
    QString m_conversationID;
    QString m_highlight;
    QColor m_linkColor{0x0a, 0x6c, 0xd8};
    QColor m_highlightColor{0xff, 0xd6, 0x0a};
    int m_textPixelSize = 0;
    qint64 m_seenSeq = 0;
    qint64 m_lastSeq = 0;
    qsizetype m_window = recentMessages;
    std::optional<qint64> m_unreadAfter;
    bool m_complete = false;
    bool m_unreadFixed = false;
    // Whether m_lastSeq is the conversation's, so that what comes after it is new.
    bool m_lastSeqKnown = false;
    TimelineBuilder m_timeline;
    RowContext m_rowContext;
    QList<Row> m_rows; // newest first: entry i of n in row n - 1 - i
    QStringList m_typingNames;
    WallClockTimer m_midnight;
    WallClockTimer m_changesClose;
    QDateTime m_dayStart; // of the rows' today, in UTC
    QDateTime m_nextMidnight;
    QTimeZone m_zone;
    std::optional<std::chrono::steady_clock::time_point> m_zoneFound;
};
