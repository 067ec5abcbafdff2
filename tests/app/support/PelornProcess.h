#pragma once

#include <QProcess>
#include <QStringList>

// The pelorn program run as a child, the way a user starts it: no display (headless) unless
// an X display is given, the given session bus, the test's own home. Its log lines are
// collected as they come.
class PelornProcess
{
public:
    explicit PelornProcess(const QString &busAddress, const QString &x11Display = {});
    ~PelornProcess();

    bool start(const QStringList &arguments = {});
    // Sets a variable of its environment; before start().
    void setVariable(const QString &name, const QString &value);
    // Waits until a line equal to `line` has been printed.
    bool waitForLine(const QString &line, int timeoutMs = 20'000);
    // Waits until a line starting with `prefix` has been printed.
    bool waitForLineStartingWith(const QString &prefix, int timeoutMs = 20'000);
    // Ends it with SIGTERM and waits; returns the exit code, or -1 when it did not end.
    int terminate(int timeoutMs = 20'000);
    // Waits for it to end on its own; returns the exit code, or -1.
    int waitForExit(int timeoutMs = 20'000);

    QStringList lines();
    qint64 pid() const { return m_process.processId(); }

    static QString programPath();

private:
    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};
