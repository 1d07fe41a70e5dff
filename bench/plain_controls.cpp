// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The baseline for the screen reader's steps: a plain Qt Widgets window with
// the same kinds of controls as the program (a row of 25 labels, a list of 25
// entries, a line edit of 25 characters, two push buttons) and the same work
// on a press: "Въведи" writes the text into the labels from the list's
// selected entry on, empties the line edit, selects the next start (and
// scrolls the list to it, but leaves its current entry) and announces what it
// did; "Чисти" empties them all and announces it. Nothing here is tuned for
// the screen reader; the announcement is the least Qt offers for one.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <array>

namespace {

constexpr int Cells = 25;

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcement event: what a Qt program can do is show
// an object of the notification role with the text as its name, which a
// screen reader speaks as it appears. The role needs an accessible
// interface of its own, made by a factory for the notice's class.
class Notice final : public QWidget
{
    Q_OBJECT

public:
    explicit Notice(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(0, 0);
        hide();
    }
};

QAccessibleInterface *notificationFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(Notice::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}
#endif

class PlainWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit PlainWindow(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setWindowTitle(QStringLiteral("Обикновени контроли  ЗИВ - буква в определена позиция"));
        auto *layout = new QVBoxLayout(this);
        auto *row = new QHBoxLayout;
        for (QLabel *&cell : cells) {
            cell = new QLabel(QStringLiteral(" "), this);
            cell->setFrameStyle(QFrame::Box | QFrame::Plain);
            cell->setFixedSize(18, 25);
            row->addWidget(cell);
        }
        layout->addLayout(row);

        auto *controls = new QHBoxLayout;
        list = new QListWidget(this);
        for (int number = 1; number <= Cells; ++number)
            list->addItem(QString::number(number));
        list->setCurrentRow(0);
        list->setAccessibleName(QStringLiteral("Начална позиция"));
        controls->addWidget(list);

        auto *right = new QVBoxLayout;
        auto *heading = new QLabel(QStringLiteral("Съдържание на бележката"), this);
        right->addWidget(heading);
        entry = new QLineEdit(this);
        entry->setMaxLength(Cells);
        entry->setAccessibleName(heading->text());
        heading->setBuddy(entry);
        right->addWidget(entry);
        auto *buttons = new QHBoxLayout;
        auto *place = new QPushButton(QStringLiteral("Въведи"), this);
        auto *clear = new QPushButton(QStringLiteral("Чисти"), this);
        buttons->addWidget(place);
        buttons->addWidget(clear);
        right->addLayout(buttons);
        controls->addLayout(right);
        layout->addLayout(controls);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        notice = new Notice(this);
#endif
        connect(place, &QPushButton::clicked, this, &PlainWindow::place);
        connect(clear, &QPushButton::clicked, this, &PlainWindow::clear);
        setTabOrder(list, entry);
        setTabOrder(entry, place);
        setTabOrder(place, clear);
        entry->setFocus();
    }

private:
    void place()
    {
        const QString text = entry->text();
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        const int start = selected.isEmpty() ? 0 : selected.first().row();
        for (int i = 0; i < text.size(); ++i)
            cells.at(std::size_t((start + i) % Cells))->setText(text.mid(i, 1));
        const int next = (start + int(text.size())) % Cells;
        entry->clear();
        select(next);
        announce(QStringLiteral("Поставено в полета от %1 до %2: %3. Следващото начало е %4.")
                     .arg(start + 1)
                     .arg((start + int(text.size()) - 1) % Cells + 1)
                     .arg(text)
                     .arg(next + 1));
    }

    void clear()
    {
        for (QLabel *cell : cells)
            cell->setText(QStringLiteral(" "));
        entry->clear();
        select(0);
        announce(QStringLiteral("Полетата са изчистени. Началото е 1."));
    }

    // The selection moves, the current entry stays: a new current entry of
    // a list without the focus is reported as the focus by Qt 6.4, and the
    // screen reader would go there rather than say the announcement.
    void select(int row)
    {
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(row));
    }

    void announce(const QString &text)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent event(this, text);
        QAccessible::updateAccessibility(&event);
#else
        notice->hide();
        notice->setAccessibleName(text);
        notice->show();
#endif
    }

    std::array<QLabel *, Cells> cells{};
    QListWidget *list = nullptr;
    QLineEdit *entry = nullptr;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    Notice *notice = nullptr;
#endif
};

} // namespace

int main(int argc, char *argv[])
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installFactory(notificationFactory);
#endif
    QApplication application(argc, argv);
    PlainWindow window;
    window.show();
    return application.exec();
}

#include "plain_controls.moc"
