#include "ShellWindows.h"

#include "SizedIcon.h"
#include "platform/X11Windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSurfaceFormat>

namespace ShellWindows {

namespace {

// The panel's rounded, translucent background, below its content.
class RoundedBackdrop final : public QQuickPaintedItem
{
public:
    explicit RoundedBackdrop(QQuickItem *parent)
        : QQuickPaintedItem(parent)
    {
        setZ(-1);
        setAntialiasing(true);
    }

    void paint(QPainter *painter) override
    {
        QColor colour = QGuiApplication::palette().color(QPalette::Window);
        colour.setAlphaF(0.97);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QGuiApplication::palette().color(QPalette::Mid), 1));
        painter->setBrush(colour);
        painter->drawRoundedRect(QRectF(boundingRect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                 panelCornerRadius, panelCornerRadius);
    }
};

// Below the floating window's content: a press on the background (where no control takes
// it) moves the window through the window manager.
class DragBackground final : public QQuickItem
{
public:
    explicit DragBackground(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setZ(-1);
        setAcceptedMouseButtons(Qt::LeftButton);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (window() && window()->startSystemMove())
            event->accept();
        else
            event->ignore();
    }
};

// Above the floating window's content, but only along its edges: a press there resizes the
// window through the window manager.
class ResizeEdges final : public QQuickItem
{
public:
    static constexpr qreal border = 5;

    explicit ResizeEdges(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setZ(1000);
        setAcceptedMouseButtons(Qt::LeftButton);
        setAcceptHoverEvents(true);
    }

    bool contains(const QPointF &point) const override { return edgesAt(point) != 0; }

protected:
    void hoverMoveEvent(QHoverEvent *event) override
    {
        setCursor(cursorFor(edgesAt(event->position())));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const Qt::Edges edges = edgesAt(event->position());
        if (edges && window() && window()->startSystemResize(edges))
            event->accept();
        else
            event->ignore();
    }

private:
    Qt::Edges edgesAt(const QPointF &p) const
    {
        Qt::Edges edges;
        if (p.x() < border)
            edges |= Qt::LeftEdge;
        if (p.x() >= width() - border)
            edges |= Qt::RightEdge;
        if (p.y() < border)
            edges |= Qt::TopEdge;
        if (p.y() >= height() - border)
            edges |= Qt::BottomEdge;
        return edges;
    }

    static Qt::CursorShape cursorFor(Qt::Edges edges)
    {
        if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
            return Qt::SizeFDiagCursor;
        if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
            return Qt::SizeBDiagCursor;
        if (edges & (Qt::LeftEdge | Qt::RightEdge))
            return Qt::SizeHorCursor;
        return Qt::SizeVerCursor;
    }
};

// Puts the window's task bar state back before each show: the window manager forgets it
// when the window is hidden.
class TaskbarState final : public QObject
{
    Q_OBJECT

public:
    explicit TaskbarState(QWindow *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool task = true;

    void apply() { X11Windows::setSkipTaskbar(m_window, !task); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            apply();
        return false;
    }

private:
    QWindow *m_window;
};

// An item that covers the whole content area of `window`, also after resizing.
template<typename Item>
Item *fillingItem(QQuickWindow *window)
{
    QQuickItem *root = window->contentItem();
    auto *item = new Item(root);
    item->setSize(root->size());
    QObject::connect(root, &QQuickItem::widthChanged, item,
                     [item, root] { item->setWidth(root->width()); });
    QObject::connect(root, &QQuickItem::heightChanged, item,
                     [item, root] { item->setHeight(root->height()); });
    return item;
}

QQuickWindow *newWindow(Qt::WindowFlags flags, QSize size, bool translucent)
{
    auto *window = new QQuickWindow;
    window->setFlags(flags);
    if (translucent) {
        QSurfaceFormat format = window->format();
        format.setAlphaBufferSize(8);
        window->setFormat(format);
    }
    window->resize(size);
    return window;
}

// The colours of the dark style, for the palette the views' controls take.
const QList<std::pair<const char *, QColor>> &darkColours()
{
    static const QList<std::pair<const char *, QColor>> colours{
        {"window", QColor(0x14, 0x14, 0x14)},
        {"windowText", QColor(0xf2, 0xf2, 0xf2)},
        {"base", QColor(0x1e, 0x1e, 0x1e)},
        {"alternateBase", QColor(0x26, 0x26, 0x26)},
        {"text", QColor(0xf2, 0xf2, 0xf2)},
        {"placeholderText", QColor(0x8c, 0x8c, 0x8c)},
        {"button", QColor(0x2c, 0x2c, 0x2c)},
        {"buttonText", QColor(0xf2, 0xf2, 0xf2)},
        {"brightText", QColor(0xff, 0xff, 0xff)},
        {"light", QColor(0x4a, 0x4a, 0x4a)},
        {"midlight", QColor(0x3a, 0x3a, 0x3a)},
        {"mid", QColor(0x30, 0x30, 0x30)},
        {"dark", QColor(0x10, 0x10, 0x10)},
        {"shadow", QColor(0x00, 0x00, 0x00)},
        {"highlight", QColor(0x3d, 0x7e, 0xff)},
        {"highlightedText", QColor(0xff, 0xff, 0xff)},
        {"link", QColor(0x6c, 0xa8, 0xff)},
        {"linkVisited", QColor(0xb0, 0x8c, 0xff)},
        {"toolTipBase", QColor(0x2c, 0x2c, 0x2c)},
        {"toolTipText", QColor(0xf2, 0xf2, 0xf2)},
    };
    return colours;
}

// Set on a window while it shows the dark palette.
constexpr char darkMark[] = "pelornDarkPalette";

QMetaProperty paletteProperty(const QQuickWindow *window)
{
    const QMetaObject *meta = window->metaObject();
    return meta->property(meta->indexOfProperty("palette"));
}

QObject *windowPalette(const QQuickWindow *window)
{
    return paletteProperty(window).read(window).value<QObject *>();
}

} // namespace

void chooseSceneGraph()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")
        && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}

