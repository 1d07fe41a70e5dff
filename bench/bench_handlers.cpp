// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// CPU time of the handlers on the real window (offscreen platform): one
// "Въведи" with 25 characters and one "Чисти", each with the repaint of the
// row it causes, against a repaint of the unchanged row as the baseline; then
// growth over 100,000 messages and clears.

#include "accessible_factory.h"
#include "pimarok_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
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
    const Figures base = summarise(repaint);
    const Figures enterFigures = summarise(place);
    const Figures clearFigures = summarise(wipe);
    std::printf("| handler | median CPU ms | min | max | ratio to repaint |\n|---|---|---|---|---|\n");
    std::printf("| repaint of the unchanged window (baseline) | %.3f | %.3f | %.3f | 1.00 |\n", base.median, base.low,
                base.high);
    std::printf("| \"Въведи\" with 25 characters, with repaint | %.3f | %.3f | %.3f | %.2f |\n", enterFigures.median,
                enterFigures.low, enterFigures.high, enterFigures.median / base.median);
    std::printf("| \"Чисти\", with repaint | %.3f | %.3f | %.3f | %.2f |\n\n", clearFigures.median, clearFigures.low,
                clearFigures.high, clearFigures.median / base.median);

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
