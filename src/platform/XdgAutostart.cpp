#include "XdgAutostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString entryName = QStringLiteral("pelorn.desktop");

// Whether the [Desktop Entry] group of `text` sets Hidden=true.
bool isHiddenEntry(const QByteArray &text)
{
    bool inMainGroup = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals).trimmed() == "Hidden")
            return line.mid(equals + 1).trimmed() == "true";
    }
    return false;
}

} // namespace

XdgAutostart::XdgAutostart()
    : XdgAutostart(defaultAutostartDir(), QCoreApplication::applicationFilePath())
{}

XdgAutostart::XdgAutostart(QString autostartDir, QString executablePath)
    : m_dir(std::move(autostartDir))
    , m_executable(std::move(executablePath))
{}

QString XdgAutostart::defaultAutostartDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart");
}

QString XdgAutostart::execArgument(const QString &path)
{
    // Inside double quotes a desktop entry's Exec= escapes ", `, $ and \ with a backslash;
    // the value as a whole then escapes every backslash once more. A % stands for itself
    // only when doubled.
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QString XdgAutostart::stringValue(const QString &text)
{
    // A string value escapes backslash, the line breaks and tab; a leading space would be
    // taken for the space around the `=` and is written as \s.
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

QString XdgAutostart::entryPath() const
{
    return m_dir + u'/' + entryName;
}

bool XdgAutostart::isEnabled() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !isHiddenEntry(file.readAll());
}

std::optional<QString> XdgAutostart::enable()
{
    if (!QDir().mkpath(m_dir))
        return QStringLiteral("Could not create the folder %1.").arg(m_dir);
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Pelorn\n"
                                        "Comment=Mirror your Android phone's notifications\n"
                                        "TryExec=%1\n"
                                        "Exec=%2\n"
                                        "Icon=pelorn\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(stringValue(m_executable), execArgument(m_executable));
    // Written aside and renamed, so that a desktop reading the folder never sees half an
    // entry.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        return QStringLiteral("Could not write %1: %2.").arg(entryPath(), file.errorString());
    }
    return std::nullopt;
}

std::optional<QString> XdgAutostart::disable()
{
    QFile file(entryPath());
    if (!file.exists() || file.remove())
        return std::nullopt;
    return QStringLiteral("Could not remove %1: %2.").arg(entryPath(), file.errorString());
}

QString XdgAutostart::troubleshootingTip() const
{
    //: Shown under the reason Launch at Login could not be changed; %1 is a folder
    return QCoreApplication::translate("XdgAutostart",
                                       "Tip: make sure the folder %1 is writable, then try again.")
        .arg(QDir::toNativeSeparators(m_dir));
}
