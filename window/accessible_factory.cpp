#include "accessible_factory.h"

#include "accessible_cell.h"
#include "accessible_list.h"
#include "accessible_main_window.h"
#include "accessible_statement.h"
#include "always_selected_list.h"
#include "cell_label.h"

#include <QAccessible>
#include <QPlainTextEdit>

namespace {

// Qt asks once per object, with the object's class name and then each base
// class name in turn, until some factory gives an interface.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == u"Pimarok")
        return new AccessibleMainWindow(static_cast<QWidget *>(object));
    if (className == u"CellLabel")
        return new AccessibleCell(static_cast<CellLabel *>(object));
    if (className == u"AlwaysSelectedList")
        return new AccessibleList(static_cast<AlwaysSelectedList *>(object));
    if (className == u"QPlainTextEdit") {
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
