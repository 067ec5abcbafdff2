/*
 * Keeps a received referral code in preferences unless it is empty or holds a control, format,
 * line or paragraph separator character, and opens the invitation page through the injected
 * opener.
 */
#include "ReferralSharing.h"

#include "platform/Log.h"
#include "platform/Preferences.h"

#include <algorithm>

ReferralSharing::ReferralSharing(Preferences &preferences, UrlOpener openUrl)
    : m_preferences(preferences)
    , m_openUrl(std::move(openUrl))
{}

void ReferralSharing::acceptCode(const QString &code)
{
    const bool printable = std::none_of(code.cbegin(), code.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
               || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (code.isEmpty() || !printable)
        return;
    m_preferences.setText(codeKey, code);
    Log::write(QStringLiteral("Referral code received: ") + code);
}

void ReferralSharing::openWindow()
{
    // A default-constructed opener makes this do nothing.
    if (m_openUrl)
        m_openUrl(pageUrl);
}
