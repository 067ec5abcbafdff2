#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QStringList>

#include <optional>

class ViewActions;

// The messages between Pelorn and its views process (FrameChannel kinds). Pelorn keeps the
// store and the phone; the views process shows the windows.
namespace ViewsProtocol {

// Pelorn to the views process.
enum class ToViews : quint32 {
    // The store's state (encodeStoreState); answered with `taken` once adopted.
    state = 1,
    // The tray: exists, shown (bools), then whether an anchor follows and the anchor (QRect).
    tray,
    // The window calls, with their texts (texts).
    showPanel,
    closePanel,
    togglePanel,
    showPelorn,
    detach,
    dockBack,
    showAbout,
    // The devices that ask to connect, as the views show them: four lists of addresses
    // (pending, pairing requests, changed hardware, recent approvals), as texts each.
    peers,
    // The floating window's look: style (quint8) and opacity (double).
    windowSettings,
};

// The views process to Pelorn.
enum class FromViews : quint32 {
    // The last state sent was adopted.
    taken = 1,
    // The panel or the floating window is on screen, or none is (one bool).
    visibility,
    // A window now shows the list and the call: their popups can go.
    showsEverything,
    // A call of the views' actions: its name, then its texts (texts).
    action,
    // An answer to a device: approve, deny, forget or acknowledgeApproval, then the address
    // (texts).
    peerAnswer,
    // The pairing screen came on screen or went (one bool).
    pairingScreen,
    // The floating window's look changed: style (quint8) and opacity (double).
    windowSettings,
    // The first window of this views process has drawn its first frame.
    firstFrame,
};

// Texts as one payload; nothing when the bytes are not that.
inline QByteArray texts(const QStringList &list)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(list.size());
    for (const QString &text : list)
        out << text;
    return bytes;
}

inline std::optional<QStringList> readTexts(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 count = 0;
    in >> count;
    // A call has a handful of texts, a list of addresses more; a count far beyond any list
    // is damage, refused before anything is made for it.
    if (in.status() != QDataStream::Ok || count > 100'000)
        return std::nullopt;
    QStringList list;
    for (quint32 i = 0; i < count; ++i) {
        QString text;
        in >> text;
        list.append(text);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return list;
}

// The floating window's look, as both sides send it; nothing when the bytes are not that.
struct WindowLook
{
    quint8 style = 0; // WindowSettings::Style
    double opacity = 1;
};
QByteArray windowLook(const WindowLook &look);
std::optional<WindowLook> readWindowLook(const QByteArray &bytes);

// Runs the action a views process asked for: `call` is its name, then its texts. Only the
// views' actions run this way, each with its own number of texts; anything else is refused
// (false).
bool runAction(ViewActions &actions, const QStringList &call);

// The argument that tells the views process how long its views stay loaded after the last
// window closed (milliseconds), before it ends.
inline constexpr char releaseDelayArgument[] = "--release-after=";

} // namespace ViewsProtocol
