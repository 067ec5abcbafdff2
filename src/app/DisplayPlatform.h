#pragma once

#include <QString>

#include <functional>
#include <optional>

// Which Qt platform Pelorn runs on, from the session's environment.
namespace DisplayPlatform {

struct Environment
{
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString qpaPlatform;    // QT_QPA_PLATFORM
};

struct Choice
{
    // The value for QT_QPA_PLATFORM; empty leaves Qt's own choice (or the user's).
    QString platform;
    // Set when Pelorn cannot run on this display: what to install or change.
    std::optional<QString> error;
};

// - The user's QT_QPA_PLATFORM wins; one naming Wayland needs Qt's Wayland plugin.
// - No display at all: offscreen (Pelorn mirrors, notifies and answers on the bus).
// - Wayland with XWayland (both variables): xcb. The panel opens where the tray icon is and
//   only X11 lets a client place a window and know where the pointer is. When no X server
//   answers on DISPLAY (a stale variable, XWayland off), as Wayland alone.
// - Wayland alone: Wayland natively when the plugin is installed, otherwise an error saying
//   to install qt6-wayland.
// - X11 alone: Qt's choice (xcb); an error when no X server answers on DISPLAY.
//   Natively, a compositor that is not there (no socket) is an error too.
// `hasWaylandPlugin` says whether Qt's Wayland platform plugin is installed,
// `waylandSocketExists` whether the compositor's socket is there and `x11ServerReachable`
// whether an X server answers on DISPLAY (each unchecked without it).
Choice choose(const Environment &environment, const std::function<bool()> &hasWaylandPlugin,
              const std::function<bool()> &waylandSocketExists = {},
              const std::function<bool()> &x11ServerReachable = {});

// The environment of this process.
Environment current();
// Whether Qt's Wayland platform plugin is in Qt's plugin folders (or those of
// QT_PLUGIN_PATH).
bool waylandPluginInstalled();
// Whether an X server answers on DISPLAY.
bool x11ServerReachable();
// Whether the socket WAYLAND_DISPLAY names is there (in XDG_RUNTIME_DIR unless absolute).
bool waylandSocketExists();
// How the log names the platform Qt runs on: "xcb (XWayland)" when X11 is reached through a
// Wayland session.
QString describe(const QString &platformName, const Environment &environment);

} // namespace DisplayPlatform
