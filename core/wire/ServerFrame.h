#pragma once

#include "wire/ServerPayloads.h"

#include <QString>

#include <variant>

// One frame that the server sends: a kind and that kind's payload, written as one
// flat JSON object with "type" beside the payload's keys. A type the client does
// not know is kept by name as Unknown, so newer servers do not break older clients.
struct ServerFrame {
    enum class Kind {
        Welcome,
        Ack,
        Message,
        MessageUpdated,
        History,
        Changes,
        Delivered,
        Read,
        Typing,
        Presence,
        Conversation,
        ConversationRemoved,
        Receipts,
        Client,
        User,
        Invite,
        Ok,
        Error,
        Unknown,
    };
    // QString holds the type name of an Unknown frame.
    using Payload = std::variant<Welcome, Ack, MessageEvent, HistoryPage, ChangesPage, ReadEvent, TypingEvent,
                                 PresenceEvent, ConversationEvent, ConversationRemovedEvent, ReceiptsReply, ClientEvent,
                                 UserEvent, InviteCreated, OKReply, ServerError, QString>;

    Kind kind = Kind::Unknown;
    Payload payload = QString();

    static ServerFrame welcome(Welcome payload) { return {Kind::Welcome, std::move(payload)}; }
    static ServerFrame ack(Ack payload) { return {Kind::Ack, std::move(payload)}; }
    static ServerFrame message(MessageEvent payload) { return {Kind::Message, std::move(payload)}; }
    static ServerFrame messageUpdated(MessageEvent payload) { return {Kind::MessageUpdated, std::move(payload)}; }
    static ServerFrame history(HistoryPage payload) { return {Kind::History, std::move(payload)}; }
    static ServerFrame changes(ChangesPage payload) { return {Kind::Changes, std::move(payload)}; }
    static ServerFrame delivered(ReadEvent payload) { return {Kind::Delivered, std::move(payload)}; }
    static ServerFrame read(ReadEvent payload) { return {Kind::Read, std::move(payload)}; }
    static ServerFrame typing(TypingEvent payload) { return {Kind::Typing, std::move(payload)}; }
    static ServerFrame presence(PresenceEvent payload) { return {Kind::Presence, std::move(payload)}; }
    static ServerFrame conversation(ConversationEvent payload) { return {Kind::Conversation, std::move(payload)}; }
    static ServerFrame conversationRemoved(ConversationRemovedEvent payload)
    {
        return {Kind::ConversationRemoved, std::move(payload)};
    }
    static ServerFrame receipts(ReceiptsReply payload) { return {Kind::Receipts, std::move(payload)}; }
    static ServerFrame client(ClientEvent payload) { return {Kind::Client, std::move(payload)}; }
    static ServerFrame user(UserEvent payload) { return {Kind::User, std::move(payload)}; }
    static ServerFrame invite(InviteCreated payload) { return {Kind::Invite, std::move(payload)}; }
    static ServerFrame ok(OKReply payload) { return {Kind::Ok, std::move(payload)}; }
    static ServerFrame error(ServerError payload) { return {Kind::Error, std::move(payload)}; }
    static ServerFrame unknown(QString type) { return {Kind::Unknown, std::move(type)}; }

    // The payload of this frame's kind; asking for another type throws std::bad_variant_access.
    template<class T>
    const T &get() const
    {
        return std::get<T>(payload);
    }

    // The wire type name; for Unknown, the name it was received with.
    QString type() const;

    // Throws DecodingError when "type" is missing or no text, or a known kind's payload is unreadable.
    QUILLO_JSON_OWN_CODING(ServerFrame)

    friend bool operator==(const ServerFrame &, const ServerFrame &) = default;
};
