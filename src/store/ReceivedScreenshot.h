#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

// A screenshot the phone sent and that was saved to disk.
struct ReceivedScreenshot
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString fileName MEMBER fileName CONSTANT)
    Q_PROPERTY(QString filePath MEMBER filePath CONSTANT)
    Q_PROPERTY(double timestamp MEMBER timestamp CONSTANT)

public:
    QUuid id;
    QString fileName;
    QString filePath;
    double timestamp = 0; // when it was saved here, seconds since the Unix epoch

    friend bool operator==(const ReceivedScreenshot &, const ReceivedScreenshot &) = default;
};

Q_DECLARE_METATYPE(ReceivedScreenshot)
