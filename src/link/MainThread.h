#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

// Runs `block` later on the main thread, in the order of posting; never waits for it.
template<typename Block>
void onMainThread(Block &&block)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<Block>(block),
                              Qt::QueuedConnection);
}
