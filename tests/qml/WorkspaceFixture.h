#pragma once

// Application models for the workspace's views under test: the small organisation of
// the workspace's tests, signed in as staff or as a client, offline or served by a
// test peer that answers every request.

#include "AppModelFixture.h"
#include "OrganizationFixture.h"
#include "WorkspacePeer.h"
#include "session/ChatSession.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <memory>
#include <vector>

class WorkspaceFixture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Offline: what the views show of the state.
    Q_INVOKABLE AppModel *staff() { return make(Role::Staff, false); }
    Q_INVOKABLE AppModel *client() { return make(Role::Client, false); }
    // Online, every request answered as the server would.
    Q_INVOKABLE AppModel *onlineStaff() { return make(Role::Staff, true); }
    // Offline, with markup in every name, title and the group's last message, as a
    // server may send it: "<b>…</b><img src=…>" around the usual words.
    Q_INVOKABLE AppModel *withMarkup(bool staff)
    {
        using namespace Qt::Literals::StringLiterals;
        const auto marked = [](const QString &text) {
            return u"<b>"_s + text + u"</b><img src=\"http://127.0.0.1:1/x.png\">"_s;
        };
        ChatState state = OrganizationFixture::organization(staff ? Role::Staff : Role::Client);
        state.organization = marked(state.organization);
        for (User &user : state.users)
            user.name = marked(user.name);
        state.me->name = marked(state.me->name);
        for (ClientCompany &company : state.clients)
            company.name = marked(company.name);
        for (Conversation &conversation : state.conversations)
            conversation.title = marked(conversation.title);
        OrganizationFixture::post(state, OrganizationFixture::group, OrganizationFixture::marco, marked(u"Ciao"_s),
                                  OrganizationFixture::minute(5));
        return make(std::move(state), false);
    }
    // Offline staff, the group titled `title`.
    Q_INVOKABLE AppModel *staffWithGroupTitled(const QString &title)
    {
        ChatState state = OrganizationFixture::organization(Role::Staff);
        state.conversations[OrganizationFixture::group].title = title;
        return make(std::move(state), false);
    }
    // The kinds of requests the last online model sent, e.g. ["createGroup"].
    Q_INVOKABLE QStringList requests() const
    {
        QStringList types;
        if (!m_scenes.empty() && m_scenes.back()->peer) {
            for (const ClientFrame &frame : m_scenes.back()->peer->requests)
                types.append(frame.type());
        }
        return types;
    }

private:
    struct Scene {
        AppModelFixture fixture;
        std::unique_ptr<WorkspacePeer> peer;
    };

    AppModel *make(Role role, bool online) { return make(OrganizationFixture::organization(role), online); }

    AppModel *make(ChatState state, bool online)
    {
        auto scene = std::make_unique<Scene>();
        if (online) {
            scene->peer = std::make_unique<WorkspacePeer>(state);
            scene->fixture.transport->refuses = false;
            scene->peer->serve(*scene->fixture.transport);
        }
        AppModel &model = scene->fixture.start(state);
        QQmlEngine::setObjectOwnership(&model, QQmlEngine::CppOwnership);
        if (online && !QTest::qWaitFor([&] { return model.session()->status() == ConnectionStatus::online(); }))
            qWarning("the test peer never welcomed the session");
        m_scenes.push_back(std::move(scene));
        return &model;
    }

    std::vector<std::unique_ptr<Scene>> m_scenes;
};
