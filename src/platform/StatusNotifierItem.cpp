/*
 * Shows the tray icon as an org.kde.StatusNotifierItem object on the session bus and turns the
 * host's calls into StatusItem signals. The constructor registers the D-Bus types, attaches the
 * adaptor, exports the item and an empty menu, and claims a service name unique to the process and
 * the instance. It then registers that name with the StatusNotifierWatcher and watches the
 * watcher's name, so the item registers again whenever a watcher appears or changes owner. The
 * adaptor reads its properties from the item, and auto-relay forwards the item's NewIcon and
 * NewToolTip signals, so the setters only store state and emit. shownChanged follows whether a
 * watcher is present.
 */
#include "StatusNotifierItem.h"

#include "DBusMenuExporter.h"
#include "Log.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMenu>
#include <QtEndian>

// The streaming order sets the D-Bus structure's field order (width, height, bytes), so it must be
// the same here and in operator>>.
QDBusArgument &operator<<(QDBusArgument &argument, const SniIconPixmap &pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SniIconPixmap &pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

// The tooltip structure is the icon name, the pixmap list, the title and the description, in that
// order. operator>> reads the same order back.
QDBusArgument &operator<<(QDBusArgument &argument, const SniToolTip &toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.iconPixmaps << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SniToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.iconPixmaps >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

namespace {

const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

// Each size of the icon becomes one ARGB32 pixmap. Icons that list no sizes are rendered at 16,
// 22, 32 and 48 pixels. Sizes that render to a null image are skipped, so the list can be empty.
SniIconPixmapList pixmapsOf(const QIcon &icon)
{
    SniIconPixmapList list;
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        sizes = {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 48)};
    for (const QSize &size : sizes) {
        const QImage image =
            icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        SniIconPixmap pixmap;
        pixmap.width = image.width();
        pixmap.height = image.height();
        // The product is computed in qsizetype so that width × height × 4 cannot overflow int.
        pixmap.bytes.resize(qsizetype(image.width()) * image.height() * 4);
        auto *out = reinterpret_cast<quint32 *>(pixmap.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            // Read row by row because scan lines can be padded. qToBigEndian turns each native
            // 0xAARRGGBB pixel into the bytes AA RR GG BB.
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        list.append(pixmap);
    }
    return list;
}

} // namespace

// org.kde.StatusNotifierItem on the bus; the item answers.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ empty)
    Q_PROPERTY(QString IconName READ empty)
    Q_PROPERTY(SniIconPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ empty)
    Q_PROPERTY(SniIconPixmapList OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ empty)
    Q_PROPERTY(SniIconPixmapList AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ empty)
    Q_PROPERTY(SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    // Parented to the item, so it is destroyed with it. Auto-relay forwards the item's signals to
    // the bus when they have the same name and signature as the adaptor's.
    explicit StatusNotifierItemAdaptor(StatusNotifierItem *item)
        : QDBusAbstractAdaptor(item)
        , m_item(item)
    {
        setAutoRelaySignals(true);
    }

    QString category() const { return QStringLiteral("Communications"); }
    QString id() const { return m_item->id(); }
    QString title() const { return m_item->title(); }
    QString status() const { return QStringLiteral("Active"); }
    // 0 means no window goes with the item.
    int windowId() const { return 0; }
    // Every icon name is empty, so a host uses the pixmap properties.
    QString empty() const { return {}; }
    SniIconPixmapList iconPixmap() const { return m_item->iconPixmaps(); }
    SniIconPixmapList noPixmaps() const { return {}; }
    SniToolTip toolTip() const { return m_item->toolTip(); }
    // A click activates; the menu comes with a secondary click.
    bool itemIsMenu() const { return false; }
    // The path where the constructor and setContextMenu export the menu.
    QDBusObjectPath menu() const { return QDBusObjectPath(StatusNotifierItem::menuPath); }

public slots:
    // The host's coordinates are passed on untouched; StatusItem's receivers judge them.
    void Activate(int x, int y) { m_item->hostActivated(x, y); }
    void SecondaryActivate(int x, int y) { m_item->hostSecondaryActivated(x, y); }
    void ContextMenu(int x, int y) { m_item->hostContextMenu(x, y); }
    void Scroll(int delta, const QString &orientation) { m_item->hostScrolled(delta, orientation); }
    // Pre-KDE 5 hosts (some still send it).
    void ProvideXdgActivationToken(const QString &) {}

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    StatusNotifierItem *m_item;
};

StatusNotifierItem::StatusNotifierItem(const QDBusConnection &bus, const QString &id,
                                       const QString &title, QObject *parent)
    : StatusItem(parent)
    , m_bus(bus)
    , m_id(id)
    , m_title(title)
    , m_menuExporter(std::make_unique<DBusMenuExporter>())
{
    // The static initialiser runs once per process, registering the types before any property is
    // marshalled.
    static const bool registered = [] {
        qDBusRegisterMetaType<SniIconPixmap>();
        qDBusRegisterMetaType<SniIconPixmapList>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    Q_UNUSED(registered);
    new StatusNotifierItemAdaptor(this);

    // Without a bus the item stays invalid: no service name, nothing exported, and the destructor
    // only unexports the menu.
    if (!m_bus.isConnected() || !m_bus.interface())
        return;
    // Keeps names distinct between items in one process, e.g. the second item in process 4242 is
    // org.kde.StatusNotifierItem-4242-2. The counter advances even when registration below fails.
    static int instances = 0;
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(++instances);
    if (!m_bus.registerObject(itemPath, this, QDBusConnection::ExportAdaptors)) {
        Log::write(QStringLiteral("Tray icon: the object path ") + itemPath
                   + QStringLiteral(" is taken on the session bus"));
        return;
    }
    // Exported with no menu, so the Menu property points at a live path before setContextMenu
    // supplies one.
    m_menuExporter->exportMenu(m_bus, menuPath, nullptr);
    m_bus.interface()->registerService(m_serviceName, QDBusConnectionInterface::DontQueueService);
    m_valid = true;

    m_watcher = new QDBusServiceWatcher(watcherService, m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierItem::onWatcherRegistered);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &StatusNotifierItem::onWatcherUnregistered);
    // A watcher that hands its name straight to a new one (a tray host restarting) is
    // neither unregistered nor registered: the new one still needs the item.
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &newOwner) {
                if (!oldOwner.isEmpty() && !newOwner.isEmpty())
                    registerWithWatcher();
            });
    // Checked once at construction. A watcher already present sets the state without emitting
    // shownChanged.
    if (m_bus.interface()->isServiceRegistered(watcherService).value()) {
        m_watcherPresent = true;
        registerWithWatcher();
    }
}

