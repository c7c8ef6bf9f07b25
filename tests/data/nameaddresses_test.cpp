/*
 * Checks that NameAddresses finds a number by a text's address and length, not its characters. The
 * list must therefore stay unchanged while the table is in use.
 */
#include "ovx/data/ovx_nameaddresses.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(NameAddresses, TellTextsApartByAddressAndLengthAlsoWhenTheTableGrows)
{
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names << QString("/NET_%1").arg(i % 500); // every text twice, at two addresses
    NameAddresses numbers;
    EXPECT_EQ(numbers.find(names[0]), -1);
    for (int i = 0; i < names.size(); ++i) {
        numbers.insert(names[i], i);
        // Starts at the same address as the full name, so only the length tells the two entries
        // apart.
        numbers.insert(QStringView(names[i]).first(2), 1000 + i);
    }
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(numbers.find(names[i]), i);
        EXPECT_EQ(numbers.find(QStringView(names[i]).first(2)), 1000 + i);
    }
    EXPECT_EQ(numbers.find(QString("/NET_3")), -1) << "the same text elsewhere";
    EXPECT_EQ(numbers.find(QStringView(names[3]).first(3)), -1);
    EXPECT_EQ(numbers.find(QStringView()), -1);
    numbers.insert(QStringView(), 7);
    EXPECT_EQ(numbers.find(QStringView()), 7);
}

} // namespace
