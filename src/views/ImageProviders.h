#pragma once

#include <QPointer>
#include <QQuickImageProvider>

class ContentViewModel;

// "image://pelorn-qr/<n>": the pairing QR code of a ContentViewModel. The views change <n>
// whenever the model publishes a new code, so the image is asked for again. Asked for a size
// (an Image's sourceSize), it answers a picture of exactly that size in which every module is
// the same whole number of pixels wide, so that nothing scales it unevenly on screen;
// "<n>/<pixels>" tells it how much white the view draws around the picture.
class QrImageProvider : public QQuickImageProvider
{
public:
    explicit QrImageProvider(ContentViewModel *model);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The code's grid, one pixel per module (quiet zone included), read back from a picture
    // that is that grid scaled up without smoothing; null when `code` is no such picture.
    static QImage modulesOf(const QImage &code);
    // `code` redrawn on a white square of `side` pixels at the largest whole number of pixels
    // per module with which the symbol and a quiet zone of four modules fit, `whiteAround`
    // pixels of white outside the square counting as quiet zone; `code` itself when its grid
    // cannot be read or does not fit.
    static QImage fitModules(const QImage &code, int side, int whiteAround = 0);

private:
    QPointer<ContentViewModel> m_model;
};

// "image://pelorn-icon/app": the application's own icon, or Pelorn's drawn mark when the
// application has none set.
class AppIconProvider : public QQuickImageProvider
{
public:
    AppIconProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    static QImage drawnMark(int side);
};
