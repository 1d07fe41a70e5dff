// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "random_source.h"
#include "row_controls_binding.h"

#include <QWidget>

#include <array>
#include <optional>

namespace pimarok {
class CellLabel;
class CharacterLimitedLineEdit;
} // namespace pimarok
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The main window: its designed controls, its start-up and its three handlers.
// Control arrays keep the design's names and indices; each widget's object
// name is the control's name with its index, e.g. "Label2_5".
class Pimarok final : public QWidget
{
    Q_OBJECT

public:
    // Builds the designed controls, then runs Form_Load; the caller shows the window.
    explicit Pimarok(QWidget *parent = nullptr);
    ~Pimarok() override;

    qint16 nextStartValue() const { return nextStart; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createDesignedControls();
    void keepThemeControlsLegible();
    void Form_Load();

    void Command1_Click(qint16 Index);
    void Label2_Click(qint16 Index);
    void List1_Click();

    void connectCell(pimarok::CellLabel *cell);

    std::array<QPushButton *, 2> Command1{};
    std::array<QLabel *, 3> Label1{};
    std::array<pimarok::CellLabel *, CellRow::Size> Label2{};
    std::array<QPlainTextEdit *, 1> Text1{};
    pimarok::CharacterLimitedLineEdit *Text2 = nullptr;
    QListWidget *List1 = nullptr;

    qint16 nextStart = 0;
    bool statementCursorPlaced = false;
    pimarok::ClockSeededRandomSource randomSource;
    // Made by Form_Load as soon as the 25 cells exist.
    std::optional<pimarok::RowControlsBinding> controls;
};
