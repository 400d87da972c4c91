/*
 * Keeps a snapshot of the selected conversation for QML to bind to. The properties are read-only
 * and share one signal, so refresh() can replace the whole snapshot before a binding reads it
 * again. An empty conversation identifier stands for nothing to show, and the other values are
 * then empty too.
 */
#pragma once

#include "controllers/StateController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The workspace's detail column: the selected conversation when the chat state holds
// it, with its title, the line under it and the inspector that goes beside it.
class WorkspaceController : public StateController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasConversation READ hasConversation NOTIFY changed)
    Q_PROPERTY(QString conversationID READ conversationID NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY changed)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY changed)
    Q_PROPERTY(QString clientID READ clientID NOTIFY changed)
    Q_PROPERTY(Inspector inspector READ inspector NOTIFY changed)
    Q_PROPERTY(QString inspectorHelp READ inspectorHelp NOTIFY changed)

public:
    enum Inspector { NoInspector, GroupInspector, ClientInspector, OrganizationInspector };
    Q_ENUM(Inspector)

    explicit WorkspaceController(QObject *parent = nullptr);

    bool hasConversation() const { return !m_conversationID.isEmpty(); }
    QString conversationID() const { return m_conversationID; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString windowTitle() const;
    bool isGroup() const { return m_isGroup; }
    // Filled only together with ClientInspector; with the other inspectors it is empty.
    QString clientID() const { return m_clientID; }
    Inspector inspector() const { return m_inspector; }
    QString inspectorHelp() const;

Q_SIGNALS:
    // Emitted after all the members are stored, so a handler does not see the title of one
    // conversation with the inspector of another.
    void changed();

protected:
    void refresh() override;
    void modelSwitched() override;

private:

    // The initial values describe no conversation, so a first refresh that finds none emits
    // nothing.
    QString m_conversationID;
    QString m_title;
    QString m_subtitle;
    bool m_isGroup = false;
    QString m_clientID;
    Inspector m_inspector = NoInspector;
};
