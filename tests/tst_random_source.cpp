// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The program's generator of values in [0, 1).

#include "random_source.h"

#include <QTest>

#include <chrono>

using namespace pimarok;

class RandomSourceTest : public QObject
{
    Q_OBJECT

public:
    explicit RandomSourceTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void neverReachesOne_data();
    void neverReachesOne();
    void drawsStayInRange();
    void clockSeedsDiffer();
};

void RandomSourceTest::neverReachesOne_data()
{
    QTest::addColumn<quint32>("bits");
    // Each of these, divided as a whole by 2^32 in float, rounds up to 1.0f.
    QTest::newRow("all ones") << quint32(0xFFFFFFFFu);
    QTest::newRow("top 24 bits set, low bits above half") << quint32(0xFFFFFF80u);
    QTest::newRow("just above the rounding point") << quint32(0xFFFFFF81u);
}

void RandomSourceTest::neverReachesOne()
{
    QFETCH(quint32, bits);
    QCOMPARE(float(bits) / 4294967296.0f, 1.0f); // the naive mapping fails here
    QVERIFY(unitFloatFromBits(bits) < 1.0f);
    QCOMPARE(unitFloatFromBits(bits), 1.0f - 1.0f / 16777216.0f);
}

void RandomSourceTest::drawsStayInRange()
{
    ClockSeededRandomSource source;
    source.seedFromClock();
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float r = source.next();
        QVERIFY(r >= 0.0f && r < 1.0f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Uniform over the whole interval, not a narrow part of it.
    QVERIFY(lowest < 0.001f);
    QVERIFY(highest > 0.999f);
}

void RandomSourceTest::clockSeedsDiffer()
{
    ClockSeededRandomSource first;
    first.seedFromClock();
    const auto firstSeeded = std::chrono::system_clock::now();
    // The second seed is read once the clock has moved on (its tick may be
    // coarse), as two messages a person enters are.
    while (std::chrono::system_clock::now() <= firstSeeded) { }
    ClockSeededRandomSource second;
    second.seedFromClock();

    QList<float> a, b;
    for (int i = 0; i < 6; ++i) {
        a << first.next();
        b << second.next();
    }
    QVERIFY(a != b);
}

QTEST_GUILESS_MAIN(RandomSourceTest)
#include "tst_random_source.moc"
