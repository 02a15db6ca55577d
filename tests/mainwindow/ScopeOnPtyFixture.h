#pragma once
// The main window on the paced line with the simulated engine, connected by
// opening the link and shown on the oscilloscope page.
#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "platform/vcl/TCustomPanel.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"

#include <QRegularExpression>
#include <QTest>

class ScopeOnPtyFixture : public GuiOnPtyFixture {
protected:
    // The engine idles at 2500 rpm until a test changes it.
    void Connect()
    {
        Engine.State.Speed = 2500;
        Line.WithController([&](SimController& Sim) { Sim.SetEngine(&Engine); });
        Gui->MorvConnection1->SetPortName(PortPath);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(LiveDataFlow());
        Gui->resize(1100, 720);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->ActivatePage(Gui->tbsOscyloskop);
    }
    TScope& Scope() { return *Gui->LiveViews().Scopes().Main(); }
    // The digits of the engine speed the side panel shows, without the
    // thousands separator and the unit.
    QString SpeedShown()
    {
        return Gui->LiveViews().Panels().Find(1)->ValuePanel()->Caption().remove(QRegularExpression("[^0-9]"));
    }

    SimEngine Engine;
};
