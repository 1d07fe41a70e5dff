// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "text_input_release.h"

#if defined(PIMAROK_TEXT_INPUT_RELEASE) && PIMAROK_QT_KEEPS_TEXT_INPUT_ON_FOR_EVERY_CONTROL

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtWaylandClient/private/qwaylanddisplay_p.h>
#include <QtWaylandClient/private/qwaylandinputdevice_p.h>
#include <QtWaylandClient/private/qwaylandintegration_p.h>
#include <QtWaylandClient/private/qwaylandtextinputv3_p.h>
#include <qpa/qplatforminputcontext.h>

// Qt exports no type information of its text input classes, which the
// undefined behaviour sanitizer's check of dynamic types would read: the
// functions that reach them leave that one check out.
#define PIMAROK_QT_UNEXPORTED_TYPES __attribute__((no_sanitize("vptr")))

namespace pimarok {

namespace {

// Qt's text input of version 3, where Qt's own Wayland input context uses it;
// else nullptr (another input method module, another version, no seat).
PIMAROK_QT_UNEXPORTED_TYPES QtWaylandClient::QWaylandTextInputv3 *qtTextInputV3()
{
    QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    QPlatformInputContext *context = platform ? platform->inputContext() : nullptr;
    if (!context || !context->inherits("QtWaylandClient::QWaylandInputContext"))
        return nullptr;
    auto *display = static_cast<QtWaylandClient::QWaylandIntegration *>(platform)->display();
    QtWaylandClient::QWaylandInputDevice *seat = display ? display->defaultInputDevice() : nullptr;
    // Qt binds one text input manager, and its text input is of that version.
    if (!seat || !display->textInputManagerv3())
        return nullptr;
    return static_cast<QtWaylandClient::QWaylandTextInputv3 *>(seat->textInput());
}

// Whether `focus` takes an input method, asked as Qt's input context asks.
bool takesInputMethod(QObject *focus)
{
    if (!focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

TextInputRelease::TextInputRelease(QWidget *window)
    : QObject(window)
    , watchedWindow(window)
{
    window->installEventFilter(this);
    // The window that gets the keyboard has had Qt's text input turned on,
    // whatever control has the focus; the one that loses it had it turned off.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        released = false;
        if (focused)
            follow(focused->focusObject());
    });
}

TextInputRelease::~TextInputRelease() = default;

void TextInputRelease::keepWhereNeeded(QWidget *window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && qtTextInputV3())
        new TextInputRelease(window);
}

bool TextInputRelease::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedWindow && event->type() == QEvent::Show) {
        QWindow *handle = watchedWindow->windowHandle();
        if (handle && handle != shownHandle) {
            shownHandle = handle;
            // Connected before the window is first active, and so before
            // Qt's own input context hears of the new focus: the text input
            // is on again before Qt sends the box's state to it.
            connect(handle, &QWindow::focusObjectChanged, this, &TextInputRelease::follow);
        }
    }
    return QObject::eventFilter(watched, event);
}

PIMAROK_QT_UNEXPORTED_TYPES void TextInputRelease::follow(QObject *focus)
{
    QtWaylandClient::QWaylandTextInputv3 *textInput = qtTextInputV3();
    const QWindow *keyboardWindow = QGuiApplication::focusWindow();
    if (!textInput || !keyboardWindow)
        return;
    const bool takes = takesInputMethod(focus);
    if (!takes && !released) {
        textInput->disable();
        // The state of the control that takes no input method, so that Qt
        // sends the next box's state whole.
        textInput->updateState(Qt::ImQueryAll, QtWaylandClient::QWaylandTextInputInterface::update_state_enter);
        textInput->commit();
        released = true;
    } else if (takes && released) {
        // Qt's input context sends the box's state and commits it next.
        textInput->enable();
        released = false;
    }
}

} // namespace pimarok

#endif
