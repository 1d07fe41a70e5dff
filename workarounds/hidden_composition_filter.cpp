// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "hidden_composition_filter.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QWidget>

namespace pimarok {

// Follows the input method events of one box and swallows a commit that would restore a
// composition the user cancelled. An emptied composition is remembered, a later press or focus
// change anywhere in the application arms the check, and the next commit is compared with it.
HiddenCompositionFilter::HiddenCompositionFilter(QWidget *box)
    : QObject(box)
    , m_box(box)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool HiddenCompositionFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethod: {
        if (watched != m_box)
            break;
        const auto *input = static_cast<const QInputMethodEvent *>(event);
        const QString preedit = input->preeditString();
        const QString commit = input->commitString();
        if (commit.isEmpty()) {
            if (preedit.isEmpty() && !m_shown.isEmpty()) {
                m_cancelled = m_shown;
                m_pressedSince = false;
            } else if (!preedit.isEmpty()) {
                m_cancelled.clear();
            }
            m_shown = preedit;
            break;
        }
        // If "ni" was shown and emptied and a key then pressed, a commit of "ni" is dropped. It
        // goes through with no press between, with other text, or when it replaces existing text.
        const bool broughtBack = m_pressedSince && preedit.isEmpty() && m_shown.isEmpty() && commit == m_cancelled
            && input->replacementLength() == 0 && input->replacementStart() == 0;
        m_shown = preedit;
        // Any commit ends the memory, so the same text can be entered again afterwards.
        m_cancelled.clear();
        if (broughtBack) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::FocusAboutToChange:
    case QEvent::WindowDeactivate:
        if (!m_cancelled.isEmpty())
            m_pressedSince = true;
        break;
    case QEvent::FocusIn:
        if (watched == m_box) {
            m_shown.clear();
            m_cancelled.clear();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pimarok

#endif
