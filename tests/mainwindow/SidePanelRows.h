#pragma once
// What a user sees of the side panel's value rows: every name and value
// whole inside its own row, no row over its neighbour, all in one font.
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TFont.h"

#include <gtest/gtest.h>

#include <set>

namespace SidePanelRows {

// The text as the panel paints it fits the panel.
inline bool TextFits(const TPanel& Panel)
{
    const TRect room = Panel.ClientRect();
    const TDrawTextLayout lines(Panel.Font()->ToQFont(), Panel.Caption(),
        Panel.WordWrap() ? DT_WORDBREAK : DT_SINGLELINE, room.Width());
    return lines.Width() <= room.Width()
        && static_cast<int>(lines.Lines().size()) * lines.LineHeight() <= room.Height();
}

inline void ExpectWholeAndAlike(const TLiveValuePanels& Panels, const QString& Where)
{
    const std::string where = Where.toStdString();
    std::set<int> nameFonts, valueFonts;
    const Vcl::Morvctrls::TKontrolkaPB* above = nullptr;
    int shown = 0;
    for (Vcl::Morvctrls::TKontrolkaPB* panel : Panels.Panels()) {
        // The cylinders' times have rows of their own (ExpectTimesWhole).
        if (!panel->isVisible() || TLiveValueTexts::IsInjectionTime(static_cast<int>(panel->Tag())))
            continue;
        ++shown;
        const std::string name = panel->NamePanel()->Caption().toStdString();
        EXPECT_TRUE(TextFits(*panel->NamePanel())) << where << ": " << name;
        EXPECT_TRUE(TextFits(*panel->ValuePanel())) << where << ": " << name;
        if (above) {
            EXPECT_GE(panel->y(), above->y() + above->height()) << where << ": " << name;
        }
        above = panel;
        nameFonts.insert(panel->NamePanel()->Font()->Height());
        valueFonts.insert(panel->ValuePanel()->Font()->Height());
    }
    EXPECT_GT(shown, 0) << where;
    EXPECT_EQ(nameFonts.size(), 1u) << where;
    EXPECT_EQ(valueFonts.size(), 1u) << where;
}

// Every shown injection time's name and time whole in its half of the row.
inline void ExpectTimesWhole(const std::vector<Vcl::Morvctrls::TKontrolkaCW*>& Cylinders, const QString& Where)
{
    for (const Vcl::Morvctrls::TKontrolkaCW* cylinder : Cylinders)
        for (const Vcl::Morvctrls::TKontrolkaPB* time : { cylinder->Bar1(), cylinder->Bar2() })
            if (time->isVisible()) {
                const std::string name = time->NamePanel()->Caption().toStdString();
                EXPECT_TRUE(TextFits(*time->NamePanel())) << Where.toStdString() << ": " << name;
                EXPECT_TRUE(TextFits(*time->ValuePanel())) << Where.toStdString() << ": " << name;
            }
}

} // namespace SidePanelRows
