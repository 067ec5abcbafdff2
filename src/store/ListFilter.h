#pragma once

#include "PhoneNotification.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <unordered_map>
#include <unordered_set>

// Hashes UTF-16 text with the standard library's string hash, several times cheaper than
// qHash on our Qt build. The derived lists are rebuilt on every read and look up each entry.
struct TextViewHash
{
    size_t operator()(QStringView text) const noexcept;
};
using TextViewSet = std::unordered_set<QStringView, TextViewHash>;
template<typename T>
using TextViewMap = std::unordered_map<QStringView, T, TextViewHash>;

// Views of the members of `set`, valid while the set is unchanged.
TextViewSet viewsOf(const QSet<QString> &set);

// Which notifications the lists show: those of apps that are not hidden and, while a search
// text is set, whose app name, title or text contains it, all lower-cased.
class ListFilter
{
public:
    // Both arguments must outlive the filter.
    ListFilter(const QSet<QString> &blockedApps, const QString &searchText);

    bool accepts(const PhoneNotification &notification) const;

private:
    bool matches(const QString &field) const;

    TextViewSet m_blocked;
    bool m_searching;
    QString m_query; // lower-cased, in normalisation form C
    bool m_asciiQuery;
};
