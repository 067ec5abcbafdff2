#pragma once

#include <QString>

#include <optional>

// Unicode normalisation form C: the one spelling of canonically equivalent texts.
QString canonicalText(const QString &text);

// Whether `text` is in form C as it stands by a quick look: no character from U+0300 on, as
// with ids, packages and most names from the phone. False says nothing either way.
bool isPlainlyCanonical(QStringView text);

// Whether two texts are canonically equivalent (equal once both are in form C).
bool sameText(const QString &a, const QString &b);
bool sameText(const std::optional<QString> &a, const std::optional<QString> &b);
