// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_factory.h"

#include "accessible_cell.h"
#include "accessible_entry_box.h"
#include "accessible_list.h"
#include "accessible_main_window.h"
#include "accessible_statement.h"
#include "always_selected_list.h"
#include "cell_label.h"
#include "entry_box.h"
#include "pimarok_window.h"
#include "spoken_notice.h"

#include <QAccessible>

#include <QPlainTextEdit>

namespace pimarok {

namespace {

// Qt asks once per object, with the object's class name and then each base
// class name in turn, until some factory gives an interface. The object's
// exact class decides, so each interface is made once, at the first name.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType() || className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    const QMetaObject *kind = object->metaObject();
    if (kind == &Pimarok::staticMetaObject)
        return new AccessibleMainWindow(static_cast<QWidget *>(object));
    if (kind == &CellLabel::staticMetaObject)
        return new AccessibleCell(static_cast<CellLabel *>(object));
    if (kind == &SpokenNotice::staticMetaObject)
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    if (kind == &CharacterLimitedLineEdit::staticMetaObject)
        return new AccessibleEntryBox(static_cast<CharacterLimitedLineEdit *>(object));
    if (kind == &AlwaysSelectedList::staticMetaObject)
        return new AccessibleList(static_cast<AlwaysSelectedList *>(object));
    if (kind == &QPlainTextEdit::staticMetaObject) {
        auto *box = static_cast<QPlainTextEdit *>(object);
        if (box->isReadOnly())
            return new AccessibleStatement(box);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(&createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pimarok
