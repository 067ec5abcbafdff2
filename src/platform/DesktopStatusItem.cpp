/*
 * Shows one tray icon through Pelorn's StatusNotifierItem and, while that item is not shown and an
 * XEmbed tray is available, through an XEmbed tray icon instead. The item's shownChanged signal
 * and, on xcb, the platform's tray-window signal call useXEmbedIfNeeded or drop the XEmbed icon.
 * updateShown then emits shownChanged only when the combined state flips. The icon, tooltip and
 * menu are kept here so that an XEmbed icon made later starts with the same values.
 */
#include "DesktopStatusItem.h"

#include "StatusNotifierItem.h"
#include "SystemTrayStatusItem.h"

#include <QGuiApplication>
#include <QMenu>

DesktopStatusItem::DesktopStatusItem(const QDBusConnection &bus,
                                     std::function<bool()> xembedAvailable, QObject *parent)
    : StatusItem(parent)
    , m_sni(std::make_unique<StatusNotifierItem>(bus, QStringLiteral("pelorn"),
                                                 QStringLiteral("Pelorn")))
    , m_xembedAvailable(xembedAvailable ? std::move(xembedAvailable)
                                        : [] { return SystemTrayStatusItem::isAvailable(); })
{
    forward(m_sni.get());
    // Once the StatusNotifierItem is shown, the XEmbed icon is dropped so that only one icon
    // appears; once it is hidden, an XEmbed icon is tried.
    connect(m_sni.get(), &StatusItem::shownChanged, this, [this](bool shown) {
        if (shown)
            m_xembed.reset();
        else
            useXEmbedIfNeeded();
        updateShown();
    });
    useXEmbedIfNeeded();
    // Seeds the last reported state, so no shownChanged is emitted during construction and later
    // ones mark real changes only.
    m_shown = isShown();
    // Qt's xcb platform follows the XEmbed tray's manager window once anything has asked
    // for it (QSystemTrayIcon's check above does) and tells when it changes.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // QPlatformNativeInterface is a QObject (its only base); its header is private.
        auto *native = reinterpret_cast<QObject *>(QGuiApplication::platformNativeInterface());
        // Looking the signal up first means a platform plugin without it just leaves XEmbed trays
        // untracked, with no failed string-based connect.
        if (native
            && native->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") >= 0) {
            connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), this,
                    SLOT(onXEmbedTrayChanged()));
        }
    }
}

void DesktopStatusItem::onXEmbedTrayChanged()
{
    // A vanished tray takes the XEmbed icon with it; a tray that appeared gets one, unless the
    // StatusNotifierItem is shown.
    if (m_xembed && !m_xembedAvailable())
        m_xembed.reset();
    else
        useXEmbedIfNeeded();
    updateShown();
}

void DesktopStatusItem::updateShown()
{
    const bool now = isShown();
    if (now != m_shown) {
        m_shown = now;
        emit shownChanged(now);
    }
}

DesktopStatusItem::~DesktopStatusItem() = default;

void DesktopStatusItem::forward(StatusItem *item)
{
    connect(item, &StatusItem::activated, this, &StatusItem::activated);
    connect(item, &StatusItem::secondaryActivated, this, &StatusItem::secondaryActivated);
    connect(item, &StatusItem::contextMenuRequested, this, &StatusItem::contextMenuRequested);
    connect(item, &StatusItem::scrolled, this, &StatusItem::scrolled);
}

void DesktopStatusItem::useXEmbedIfNeeded()
{
    // Checked only while no watcher is there: QSystemTrayIcon would otherwise register a
    // StatusNotifierItem of its own beside Pelorn's.
    if (m_sni->isShown() || m_xembed || !m_xembedAvailable())
        return;
    // Copies the stored values, since earlier setter calls reached only the StatusNotifierItem.
    m_xembed = std::make_unique<SystemTrayStatusItem>();
    forward(m_xembed.get());
    m_xembed->setToolTip(m_toolTip);
    m_xembed->setContextMenu(m_menu);
    if (!m_icon.isNull())
        m_xembed->setIcon(m_icon);
}

void DesktopStatusItem::setIcon(const QIcon &icon)
{
    m_icon = icon;
    m_sni->setIcon(icon);
    if (m_xembed)
        m_xembed->setIcon(icon);
}

void DesktopStatusItem::setToolTip(const QString &text)
{
    m_toolTip = text;
    m_sni->setToolTip(text);
    if (m_xembed)
        m_xembed->setToolTip(text);
}

void DesktopStatusItem::setContextMenu(QMenu *menu)
{
    m_menu = menu;
    m_sni->setContextMenu(menu);
    if (m_xembed)
        m_xembed->setContextMenu(menu);
}

std::optional<QRect> DesktopStatusItem::iconGeometry() const
{
    // Only the XEmbed icon reports where it is; under the StatusNotifierItem the result is empty.
    return m_xembed ? m_xembed->iconGeometry() : std::nullopt;
}

bool DesktopStatusItem::isShown() const
{
    return m_sni->isShown() || m_xembed;
}

QString DesktopStatusItem::serviceName() const
{
    return m_sni->isValid() ? m_sni->serviceName() : QString();
}