// The menu is always unexported. The object and the service name are released only when the
// constructor registered them.
StatusNotifierItem::~StatusNotifierItem()
{
    m_menuExporter->unexport();
    if (m_valid) {
        m_bus.unregisterObject(itemPath);
        if (m_bus.interface())
            m_bus.interface()->unregisterService(m_serviceName);
    }
}

// Registers every time a watcher appears, but emits shownChanged only when presence changes.
void StatusNotifierItem::onWatcherRegistered()
{
    registerWithWatcher();
    if (!m_watcherPresent) {
        m_watcherPresent = true;
        emit shownChanged(true);
    }
}

void StatusNotifierItem::onWatcherUnregistered()
{
    if (m_watcherPresent) {
        m_watcherPresent = false;
        emit shownChanged(false);
    }
}

// Asynchronous, so the caller does not wait for the watcher. A refusal is only logged and not
// retried until the watcher appears or changes owner again.
void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *w) {
        // deleteLater keeps the watcher alive while the reply is read from it in this handler.
        w->deleteLater();
        const QDBusPendingReply<> reply = *w;
        if (reply.isError()) {
            Log::write(QStringLiteral("Tray icon: the tray host did not take it: ")
                       + reply.error().message());
        }
    });
}

void StatusNotifierItem::setIcon(const QIcon &icon)
{
    // Recomputed and announced on every call, even when the icon has not changed.
    m_pixmaps = pixmapsOf(icon);
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString &text)
{
    // An unchanged text emits nothing, so hosts are not asked to re-read the tooltip.
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    emit NewToolTip();
}

void StatusNotifierItem::setContextMenu(QMenu *menu)
{
    // Re-exports at the same path, so the Menu property never changes.
    m_menuExporter->exportMenu(m_bus, menuPath, menu);
}

SniToolTip StatusNotifierItem::toolTip() const
{
    // Only the title is filled; the icon name, the pixmaps and the description stay empty.
    SniToolTip tip;
    tip.title = m_toolTip;
    return tip;
}

void StatusNotifierItem::hostActivated(int x, int y)
{
    emit activated(QPoint(x, y));
}

void StatusNotifierItem::hostSecondaryActivated(int x, int y)
{
    emit secondaryActivated(QPoint(x, y));
}

void StatusNotifierItem::hostContextMenu(int x, int y)
{
    emit contextMenuRequested(QPoint(x, y));
}

void StatusNotifierItem::hostScrolled(int delta, const QString &orientation)
{
    // "horizontal" in any case gives Qt::Horizontal; every other string, including an empty one,
    // gives Qt::Vertical.
    emit scrolled(delta, orientation.compare(QLatin1String("horizontal"), Qt::CaseInsensitive)
                             == 0
                         ? Qt::Horizontal
                         : Qt::Vertical);
}

#include "StatusNotifierItem.moc"
