// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The real main window, shown on Qt's offscreen platform, with its controls
// found by their object names and helpers that act as a user would.

#include "accessible_factory.h"
#include "cell_label.h"
#include "entry_box.h"
#include "pimarok_window.h"
#include "user_characters.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace pimarok;

class WindowFixture
{
public:
    WindowFixture()
        : window((installAccessibleInterfaces(), std::make_unique<Pimarok>()))
    {
        window->show();
        window->activateWindow();
        ok = QTest::qWaitForWindowActive(window.get());
        // Every test that uses the window fails where it never became active,
        // whether or not it looks at `ok`.
        if (!ok)
            QTest::qFail("the window never became active", __FILE__, __LINE__);
    }

    template<typename Widget = QWidget>
    Widget *control(const QString &name) const
    {
        return window->findChild<Widget *>(name, Qt::FindDirectChildrenOnly);
    }

    CellLabel *cell(int index) const { return control<CellLabel>(QStringLiteral("Label2_%1").arg(index)); }
    QPushButton *button(int index) const { return control<QPushButton>(QStringLiteral("Command1_%1").arg(index)); }
    QListWidget *list() const { return control<QListWidget>(QStringLiteral("List1")); }
    CharacterLimitedLineEdit *entry() const { return control<CharacterLimitedLineEdit>(QStringLiteral("Text2")); }
    QPlainTextEdit *statement() const { return control<QPlainTextEdit>(QStringLiteral("Text1_0")); }
    qint16 nextStart() const { return window->nextStartValue(); }

    QColor cellColour(int index) const { return cell(index)->background(); }

    // Captions of all cells, '.' for an empty one.
    QString row() const
    {
        QString captions;
        for (int i = 0; i < CellRow::Size; ++i)
            captions += cell(i)->text().isEmpty() ? QStringLiteral(".") : cell(i)->text();
        return captions;
    }

    void click(QWidget *widget) const { QTest::mouseClick(widget, Qt::LeftButton); }

    // Types `text` one character at a time. QTest::keyClicks cannot be used: it
    // turns every character into Latin-1 and stops at Cyrillic.
    static void type(QWidget *widget, const QString &text)
    {
        for (const QStringList characters = userCharacters(text); const QString &character : characters) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(widget, &release);
        }
    }

    static void paste(QWidget *widget, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    }

    std::unique_ptr<Pimarok> window;
    bool ok = false;
};
