#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class AppModel;
class ChatSession;
class QQuickTextDocument;

// The composer of one chat screen: the text (the conversation's draft, or the text of
// the message being corrected), the reply and edit targets, sending and saving, and
// what the keys of the field do.
class ComposerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_MOC_INCLUDE(<QQuickTextDocument>)
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString conversationID READ conversationID WRITE setConversationID NOTIFY conversationIDChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY textChanged)
    Q_PROPERTY(QString overLimitText READ overLimitText NOTIFY textChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY targetChanged)
    Q_PROPERTY(bool hasBanner READ hasBanner NOTIFY targetChanged)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY targetChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY targetChanged)
    Q_PROPERTY(QString replyKey READ replyKey NOTIFY targetChanged)
    Q_PROPERTY(QString editingKey READ editingKey NOTIFY targetChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY targetChanged)
    // The field as assistive technology names and describes it: a reply says whom it
    // answers, and what.
    Q_PROPERTY(QString fieldName READ fieldName NOTIFY targetChanged)
    Q_PROPERTY(QString fieldDescription READ fieldDescription NOTIFY targetChanged)
    Q_PROPERTY(QString sendHelp READ sendHelp NOTIFY targetChanged)
    Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY targetChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY textChanged)

public:
    // What a key press in the field comes to.
    enum KeyResult { Ignored, Handled, LineBreak };
    Q_ENUM(KeyResult)

    explicit ComposerController(QObject *parent = nullptr);
    ~ComposerController() override;

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    QString conversationID() const { return m_conversationID; }
    void setConversationID(const QString &conversationID);

    QString text() const;
    bool canSend() const;
    QString overLimitText() const;
    bool isEditing() const { return m_editing.has_value(); }
    bool hasBanner() const { return m_editing || m_replyTo; }
    QString bannerTitle() const;
    QString bannerText() const;
    QString replyKey() const { return m_replyTo ? m_replyTo->key : QString(); }
    QString editingKey() const { return m_editing ? m_editing->key : QString(); }
    QString placeholder() const;
    QString fieldName() const;
    QString fieldDescription() const;
    QString sendHelp() const;
    QString sendLabel() const;
    QString failure() const { return m_failure.value_or(QString()); }
    bool isSaving() const { return m_saving; }

    // Every change the user makes to the field.
    Q_INVOKABLE void setText(const QString &text);
    // The field's text exactly as typed, read from its document: the field's own
    // `text` turns a no-break space into a plain one.
    Q_INVOKABLE static QString typedText(QQuickTextDocument *document);
    // Return and the send button.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();
    // Starts a reply or an edit of the message-list row with this key.
    Q_INVOKABLE void reply(const QString &key);
    Q_INVOKABLE void edit(const QString &key);
    // Escape: handled only with a target to drop.
    Q_INVOKABLE bool handleEscape();
    // Up arrow in an empty field: edits the newest message one may still change.
    Q_INVOKABLE bool editLast();
    // Return and keypad Enter submit (nothing while an input method composes), with
    // Alt or Shift they break the line; Escape and Up as above.
    Q_INVOKABLE int handleKey(int key, int modifiers, bool composing);

Q_SIGNALS:
    void modelChanged();
    void conversationIDChanged();
    void textChanged();
    void targetChanged();
    void failureChanged();
    // The field should take the keyboard focus.
    void focusRequested();
    // A new message was handed to the session.
    void sent();

private:
    struct Target {
        QString key;
        qint64 seq = 0;
        QString text;
        QString authorID;
        bool isMine = false;
    };

    ChatSession *session() const;
    QString trimmedText() const { return text().trimmed(); }
    std::optional<Target> target(const QString &key, bool editableOnly) const;
    void setEditing(std::optional<Target> editing);
    void setReplyTo(std::optional<Target> replyTo);
    void setFailure(std::optional<QString> failure);
    void setSaving(bool saving);
    static QCoro::Task<> saveEdit(QPointer<ComposerController> self, QPointer<ChatSession> session,
                                  QString conversationID, Target message, QString text);

    QPointer<AppModel> m_model;
    QString m_conversationID;
    std::optional<Target> m_replyTo;
    std::optional<Target> m_editing;
    QString m_editText;
    std::optional<QString> m_failure;
    bool m_saving = false;
};
