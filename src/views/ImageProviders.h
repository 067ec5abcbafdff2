#pragma once

#include <QPointer>
#include <QQuickImageProvider>

class ContentViewModel;

// "image://pelorn-qr/<n>": the pairing QR code of a ContentViewModel. The views change <n>
// whenever the model publishes a new code, so the image is asked for again.
class QrImageProvider : public QQuickImageProvider
{
public:
    explicit QrImageProvider(ContentViewModel *model);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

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
