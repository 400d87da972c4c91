#pragma once

#include "wire/ClientRequests.h"

#include <QString>

#include <optional>
#include <variant>

// One frame that the client sends: a kind and that kind's request record, written
// as one flat JSON object with "type" beside the record's keys.
struct ClientFrame {
    enum class Kind {
        Login,
        Resume,
        Redeem,
        Signup,
        Send,
        History,
        Edit,
        Delete,
        React,
        Changes,
        Delivered,
        Read,
        Typing,
        Receipts,
        SetAvatar,
        CreateInvite,
        UpdateClient,
        CreateGroup,
        UpdateGroup,
        Logout,
    };
    // monostate for logout, which carries nothing.
    using Payload = std::variant<std::monostate, LoginRequest, ResumeRequest, RedeemRequest, SignUpRequest,
                                 SendRequest, HistoryRequest, EditRequest, DeleteRequest, ReactRequest, ChangesRequest,
                                 ReadRequest, TypingRequest, ReceiptsRequest, SetAvatarRequest, InviteRequest,
                                 UpdateClientRequest, CreateGroupRequest, UpdateGroupRequest>;

    Kind kind = Kind::Logout;
    Payload payload;

    static ClientFrame login(LoginRequest request) { return {Kind::Login, std::move(request)}; }
    static ClientFrame resume(ResumeRequest request) { return {Kind::Resume, std::move(request)}; }
    static ClientFrame redeem(RedeemRequest request) { return {Kind::Redeem, std::move(request)}; }
    static ClientFrame signup(SignUpRequest request) { return {Kind::Signup, std::move(request)}; }
    static ClientFrame send(SendRequest request) { return {Kind::Send, std::move(request)}; }
    static ClientFrame history(HistoryRequest request) { return {Kind::History, std::move(request)}; }
    static ClientFrame edit(EditRequest request) { return {Kind::Edit, std::move(request)}; }
    // "delete" is a keyword.
    static ClientFrame deleteMessage(DeleteRequest request) { return {Kind::Delete, std::move(request)}; }
    static ClientFrame react(ReactRequest request) { return {Kind::React, std::move(request)}; }
    static ClientFrame changes(ChangesRequest request) { return {Kind::Changes, std::move(request)}; }
    static ClientFrame delivered(ReadRequest request) { return {Kind::Delivered, std::move(request)}; }
    static ClientFrame read(ReadRequest request) { return {Kind::Read, std::move(request)}; }
    static ClientFrame typing(TypingRequest request) { return {Kind::Typing, std::move(request)}; }
    static ClientFrame receipts(ReceiptsRequest request) { return {Kind::Receipts, std::move(request)}; }
    static ClientFrame setAvatar(SetAvatarRequest request) { return {Kind::SetAvatar, std::move(request)}; }
    static ClientFrame createInvite(InviteRequest request) { return {Kind::CreateInvite, std::move(request)}; }
    static ClientFrame updateClient(UpdateClientRequest request) { return {Kind::UpdateClient, std::move(request)}; }
    static ClientFrame createGroup(CreateGroupRequest request) { return {Kind::CreateGroup, std::move(request)}; }
    static ClientFrame updateGroup(UpdateGroupRequest request) { return {Kind::UpdateGroup, std::move(request)}; }
    static ClientFrame logout() { return {Kind::Logout, std::monostate{}}; }

    // The record of this frame's kind; asking for another type throws std::bad_variant_access.
    template<class T>
    const T &get() const
    {
        return std::get<T>(payload);
    }

    // The wire type name, e.g. "createInvite".
    QString type() const;
    // The `id` of the record for the kinds that expect an answer of their own.
    std::optional<QString> requestID() const;

    // Throws DecodingError, with "Tipo sconosciuto: " for a type that names no kind.
    QUILLO_JSON_OWN_CODING(ClientFrame)

    friend bool operator==(const ClientFrame &, const ClientFrame &) = default;
};
