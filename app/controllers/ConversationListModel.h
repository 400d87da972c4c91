#pragma once

#include "controllers/CurrentSession.h"
#include "controllers/KeyedListModel.h"
#include "controllers/WallClockTimer.h"
#include "state/ChatState.h"

#include <QCollatorSortKey>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class AppModel;

// The sidebar's conversations: the chat state's order (newest last message first),
// kept to those that pass the filter and the search, one row per conversation with
// what its row shows. Follows the current session's chat state and recomputes only
// what a change touched.
class ConversationListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(Filter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(EmptyState emptyState READ emptyState NOTIFY emptyStateChanged)
    // The labels of the filters, in their order.
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT)

public:
    // The segments of the filter, in their order.
    enum Filter { All, Unread, Groups };
    Q_ENUM(Filter)

    // What the empty list says, the first that applies.
    enum EmptyState { NotEmpty, NoSearchResults, AllRead, NoGroups, NoClients };
    Q_ENUM(EmptyState)

    enum PreviewStyle { MessagePreview, DeletedPreview, TypingPreview, NoMessagePreview };
    Q_ENUM(PreviewStyle)

    enum Roles {
        ConversationIDRole = Qt::UserRole + 1,
        TitleRole,
        IsGroupRole,
        AvatarSeedRole,
        IsOnlineRole,
        TimeLabelRole,
        UnreadRole,
        BadgeRole,
        UnreadLabelRole,
        ShowsTicksRole,
        DeliveryRole,
        PreviewRole,
        PreviewStyleRole,
    };

    // What one row shows.
    struct Row {
        QString title;
        bool isGroup = false;
        QString avatarSeed;
        bool isOnline = false;
        QString timeLabel; // empty without a last message
        qint64 unread = 0;
        bool showsTicks = false;
        int delivery = 0; // a DeliveryState
        QString preview;
        PreviewStyle previewStyle = NoMessagePreview;

        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit ConversationListModel(QObject *parent = nullptr);
    ~ConversationListModel() override;

    AppModel *model() const;
    void setModel(AppModel *model);
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);
    EmptyState emptyState() const;

    // The filter whose label is `label`; none for any other text.
    static std::optional<Filter> filterNamed(const QString &label);
    static QString filterLabel(Filter filter);
    static QStringList filterLabels();

    // Shows `state` as it is at `now`; what the session's changes call. The state must
    // stay alive until the next update, as the session's own state does.
    void update(const ChatState &state, const QDateTime &now = QDateTime::currentDateTimeUtc());
    const Row *row(const QString &conversationID) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void modelChanged();
    void searchChanged();
    void filterChanged();
    void emptyStateChanged();

public:
    // One conversation as the list keeps it.
    struct Entry;

private:
    void refreshFromSession();
    const ChatState &shownState() const;
    const ChatState &followedState() const;
    void show(const ChatState &state, const QDateTime &now);
    std::vector<Entry *> updateEntries(const ChatState &state, const QDateTime &now);
    void forget(Entry *entry);
    void computeRow(Entry &entry, const ChatState &state, const QDateTime &now);
    bool matchesFilter(const Entry &entry) const;
    bool matchesQuery(Entry &entry, const ChatState &state);
    bool titleOrPeopleMatch(Entry &entry);
    bool messagesMatch(Entry &entry, const QList<ChatMessage> &messages);
    QString foldedName(const QString &userID);
    void placeAgain(const std::vector<Entry *> &moved);
    void applyRows(const ChatState &state, bool rematchAll);

    CurrentSession m_current;
    // The state last given to `update`; none while the model follows a session.
    const ChatState *m_state = nullptr;
    QString m_search;
    QString m_foldedQuery;
    Filter m_filter = All;
    EmptyState m_emptyState = NoClients;

    // Every conversation of the state, listed or not; by id, in the state's order (by
    // id) and in the list's order.
    QHash<QString, std::shared_ptr<Entry>> m_entries;
    std::vector<Entry *> m_byID;
    std::vector<Entry *> m_order;
    // What of the last state every row depends on.
    std::optional<User> m_me;
    QMap<QString, User> m_users;
    QSet<QString> m_online;
    QMap<QString, QMap<QString, QDateTime>> m_typing;
    // The rows made anew with other values since they were last shown.
    QSet<QString> m_changed;
    QDate m_day;
    WallClockTimer m_midnight;
    bool m_staffOnline = false;
    QSet<QString> m_onlineClients;
    // Search aids that depend on the users alone.
    QHash<QString, QString> m_foldedNames;
    QHash<QString, QList<QString>> m_clientPeople;
};
