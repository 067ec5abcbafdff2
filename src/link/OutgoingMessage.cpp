#include "OutgoingMessage.h"

#include <nlohmann/json.hpp>

std::optional<QString> OutgoingMessage::encode() const
{
    nlohmann::ordered_json object;
    object["type"] = type.toStdString();
    if (id)
        object["id"] = id->toStdString();
    if (actionId)
        object["actionId"] = actionId->toStdString();
    if (replyText)
        object["replyText"] = replyText->toStdString();

    std::string text;
    try {
        text = object.dump();
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }

    // Every value is a string, so a slash can only stand inside one and may be escaped as is.
    QString result;
    result.reserve(qsizetype(text.size()) + 8);
    for (const QChar c : QString::fromStdString(text)) {
        if (c == u'/')
            result += QStringLiteral("\\/");
        else
            result += c;
    }
    return result;
}
