#pragma once
// A scope of a chosen size and records built field by field.
#include "controls/TScope.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

using TRecord = std::array<std::uint8_t, 128>;

inline TRecord MakeRecord(std::initializer_list<std::pair<int, std::uint8_t>> Bytes)
{
    TRecord record{};
    for (const auto& [at, value] : Bytes)
        record[at] = value;
    return record;
}

inline std::unique_ptr<TScope> MakeScope(int Width = 400, int Height = 482)
{
    auto scope = std::make_unique<TScope>(nullptr);
    scope->resize(Width, Height);
    return scope;
}

// The scope shown as a window of its own, so that it takes mouse and keys.
inline void Show(TScope& Scope)
{
    Scope.show();
    Scope.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Scope));
    Scope.setFocus();
}

// A mouse move delivered straight to the scope, with the buttons held.
inline void MoveMouse(TScope& Scope, QPoint At, Qt::MouseButtons Buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, At, Scope.mapToGlobal(At), Qt::NoButton, Buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&Scope, &move);
}

// A live scope holding Count records whose byte 20 counts up from 0.
inline void FeedCounting(TScope& Scope, int Count)
{
    Scope.StartLive(128, 100);
    for (int i = 0; i < Count; ++i) {
        const TRecord record = MakeRecord({ { 0, std::uint8_t(i) }, { 20, std::uint8_t(i) } });
        Scope.AddRecord(record.data());
    }
}

// A shown channel reading byte Offset as an unsigned byte.
inline wykres* ByteChannel(TScope& Scope, int Id, int Offset, TColor Color = 0x0000FF)
{
    wykres* channel = Scope.AddChannel(Id);
    channel->Name = QStringLiteral("C%1").arg(Id);
    channel->Format = QStringLiteral("0");
    channel->Offset = Offset;
    channel->ValueType = 1;
    channel->Factor = 1;
    channel->PixelScale = 1.0 / 256;
    channel->Display = { 1.0, 50, Color, true };
    channel->Shown = true;
    return channel;
}

// The chart as drawn now.
inline QImage Rendered(TScope& Scope)
{
    Scope.grab();
    return Scope.BackBuffer();
}
