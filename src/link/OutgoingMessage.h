#pragma once

#include <QString>

#include <optional>

// Everything we send to the phone.
struct OutgoingMessage
{
    QString type;
    std::optional<QString> id;
    std::optional<QString> actionId;
    std::optional<QString> replyText;

    // Compact JSON; empty fields are left out and "/" is written as "\/". Empty when the
    // message cannot be encoded (it is then dropped).
    std::optional<QString> encode() const;

    friend bool operator==(const OutgoingMessage &, const OutgoingMessage &) = default;
};
