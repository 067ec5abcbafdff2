#include "ListFilter.h"

#include <string_view>

size_t TextViewHash::operator()(QStringView text) const noexcept
{
    return std::hash<std::u16string_view>()(
        std::u16string_view(text.utf16(), size_t(text.size())));
}

TextViewSet viewsOf(const QSet<QString> &set)
{
    TextViewSet views;
    views.reserve(size_t(set.size()));
    for (const QString &member : set)
        views.insert(member);
    return views;
}

ListFilter::ListFilter(const QSet<QString> &blockedApps, const QString &searchText)
    : m_blocked(viewsOf(blockedApps))
    , m_searching(!searchText.isEmpty())
    , m_query(canonicalText(searchText).toLower())
    , m_asciiQuery(QtPrivate::isAscii(m_query))
{}

bool ListFilter::accepts(const PhoneNotification &n) const
{
    if (!m_blocked.empty() && m_blocked.count(n.appPackage))
        return false;
    return !m_searching || matches(n.appName) || matches(n.title) || matches(n.text);
}

bool ListFilter::matches(const QString &field) const
{
    // ASCII lower-cases to ASCII, and there a case-insensitive search equals a search of the
    // lower-cased text; this spares two allocations per field on the common path.
    if (QtPrivate::isAscii(field))
        return m_asciiQuery && field.contains(m_query, Qt::CaseInsensitive);
    return canonicalText(field).toLower().contains(m_query);
}
