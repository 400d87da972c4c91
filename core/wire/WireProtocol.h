#pragma once

#include <QtGlobal>

#include <chrono>

// The constants both ends of the chat protocol agree on.
namespace WireProtocol {

inline constexpr qint64 version = 3;
// Counted in user-perceived characters after trimming.
inline constexpr qint64 maxTextLength = 4000;
// How long after sending its author may still edit or delete a message.
inline constexpr std::chrono::seconds editWindow{86400};

} // namespace WireProtocol
