#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

#include <functional>

// An icon with an image at each of `sizes` (square, in pixels, smallest first), got from
// `image` each time the icon is drawn at that size; other sizes scale the nearest larger one
// (else the largest). Nothing is kept: a QIcon of pixmaps holds them all decoded, and files
// each pixmap it hands out in Qt's global pixmap cache as well.
QIcon sizedIcon(QList<int> sizes, std::function<QImage(int size)> image);
