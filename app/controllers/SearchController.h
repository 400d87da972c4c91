#pragma once

#include "controllers/CurrentSession.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppModel;
class ChatSession;

// The search of one chat screen: open or closed, the text, the matching messages
// (oldest first, as message-list keys) and the active one. Only a change of the text
// resets the active match, to the newest; the matches themselves follow the chat.
class SearchController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString conversationID READ conversationID WRITE setConversationID NOTIFY conversationIDChanged)
    Q_PROPERTY(bool searching READ isSearching NOTIFY searchingChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString trimmedQuery READ trimmedQuery NOTIFY queryChanged)
    Q_PROPERTY(QStringList matches READ matches NOTIFY matchesChanged)
    Q_PROPERTY(int count READ count NOTIFY matchesChanged)
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY matchesChanged)
    // 1-based, 0 without matches.
    Q_PROPERTY(int position READ position NOTIFY matchesChanged)
    Q_PROPERTY(QString activeKey READ activeKey NOTIFY matchesChanged)
    Q_PROPERTY(bool hasOlder READ hasOlder NOTIFY matchesChanged)
    // The bar shows its counter or notice: the text without spaces and tabs at its ends
    // is not empty (line breaks count).
    Q_PROPERTY(bool showsStatus READ showsStatus NOTIFY queryChanged)

public:
    explicit SearchController(QObject *parent = nullptr);

    AppModel *model() const { return m_current.model(); }
    void setModel(AppModel *model);
    QString conversationID() const { return m_conversationID; }
    void setConversationID(const QString &conversationID);
    bool isSearching() const { return m_searching; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString trimmedQuery() const;
    QStringList matches() const { return m_matches; }
    int count() const { return int(m_matches.size()); }
    int activeIndex() const;
    int position() const { return m_matches.isEmpty() ? 0 : activeIndex() + 1; }
    QString activeKey() const;
    bool hasOlder() const;
    bool showsStatus() const;

    // The toolbar button and Ctrl+F; closing empties the text.
    Q_INVOKABLE void toggle();
    // "Fine" and Escape.
    Q_INVOKABLE void close();
    // -1 to the older match, +1 to the newer, wrapping around.
    Q_INVOKABLE void step(int direction);
    Q_INVOKABLE void loadOlder();

Q_SIGNALS:
    void modelChanged();
    void conversationIDChanged();
    void searchingChanged();
    void queryChanged();
    void matchesChanged();
    // The user asked for another match, whether or not there is one.
    void stepped();

private:
    void recompute();

    CurrentSession m_current;
    QString m_conversationID;
    bool m_searching = false;
    QString m_query;
    int m_match = 0;
    QStringList m_matches;
};
