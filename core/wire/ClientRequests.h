#pragma once

#include "wire/ClientInfo.h"
#include "wire/WireCoding.h"

#include <QList>
#include <QString>

#include <optional>

// The payloads of client frames. Every non-optional key is required when read:
// unlike the model records, none of them has a reading default. Where a record
// has an `id`, it is the request identifier that the answer repeats as replyTo.

struct LoginRequest {
    QString email;
    QString password;
    ClientInfo client;

    QUILLO_JSON_CODING(LoginRequest)

    friend bool operator==(const LoginRequest &, const LoginRequest &) = default;
};

struct ResumeRequest {
    QString token;
    ClientInfo client;

    QUILLO_JSON_CODING(ResumeRequest)

    friend bool operator==(const ResumeRequest &, const ResumeRequest &) = default;
};

struct RedeemRequest {
    QString code; // normalised: two groups of four joined by "-"
    QString name;
    QString password;
    ClientInfo client;

    QUILLO_JSON_CODING(RedeemRequest)

    friend bool operator==(const RedeemRequest &, const RedeemRequest &) = default;
};

struct SignUpRequest {
    QString name;
    QString email;
    std::optional<QString> companyName;
    QString password;
    QString text;
    QString website; // always empty from a real client: servers refuse sign-ups that fill it
    ClientInfo client;

    QUILLO_JSON_CODING(SignUpRequest)

    friend bool operator==(const SignUpRequest &, const SignUpRequest &) = default;
};

struct SendRequest {
    QString id; // also the client identifier of the message
    QString conversationID;
    QString text;
    std::optional<qint64> replyToSeq;

    QUILLO_JSON_CODING(SendRequest)

    friend bool operator==(const SendRequest &, const SendRequest &) = default;
};

// Neither bound asks for the newest page.
struct HistoryRequest {
    QString id;
    QString conversationID;
    std::optional<qint64> after;
    std::optional<qint64> before;
    qint64 limit = 0;

    QUILLO_JSON_CODING(HistoryRequest)

    friend bool operator==(const HistoryRequest &, const HistoryRequest &) = default;
};

struct EditRequest {
    QString id;
    QString conversationID;
    qint64 seq = 0;
    QString text;

    QUILLO_JSON_CODING(EditRequest)

    friend bool operator==(const EditRequest &, const EditRequest &) = default;
};

struct DeleteRequest {
    QString id;
    QString conversationID;
    qint64 seq = 0;

    QUILLO_JSON_CODING(DeleteRequest)

    friend bool operator==(const DeleteRequest &, const DeleteRequest &) = default;
};

struct ReactRequest {
    QString id;
    QString conversationID;
    qint64 seq = 0;
    std::optional<QString> emoji; // absent withdraws the user's reaction

    QUILLO_JSON_CODING(ReactRequest)

    friend bool operator==(const ReactRequest &, const ReactRequest &) = default;
};

struct ChangesRequest {
    QString id;
    QString conversationID;
    qint64 since = 0;

    QUILLO_JSON_CODING(ChangesRequest)

    friend bool operator==(const ChangesRequest &, const ChangesRequest &) = default;
};

// Carried by both the delivered and the read frame.
struct ReadRequest {
    QString conversationID;
    qint64 seq = 0;

    QUILLO_JSON_CODING(ReadRequest)

    friend bool operator==(const ReadRequest &, const ReadRequest &) = default;
};

struct TypingRequest {
    QString conversationID;
    bool isTyping = false;

    QUILLO_JSON_CODING(TypingRequest)

    friend bool operator==(const TypingRequest &, const TypingRequest &) = default;
};

struct ReceiptsRequest {
    QString id;
    QString conversationID;
    qint64 seq = 0;

    QUILLO_JSON_CODING(ReceiptsRequest)

    friend bool operator==(const ReceiptsRequest &, const ReceiptsRequest &) = default;
};

struct SetAvatarRequest {
    QString id;
    std::optional<QString> image; // Base64 of the image file; absent removes the photo

    QUILLO_JSON_CODING(SetAvatarRequest)

    friend bool operator==(const SetAvatarRequest &, const SetAvatarRequest &) = default;
};

struct InviteRequest {
    QString id;
    std::optional<QString> clientID;    // absent invites into a new company...
    std::optional<QString> companyName; // ...named here
    QString name;
    QString email;

    QUILLO_JSON_CODING(InviteRequest)

    friend bool operator==(const InviteRequest &, const InviteRequest &) = default;
};

// Absent fields leave the company unchanged.
struct UpdateClientRequest {
    QString id;
    QString clientID;
    std::optional<QString> name;
    std::optional<QString> notes;

    QUILLO_JSON_CODING(UpdateClientRequest)

    friend bool operator==(const UpdateClientRequest &, const UpdateClientRequest &) = default;
};

struct CreateGroupRequest {
    QString id;
    QString name;
    QList<QString> memberIDs; // the creator joins whether listed or not

    QUILLO_JSON_CODING(CreateGroupRequest)

    friend bool operator==(const CreateGroupRequest &, const CreateGroupRequest &) = default;
};

// Absent fields change nothing; a member leaves by removing itself.
struct UpdateGroupRequest {
    QString id;
    QString conversationID;
    std::optional<QString> name;
    std::optional<QList<QString>> add;
    std::optional<QList<QString>> remove;

    QUILLO_JSON_CODING(UpdateGroupRequest)

    friend bool operator==(const UpdateGroupRequest &, const UpdateGroupRequest &) = default;
};
