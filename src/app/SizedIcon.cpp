/*
 * Wraps a list of square sizes and an image callback in a QIcon engine that draws on demand. Every
 * query goes through the same size list: pixmap() chooses a listed size for the request, asks the
 * callback for that image and scales it to the exact size asked. paint() draws that pixmap into
 * the target rectangle, and an empty list makes the icon null throughout.
 */
#include "SizedIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace {

class SizedIconEngine final : public QIconEngine
{
public:
    SizedIconEngine(QList<int> sizes, std::function<QImage(int)> image)
        : m_sizes(std::move(sizes))
        , m_image(std::move(image))
    {}

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (m_sizes.isEmpty())
            return QPixmap();
        // Assumes sizes run smallest first: with {16, 22, 24, 32, 48}, a 20×20 request takes 22,
        // 30×20 takes 32, and 64×64 finds none and takes 48, which is then scaled up.
        const auto large = std::find_if(m_sizes.cbegin(), m_sizes.cend(), [&](int side) {
            return side >= size.width() && side >= size.height();
        });
        const QImage image = m_image(large != m_sizes.cend() ? *large : m_sizes.constLast());
        // A null image passes through as a null pixmap, and an exact match skips scaling.
        if (image.isNull() || image.size() == size)
            return QPixmap::fromImage(image);
        return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Any requested size is reported as delivered, because pixmap() scales to it.
        return m_sizes.isEmpty() ? QSize() : size;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> all;
        for (const int side : m_sizes)
            all.append(QSize(side, side));
        return all;
    }
    bool isNull() override { return m_sizes.isEmpty(); }
    QString key() const override { return QStringLiteral("SizedIconEngine"); }
    // The clone gets its own copy of the size list and of the callback.
    QIconEngine *clone() const override { return new SizedIconEngine(m_sizes, m_image); }

private:
    QList<int> m_sizes;
    std::function<QImage(int)> m_image;
};

} // namespace

QIcon sizedIcon(QList<int> sizes, std::function<QImage(int size)> image)
{
    return QIcon(new SizedIconEngine(std::move(sizes), std::move(image)));
}
