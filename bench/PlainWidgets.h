#pragma once
// The plain Qt widgets the windows' baselines are made of: labels, buttons,
// line edits and combo boxes in turn, laid out in a grid.

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace PlainWidgets {

inline QWidget* Make(int Index)
{
    const QString text = QStringLiteral("Item %1").arg(Index);
    switch (Index % 4) {
    case 0:
        return new QLabel(text);
    case 1:
        return new QPushButton(text);
    case 2:
        return new QLineEdit(text);
    default: {
        auto* combo = new QComboBox;
        combo->addItems({ text, text });
        return combo;
    }
    }
}

// A holder of Count plain widgets in a grid of at most 40 rows; the holder
// counts as one of them.
inline QWidget* Holder(int Count)
{
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    for (int i = 0; i + 1 < Count; ++i)
        grid->addWidget(Make(i), i % 40, i / 40);
    return holder;
}

} // namespace PlainWidgets
