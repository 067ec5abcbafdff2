/*
 * Picks the Qt platform plugin name from DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, or an error
 * text when no window can open. choose() decides only from an Environment and three probe
 * callbacks. That keeps it free of process state, so current() and the probe functions below
 * supply the real environment and filesystem checks. describe() labels the platform Qt ended on
 * for the log.
 */
#include "DisplayPlatform.h"

#include "platform/X11Windows.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace DisplayPlatform {

namespace {

// Shared by the user-override path and the Wayland-alone path, so both give the same install
// advice.
const QString installWayland = QStringLiteral(
    "Pelorn cannot open a window on this Wayland session: it has no XWayland (DISPLAY is not "
    "set, or no X server answers there) and Qt's Wayland support is not installed. Install the package qt6-wayland (sudo "
    "apt install qt6-wayland), or enable XWayland in the compositor.");

} // namespace

Choice choose(const Environment &environment, const std::function<bool()> &hasWaylandPlugin,
              const std::function<bool()> &waylandSocketExists,
              const std::function<bool()> &x11ServerReachable)
{
    // A user's value returns an empty platform so Qt keeps it; any value starting with "wayland",
    // such as "wayland-egl", is checked for the plugin.
    if (!environment.qpaPlatform.isEmpty()) {
        if (environment.qpaPlatform.startsWith(QLatin1String("wayland")) && !hasWaylandPlugin())
            return {{}, installWayland};
        return {};
    }
    // Without a probe, a set DISPLAY alone counts as X11; && skips the probe when DISPLAY is
    // empty.
    const bool x11 = !environment.display.isEmpty()
                     && (!x11ServerReachable || x11ServerReachable());
    const bool wayland = !environment.waylandDisplay.isEmpty();
    if (!x11 && !wayland) {
        // DISPLAY set but unanswered, with no WAYLAND_DISPLAY, is an error rather than offscreen.
        if (!environment.display.isEmpty()) {
            return {{}, QStringLiteral("Pelorn cannot reach the X display %1 (DISPLAY): no X "
                                       "server answers there.")
                            .arg(environment.display)};
        }
        return {QStringLiteral("offscreen"), std::nullopt};
    }
    if (x11 && wayland)
        return {QStringLiteral("xcb"), std::nullopt};
    if (wayland) {
        if (!hasWaylandPlugin())
            return {{}, installWayland};
        // The socket check runs only when a probe was passed.
        if (waylandSocketExists && !waylandSocketExists()) {
            return {{}, QStringLiteral("Pelorn cannot reach the Wayland compositor: there is no "
                                       "socket %1 (WAYLAND_DISPLAY), and no X display (DISPLAY).")
                            .arg(environment.waylandDisplay)};
        }
        return {QStringLiteral("wayland"), std::nullopt};
    }
    // Only X11 alone reaches here; the empty platform leaves Qt's choice.
    return {};
}

Environment current()
{
    return {qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"),
            qEnvironmentVariable("QT_QPA_PLATFORM")};
}

bool waylandPluginInstalled()
{
    // QT_PLUGIN_PATH folders are searched before Qt's built-in plugin path; empty entries are
    // dropped.
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH")
                              .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString &folder : folders) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        // Any file matching libqwayland-*.so in a platforms subfolder counts as installed.
        if (!platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

bool x11ServerReachable()
{
    return X11Windows::serverReachable(qgetenv("DISPLAY"));
}

bool waylandSocketExists()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    // A relative name is joined onto XDG_RUNTIME_DIR; with that unset, "wayland-0" becomes
    // "/wayland-0".
    const QString path = QDir::isAbsolutePath(name)
                             ? name
                             : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
    return QFileInfo::exists(path);
}

QString describe(const QString &platformName, const Environment &environment)
{
    // "xcb" with WAYLAND_DISPLAY set means XWayland; other names pass through unchanged.
    if (platformName == QLatin1String("xcb") && !environment.waylandDisplay.isEmpty())
        return QStringLiteral("xcb (XWayland)");
    return platformName;
}

} // namespace DisplayPlatform
