/*
 * Runs a views process's action call on ViewActions by matching a method by name through Qt's
 * meta-object system, and encodes and decodes the floating window's look. A call matches on the
 * method's name, the exact number of texts and QString-only parameters. windowLook writes style
 * then opacity, and readWindowLook reads them back with the same stream version, so both sides
 * agree on the bytes.
 */
#include "ViewsProtocol.h"

#include "views/ViewActions.h"
#include "views/WindowSettings.h"

#include <QMetaMethod>

bool ViewsProtocol::runAction(ViewActions &actions, const QStringList &call)
{
    if (call.isEmpty())
        return false;
    const QByteArray name = call.first().toLatin1();
    const QStringList texts = call.mid(1);
    // The methods ViewActions declares itself, none of QObject's.
    const QMetaObject *meta = &ViewActions::staticMetaObject;
    // The first method with the right name and count decides: should it take anything but
    // QStrings, the call is refused at once, and later overloads are never tried.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Method || method.name() != name
            || method.parameterCount() != texts.size())
            continue;
        for (int k = 0; k < method.parameterCount(); ++k) {
            if (method.parameterType(k) != QMetaType::QString)
                return false;
        }
        // Q_ARG needs a fixed argument list, so each count up to three is spelled out; a method
        // taking four or more texts is refused.
        switch (texts.size()) {
        case 0:
            return method.invoke(&actions);
        case 1:
            return method.invoke(&actions, Q_ARG(QString, texts.at(0)));
        case 2:
            return method.invoke(&actions, Q_ARG(QString, texts.at(0)),
                                 Q_ARG(QString, texts.at(1)));
        case 3:
            return method.invoke(&actions, Q_ARG(QString, texts.at(0)),
                                 Q_ARG(QString, texts.at(1)), Q_ARG(QString, texts.at(2)));
        default:
            return false;
        }
    }
    return false;
}

QByteArray ViewsProtocol::windowLook(const WindowLook &look)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << look.style << look.opacity;
    return bytes;
}

std::optional<ViewsProtocol::WindowLook> ViewsProtocol::readWindowLook(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    WindowLook look;
    in >> look.style >> look.opacity;
    // Leftover bytes or a style past the last WindowSettings style mean the payload is not a look.
    if (in.status() != QDataStream::Ok || !in.atEnd()
        || look.style > quint8(WindowSettings::Style::dark))
        return std::nullopt;
    return look;
}
