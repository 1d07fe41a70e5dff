// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// CPU time of the handlers on the real window (offscreen platform): one
// "Въведи" with 25 characters and one "Чисти", each with the repaint of the
// row it causes, against a repaint of the unchanged row as the baseline; the
// dearest 25 characters the entry box accepts, each of the 12 code points a
// character may have and none seen before (so no fit is known yet); then
// growth over 100,000 messages and clears.
//
// With --rounds N it only runs N rounds of "Въведи" and "Чисти", each with
// its repaint, through placeAndClear(): under callgrind with
// --toggle-collect='*placeAndClear*' that counts the instructions of a round.

#include "accessible_factory.h"
#include "pimarok_window.h"
#include "user_characters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

using namespace pimarok;

namespace {

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long residentKib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Figures
{
    double median, low, high;
};

Figures summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// Lets Qt paint what the last action changed, as the event loop would.
void paint() { QCoreApplication::processEvents(); }

// One "Въведи" of `message` and one "Чисти", each with the repaint it causes.
[[gnu::noinline]] void placeAndClear(QLineEdit *entry, QPushButton *enter, QPushButton *clear, const QString &message)
{
    entry->setText(message);
    enter->click();
    paint();
    clear->click();
    paint();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installAccessibleInterfaces();
    Pimarok window;
    window.show();
    paint();

    auto *entry = window.findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *enter = window.findChild<QPushButton *>(QStringLiteral("Command1_0"));
    auto *clear = window.findChild<QPushButton *>(QStringLiteral("Command1_1"));
    const QString message = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ");

    if (argc == 3 && qstrcmp(argv[1], "--rounds") == 0) {
        for (int round = 0, rounds = QByteArray(argv[2]).toInt(); round < rounds; ++round)
            placeAndClear(entry, enter, clear, message);
        return 0;
    }

    std::vector<double> repaint, place, wipe;
    for (int round = 0; round < 2000; ++round) {
        double start = cpuMs();
        window.update();
        paint();
        repaint.push_back(cpuMs() - start);

        entry->setText(message);
        start = cpuMs();
        enter->click();
        paint();
        place.push_back(cpuMs() - start);

        start = cpuMs();
        clear->click();
        paint();
        wipe.push_back(cpuMs() - start);
    }
    // The dearest characters: a letter with 11 combining marks, and a piece
    // of a joined emoji chain, each new in every round.
    const auto markedLetters = [](int round) {
        QString text;
        for (int i = 0; i < 25; ++i) {
            const int k = round * 25 + i;
            QString character(QChar(char16_t(0x0410 + k % 32)));
            for (int m = 0; m < MaxCodePointsPerCharacter - 1; ++m)
                character += QChar(char16_t(0x0300 + (k / 32 + m * 7) % 0x70));
            text += character;
        }
        return text;
    };
    const auto emojiChains = [](int round) {
        QString text;
        for (int i = 0; i < 25; ++i) {
            const int k = round * 25 + i;
            QString character;
            for (int p = 0; p < (MaxCodePointsPerCharacter + 1) / 2; ++p) {
                if (p > 0)
                    character += QChar(0x200D);
                character += QString::fromUcs4(
                    std::array<char32_t, 1>{char32_t(0x1F466 + ((k >> (p % 12)) + p) % 4)}.data(), 1);
            }
            text += character;
        }
        return text;
    };
    // The ordinary character beside them: one emoji.
    const auto singleEmoji = [](int round) {
        QString text;
        for (int i = 0; i < 25; ++i)
            text += QString::fromUcs4(std::array<char32_t, 1>{char32_t(0x1F600 + (round * 25 + i) % 80)}.data(), 1);
        return text;
    };
    std::vector<double> marked, marksOnly, chains, chainsOnly, emoji, emojiOnly;
    for (int round = 0; round < 400; ++round) {
        entry->setText(markedLetters(round));
        double start = cpuMs();
        enter->click();
        marksOnly.push_back(cpuMs() - start);
        paint();
        marked.push_back(cpuMs() - start);
        clear->click();
        paint();

        entry->setText(singleEmoji(round));
        start = cpuMs();
        enter->click();
        emojiOnly.push_back(cpuMs() - start);
        paint();
        emoji.push_back(cpuMs() - start);
        clear->click();
        paint();

        entry->setText(emojiChains(round));
        start = cpuMs();
        enter->click();
        chainsOnly.push_back(cpuMs() - start);
        paint();
        chains.push_back(cpuMs() - start);
        clear->click();
        paint();
    }

    const Figures base = summarise(repaint);
    const Figures enterFigures = summarise(place);
    const Figures clearFigures = summarise(wipe);
    std::printf("| handler | median CPU ms | min | max | ratio to repaint |\n|---|---|---|---|---|\n");
    std::printf("| repaint of the unchanged window (baseline) | %.3f | %.3f | %.3f | 1.00 |\n", base.median, base.low,
                base.high);
    std::printf("| \"Въведи\" with 25 characters, with repaint | %.3f | %.3f | %.3f | %.2f |\n", enterFigures.median,
                enterFigures.low, enterFigures.high, enterFigures.median / base.median);
    std::printf("| \"Чисти\", with repaint | %.3f | %.3f | %.3f | %.2f |\n", clearFigures.median, clearFigures.low,
                clearFigures.high, clearFigures.median / base.median);
    const Figures markedFigures = summarise(marked);
    const Figures marksOnlyFigures = summarise(marksOnly);
    const Figures chainFigures = summarise(chains);
    const Figures emojiFigures = summarise(emoji);
    const Figures emojiOnlyFigures = summarise(emojiOnly);
    const Figures chainsOnlyFigures = summarise(chainsOnly);
    std::printf("| \"Въведи\" with 25 new letters of 11 marks each (12 code points), placement and fitting only "
                "| %.3f | %.3f | %.3f | %.2f |\n",
                marksOnlyFigures.median, marksOnlyFigures.low, marksOnlyFigures.high,
                marksOnlyFigures.median / base.median);
    std::printf("| \"Въведи\" with 25 new letters of 11 marks each, with repaint | %.3f | %.3f | %.3f | %.2f |\n",
                markedFigures.median, markedFigures.low, markedFigures.high, markedFigures.median / base.median);
    std::printf("| \"Въведи\" with 25 single emoji, placement and fitting only | %.3f | %.3f | %.3f | %.2f |\n",
                emojiOnlyFigures.median, emojiOnlyFigures.low, emojiOnlyFigures.high,
                emojiOnlyFigures.median / base.median);
    std::printf("| \"Въведи\" with 25 new pieces of 6 joined emoji, placement and fitting only "
                "| %.3f | %.3f | %.3f | %.2f |\n",
                chainsOnlyFigures.median, chainsOnlyFigures.low, chainsOnlyFigures.high,
                chainsOnlyFigures.median / base.median);
    std::printf("| \"Въведи\" with 25 single emoji, with repaint | %.3f | %.3f | %.3f | %.2f |\n", emojiFigures.median,
                emojiFigures.low, emojiFigures.high, emojiFigures.median / base.median);
    std::printf("| \"Въведи\" with 25 new pieces of 6 joined emoji (11 code points), with repaint "
                "| %.3f | %.3f | %.3f | %.2f |\n\n",
                chainFigures.median, chainFigures.low, chainFigures.high, chainFigures.median / base.median);

    // Growth: 100,000 messages, a clear after every tenth, all through the handlers.
    constexpr int messages = 100000;
    const QStringList texts{message, QStringLiteral("ЗДРАВЕЙ СВЯТ"), QStringLiteral("МАМА"),
                            QStringLiteral("\U0001F600 и\u0300 \U0001F1E7\U0001F1EC")};
    const long before = residentKib();
    std::vector<double> blocks; // CPU ms of each block of 1,000 messages
    double blockStart = cpuMs();
    for (int i = 0; i < messages; ++i) {
        entry->setText(texts.at(i % texts.size()));
        enter->click();
        if (i % 10 == 9)
            clear->click();
        if (i % 100 == 99)
            paint();
        if (i % 1000 == 999) {
            const double now = cpuMs();
            blocks.push_back(now - blockStart);
            blockStart = now;
        }
    }
    const long after = residentKib();
    // Single blocks are at the mercy of the scheduler; the first and the last
    // ten are compared by their medians.
    const Figures first = summarise({blocks.begin(), blocks.begin() + 10});
    const Figures last = summarise({blocks.end() - 10, blocks.end()});
    std::printf("| growth over %d messages | figure |\n|---|---|\n", messages);
    std::printf("| resident memory after minus before | %ld KiB |\n", after - before);
    std::printf("| CPU ms per message, first 10,000 (median of blocks of 1,000, min–max) | %.4f (%.4f–%.4f) |\n",
                first.median / 1000, first.low / 1000, first.high / 1000);
    std::printf("| CPU ms per message, last 10,000 (median of blocks of 1,000, min–max) | %.4f (%.4f–%.4f) |\n",
                last.median / 1000, last.low / 1000, last.high / 1000);
    std::printf("| ratio last to first | %.2f |\n", last.median / first.median);
    return 0;
}