QIcon appIcon()
{
    // The artwork built in is read from its file each time a size is drawn, which happens
    // only as a window shows (the window manager keeps its own copy): decoded, the eight
    // sizes would take a third of a MiB for as long as Pelorn runs.
    const auto artwork = [](int size) {
        return QImage(QStringLiteral(":/pelorn/app-icon/%1.png").arg(size));
    };
    return QIcon::fromTheme(QStringLiteral("pelorn"),
                            sizedIcon({16, 22, 24, 32, 48, 64, 128, 256}, artwork));
}

void setShownAsTask(QWindow *window, bool task)
{
    if (!window)
        return;
    auto *state = window->findChild<TaskbarState *>(QString(), Qt::FindDirectChildrenOnly);
    if (!state)
        state = new TaskbarState(window);
    state->task = task;
    if (window->isVisible())
        state->apply();
}

bool isShownAsTask(const QWindow *window)
{
    const auto *state = window->findChild<TaskbarState *>(QString(), Qt::FindDirectChildrenOnly);
    return !state || state->task;
}

QQuickWindow *createMenuPanel()
{
    // Not kept on top: it opens raised and active and closes once it loses the focus.
    QQuickWindow *window = newWindow(Qt::Tool | Qt::FramelessWindowHint, panelSize, true);
    window->setColor(Qt::transparent);
    window->setTitle(QStringLiteral("Pelorn"));
    fillingItem<RoundedBackdrop>(window);
    // Without a compositor translucent corners would show black: the window itself is cut
    // to the rounded shape instead. X11 only: on Wayland the compositor always blends, and a
    // mask would become the input region of a panel the compositor may enlarge.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !X11Windows::hasCompositor()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(), panelSize), panelCornerRadius,
                             panelCornerRadius);
        window->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
    setShownAsTask(window, false);
    return window;
}

QQuickWindow *createFloatingWindow()
{
    // Kept above other windows by the shell where the platform allows (X11Windows::keepAbove).
    QQuickWindow *window = newWindow(Qt::Tool | Qt::FramelessWindowHint, floatingSize, true);
    window->setTitle(QStringLiteral("Pelorn"));
    window->setMinimumSize(floatingMinimumSize);
    window->setMaximumSize(floatingMaximumSize);
    // Shown first in the desktop's window colour; the style follows.
    window->setColor(QGuiApplication::palette().color(QPalette::Window));
    fillingItem<DragBackground>(window);
    fillingItem<ResizeEdges>(window);
    setShownAsTask(window, false);
    return window;
}

QQuickWindow *createAboutWindow()
{
    QQuickWindow *window = newWindow(Qt::Dialog | Qt::WindowTitleHint
                                         | Qt::WindowCloseButtonHint,
                                     aboutSize, false);
    window->setTitle(QCoreApplication::translate("ShellWindows", "About Pelorn"));
    window->setMinimumSize(aboutSize);
    window->setMaximumSize(aboutSize);
    window->setColor(QGuiApplication::palette().color(QPalette::Window));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), aboutSize);
        frame.moveCenter(screen->availableGeometry().center());
        window->setPosition(frame.topLeft());
    }
    setShownAsTask(window, false);
    return window;
}

QColor backgroundColour(WindowSettings::Style style, double opacity, const QPalette &system)
{
    switch (style) {
    case WindowSettings::Style::light: {
        QColor colour = system.color(QPalette::Window);
        colour.setAlphaF(opacity);
        return colour;
    }
    case WindowSettings::Style::glass:
        // Nearly, not fully, transparent: the window still takes clicks everywhere.
        return QColor::fromRgbF(1.0, 1.0, 1.0, 0.001);
    case WindowSettings::Style::dark:
        return QColor::fromRgbF(0.08, 0.08, 0.08, opacity * 0.9);
    }
    return {};
}

void applyWindowStyle(WindowSettings::Style style, double opacity, QQuickWindow *window)
{
    if (!window)
        return;
    window->setColor(backgroundColour(style, opacity, QGuiApplication::palette()));
    X11Windows::requestBlurBehind(window, style == WindowSettings::Style::glass);
    const bool dark = style == WindowSettings::Style::dark;
    if (dark == window->property(darkMark).toBool())
        return;
    window->setProperty(darkMark, dark);
    if (!dark) {
        // Back to the desktop's palette.
        paletteProperty(window).reset(window);
        return;
    }
    if (QObject *palette = windowPalette(window)) {
        for (const auto &[role, colour] : darkColours())
            palette->setProperty(role, colour);
    }
}

bool hasDarkPalette(const QQuickWindow *window)
{
    const QObject *palette = windowPalette(window);
    return palette && palette->property("window").value<QColor>() == darkColours().first().second;
}

} // namespace ShellWindows

#include "ShellWindows.moc"
