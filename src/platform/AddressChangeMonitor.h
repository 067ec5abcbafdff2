#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when this computer's network addresses change (an interface comes up or goes down, an
// address is added or removed), as the kernel reports it over rtnetlink: nothing is polled,
// so a computer whose network does not change is never woken. Lives on the thread that
// started it.
class AddressChangeMonitor : public QObject
{
    Q_OBJECT

public:
    explicit AddressChangeMonitor(QObject *parent = nullptr);
    ~AddressChangeMonitor() override;

    // Starts listening; false when the system does not tell (then nothing is signalled).
    bool start();
    void stop();
    bool isRunning() const { return m_fd >= 0; }

signals:
    // One or more changes; several in a row come as one.
    void changed();

private:
    void readAll();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
