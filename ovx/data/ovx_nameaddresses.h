#pragma once

#include <QStringView>

#include <vector>

/// Numbers by where a text lives, for texts that stay at their address: the host's names while its step is open. A
/// lookup reads neither the text nor, mostly, more than one slot of a flat table.
class NameAddresses {
public:
    /// -1 when the text's address and length have no number.
    int find(QStringView text) const;
    /// For an address and length that have none yet. The number is 0 or more.
    void insert(QStringView text, int number);

private:
    struct Slot {
        const QChar* data = nullptr;
        qsizetype size = 0;
        int number = -1; ///< -1 for a free slot
    };

    std::size_t firstSlot(QStringView text) const;

    std::vector<Slot> mSlots;
    std::size_t mUsed = 0;
};
