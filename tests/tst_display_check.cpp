// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The display check when the display is reached: Qt's start-up messages that
// it held back reach the program's message handler, in order, once, also
// those that came from several threads at once; and messages after that go
// straight through.

#include "display_check.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <thread>
#include <vector>

using namespace pimarok;

namespace {

QStringList &receivedMessages()
{
    static QStringList messages;
    return messages;
}

void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &text) { receivedMessages() << text; }

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler original = qInstallMessageHandler(recordingHandler);
    const QStringList &received = receivedMessages();
    int failures = 0;
    const auto expect = [&failures, &received](bool holds, const char *what) {
        if (!holds) {
            std::fprintf(stderr, "FAIL: %s (received: %s)\n", what, qPrintable(received.join(QStringLiteral(" | "))));
            ++failures;
        }
    };
    {
        DisplayCheck check;
        qWarning("held one");
        qWarning("held two");
        expect(received.isEmpty(), "messages are held while the display is not yet reached");
        // Qt's threads (xcb's, D-Bus', the Wayland reader) report as they like.
        constexpr int Threads = 4;
        constexpr int EachSays = 500;
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < Threads; ++t)
                threads.emplace_back([] {
                    for (int i = 0; i < EachSays; ++i)
                        qWarning("from a thread");
                });
        }
        QGuiApplication application(argc, argv);
        check.passed();
        // Qt's own start-up messages follow the program's, if it had any.
        expect(received.mid(0, 2) == QStringList({QStringLiteral("held one"), QStringLiteral("held two")}),
               "held messages are passed on in order once the display is reached");
        expect(received.count(QStringLiteral("from a thread")) == Threads * EachSays,
               "every message held from other threads is passed on");
        const qsizetype passedOn = received.size();
        qWarning("after");
        expect(received.size() == passedOn + 1 && received.last() == QStringLiteral("after"),
               "later messages go straight to the handler");
        check.passed();
    }
    expect(received.count(QStringLiteral("held one")) == 1 && received.last() == QStringLiteral("after"),
           "a second pass and the check's end pass on nothing more");
    qInstallMessageHandler(original);
    std::printf("%s\n", failures == 0 ? "display check: 5 passed, 0 failed" : "display check: failed");
    return failures == 0 ? 0 : 1;
}
