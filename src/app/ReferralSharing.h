#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class Preferences;

// Inviting friends to Pelorn. The invitation page lives on the product's web site; a code
// from a pelorn://refer/CODE link is kept until that page can use it.
class ReferralSharing
{
public:
    using UrlOpener = std::function<bool(const QUrl &)>;

    static inline const QString codeKey = QStringLiteral("com.pelorn.referralCode");
    static inline const QUrl pageUrl = QUrl(QStringLiteral("https://pelorn.app/refer"));

    // `preferences` must outlive this object; `openUrl` opens a web page in the browser.
    ReferralSharing(Preferences &preferences, UrlOpener openUrl);

    // Keeps a code received through a link. Codes with control characters are ignored: they
    // would forge log lines and no real code has them.
    void acceptCode(const QString &code);
    // Opens the invitation page in the browser.
    void openWindow();

private:
    Preferences &m_preferences;
    UrlOpener m_openUrl;
};
