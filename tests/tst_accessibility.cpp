// What a screen reader learns through Qt's accessibility interface.

#include "window_fixture.h"

#include <QAccessible>
#include <QRegularExpression>

namespace {

QAccessibleInterface *accessible(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); }

bool isBulgarian(const QString &text)
{
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    return text.contains(cyrillic);
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

public:
    explicit AccessibilityTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void controlsHaveBulgarianNamesAndDescriptions_data();
    void controlsHaveBulgarianNamesAndDescriptions();
    void cellTellsPositionAndLetter();
};

void AccessibilityTest::controlsHaveBulgarianNamesAndDescriptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("Въведи") << "Command1_0" << QAccessible::Button << "Въведи";
    QTest::newRow("Чисти") << "Command1_1" << QAccessible::Button << "Чисти";
    QTest::newRow("list") << "List1" << QAccessible::List << "Начална позиция";
    QTest::newRow("entry box") << "Text2" << QAccessible::EditableText << "Съдържание на бележката";
    QTest::newRow("statement") << "Text1_0" << QAccessible::EditableText << "Условие на задачата";
    QTest::newRow("cell 1") << "Label2_0" << QAccessible::StaticText << "Поле 1: празно";
    QTest::newRow("cell 25") << "Label2_24" << QAccessible::StaticText << "Поле 25: празно";
}

void AccessibilityTest::controlsHaveBulgarianNamesAndDescriptions()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, expectedName);

    WindowFixture f;
    QAccessibleInterface *interface = accessible(f.control(name));
    QVERIFY(interface);
    QCOMPARE(interface->role(), role);
    QCOMPARE(interface->text(QAccessible::Name), expectedName);
    QVERIFY(isBulgarian(interface->text(QAccessible::Description)));
}

void AccessibilityTest::cellTellsPositionAndLetter()
{
    WindowFixture f;
    f.click(f.cell(6));
    WindowFixture::type(f.entry(), QStringLiteral("Я Ю"));
    f.click(f.button(0));

    QCOMPARE(accessible(f.cell(6))->text(QAccessible::Name), QStringLiteral("Поле 7: Я"));
    QCOMPARE(accessible(f.cell(7))->text(QAccessible::Name), QStringLiteral("Поле 8: празно"));
    QCOMPARE(accessible(f.cell(8))->text(QAccessible::Name), QStringLiteral("Поле 9: Ю"));
    QVERIFY(accessible(f.cell(8))->text(QAccessible::Description).contains(QLatin1String("9")));

    f.click(f.button(1));
    QCOMPARE(accessible(f.cell(6))->text(QAccessible::Name), QStringLiteral("Поле 7: празно"));
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
