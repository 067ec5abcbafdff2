/*
 * Wraps the X11 calls behind X11Windows through Qt's own xcb connection, so each function that
 * uses it returns early, doing nothing, when Qt runs on another platform. Atoms are interned by
 * name on each call, and every reply is freed with free after its fields are read. Window states
 * are changed by rewriting _NET_WM_STATE directly while a window is unmapped, or by a client
 * message to the root window once it is mapped, and each request is flushed at once.
 * serverReachable alone opens a separate connection, for use before Qt has one.
 */
#include "X11Windows.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace X11Windows {

namespace {

xcb_connection_t *connection()
{
    // Null without an application or when the platform plugin offers no X11 native interface, as
    // offscreen or on Wayland.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                        : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // only_if_exists is 0, so the server creates the atom if it does not exist yet; a failed
    // request yields XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name),
                              nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

QByteArray atomName(xcb_connection_t *c, xcb_atom_t atom)
{
    xcb_get_atom_name_reply_t *reply =
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    if (!reply)
        return {};
    const QByteArray name(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    return name;
}

QList<xcb_atom_t> stateAtoms(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    QList<xcb_atom_t> atoms;
    // The requested length is in 32-bit units, so at most 1024 atoms are read; a property of
    // another type or format yields an empty list.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (!reply)
        return atoms;
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes here, so dividing by the atom size gives the count.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i)
            atoms.append(data[i]);
    }
    std::free(reply);
    return atoms;
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    // Only the first screen's root is used.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : XCB_NONE;
}

} // namespace

bool hasCompositor()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // A compositing manager on screen 0 owns this manager selection; no owner means none runs.
    const xcb_atom_t selection = atom(c, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!reply)
        return false;
    const bool owned = reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

void requestBlurBehind(QWindow *window, bool enabled)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const xcb_atom_t property = atom(c, "_KDE_NET_WM_BLUR_BEHIND_REGION");
    if (property == XCB_ATOM_NONE)
        return;
    // winId() creates the native window if there is none yet, so the property can be set before
    // the window shows.
    const auto id = xcb_window_t(window->winId());
    // An empty region means the whole window.
    if (enabled)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_CARDINAL, 32, 0,
                            nullptr);
    else
        xcb_delete_property(c, id, property);
    // Flushed so the request goes out now rather than whenever the connection is next flushed.
    xcb_flush(c);
}

void keepAbove(QWindow *window)
{
    xcb_connection_t *c = connection();
    // Requires an existing platform window, so winId() below does not create one; an unshown
    // window is left as it is.
    if (!c || !window || !window->handle())
        return;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t above = atom(c, "_NET_WM_STATE_ABOVE");
    if (state == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    // The window manager protocol's request for a mapped window: add the state
    // (1), this one only, asked by an application (1).
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = state;
    event.data.data32[0] = 1;
    event.data.data32[1] = above;
    event.data.data32[2] = 0;
    event.data.data32[3] = 1;
    // Not propagated; sent to the root with the substructure masks so that the window manager,
    // which selects redirect there, receives it.
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

} // namespace X11Windows

namespace X11Windows {

void setSkipTaskbar(QWindow *window, bool skip)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t taskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t pager = atom(c, "_NET_WM_STATE_SKIP_PAGER");
    // Both states go together: if any of the three atoms cannot be had, nothing changes.
    if (state == XCB_ATOM_NONE || taskbar == XCB_ATOM_NONE || pager == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window->winId());

    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    // A failed attributes request counts as unmapped, so the property is then written directly.
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    if (!mapped) {
        // Not mapped: the property is the request, and Qt keeps what it finds there when it
        // adds its own states as the window shows.
        QList<xcb_atom_t> atoms = stateAtoms(c, id, state);
        // Removing first keeps the list free of duplicates whether the states are then added or
        // dropped.
        atoms.removeAll(taskbar);
        atoms.removeAll(pager);
        if (skip)
            atoms << taskbar << pager;
        // Replaces the whole property with the edited list; an empty list leaves an empty property
        // rather than deleting it.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.constData());
        xcb_flush(c);
        return;
    }
    // On screen the window manager owns the property: it is asked (EWMH _NET_WM_STATE
    // message, source 1: an application).
    constexpr uint32_t remove = 0;
    constexpr uint32_t add = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = state;
    // One message carries both atoms, in data32[1] and data32[2], with action 0 removing and 1
    // adding them.
    event.data.data32[0] = skip ? add : remove;
    event.data.data32[1] = taskbar;
    event.data.data32[2] = pager;
    event.data.data32[3] = 1;
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

QList<QByteArray> netWmState(QWindow *window)
{
    QList<QByteArray> names;
    xcb_connection_t *c = connection();
    if (!c || !window)
        return names;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    // An atom whose name cannot be fetched appears as an empty name.
    for (const xcb_atom_t a : stateAtoms(c, xcb_window_t(window->winId()), state))
        names.append(atomName(c, a));
    return names;
}

bool serverReachable(const QByteArray &display)
{
    // An empty value counts as unreachable without any attempt to connect.
    if (display.isEmpty())
        return false;
    xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
    // xcb_connect reports failure through a connection in an error state rather than by failing
    // outright, so the error flag decides; the connection serves only this test and is closed
    // either way.
    const bool reachable = c && xcb_connection_has_error(c) == 0;
    if (c)
        xcb_disconnect(c);
    return reachable;
}

} // namespace X11Windows
