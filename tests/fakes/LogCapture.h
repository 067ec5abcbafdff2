#pragma once

#include <QMutex>
#include <QStringList>

// Collects the log lines written while it exists.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    QStringList lines() const;
    bool contains(const QString &line) const { return lines().contains(line); }
    // Lines that start with `prefix`.
    QStringList linesStartingWith(const QString &prefix) const;
    void clear();

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};
