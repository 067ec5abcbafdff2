#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The per-user key-value store of the application. Each getter returns a value only when the
// key holds a value of that kind: a text stored under a key read as data reads as absent.
class Preferences
{
public:
    virtual ~Preferences() = default;

    virtual std::optional<QString> text(const QString &key) const = 0;
    virtual std::optional<bool> boolean(const QString &key) const = 0;
    virtual std::optional<double> number(const QString &key) const = 0;
    virtual std::optional<QByteArray> data(const QString &key) const = 0;

    virtual void setText(const QString &key, const QString &value) = 0;
    virtual void setBoolean(const QString &key, bool value) = 0;
    virtual void setNumber(const QString &key, double value) = 0;
    virtual void setData(const QString &key, const QByteArray &value) = 0;

    virtual void remove(const QString &key) = 0;
};
