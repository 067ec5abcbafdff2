#pragma once

#include "platform/NeighbourTable.h"

#include <QHash>

// The test says which hardware address answers for which IP address.
class FakeNeighbourTable final : public NeighbourTable
{
public:
    QHash<QString, QString> entries;
    mutable int lookups = 0;

    std::optional<QString> linkLayerAddress(const QHostAddress &address) const override
    {
        ++lookups;
        const auto it = entries.constFind(address.toString());
        if (it == entries.cend())
            return std::nullopt;
        return it.value();
    }
};
