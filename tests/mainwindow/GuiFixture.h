#pragma once
// The main window on its own registry file, with a fixed clock and texts of
// the default language; the link stays closed unless a test opens it.
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "platform/registry/TRegKey.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/support/MenuClicks.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Gui = std::make_unique<TFrmGui>(nullptr);
        Gui->Options().SetRootKey(Root());
        Gui->Clock = [this] { return Now; };
        static_cast<TForm*>(Gui.get())->DoCreate();
    }
    void TearDown() override { Gui.reset(); }

    TRegKey Root() { return TRegKey{ &Store, QString() }; }
    // A store of its own on the same registry file, at the program's key.
    std::unique_ptr<TOpcjeProgramuRejestr> OpenKey()
    {
        auto store = std::make_unique<TOpcjeProgramuRejestr>();
        store->SetRootKey(Root());
        store->OpenKey(TFrmGui::OptionsKey, true);
        return store;
    }
    TSterownik& Model() { return *Gui->Controller(); }
    // The language picked from the language menu with the mouse, the window
    // shown as a person has it.
    void PickLanguage(int Language)
    {
        if (!Gui->isVisible()) {
            Gui->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        }
        for (int index = 0; index < Gui->menuJezyk->Count(); ++index)
            if (Gui->menuJezyk->Items(index)->Tag() == Language)
                MenuClicks::Click(Gui->menuJezyk->Items(index));
        ASSERT_EQ(Gui->LanguageModule()->CurrentLanguage(), Language);
    }
    void Raise(TControllerEvent Code, std::intptr_t Data = 0) { Gui->OnControllerEvent(Code, Data, 0); }
    // A control as the user sees it: its window shown, the tabs that hold it
    // brought to the front.
    static void Reveal(QWidget* Control)
    {
        for (QWidget* widget = Control; widget != nullptr; widget = widget->parentWidget())
            if (auto* sheet = dynamic_cast<TTabSheet*>(widget); sheet != nullptr && sheet->PageControl() != nullptr)
                sheet->PageControl()->SetActivePage(sheet);
        Control->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Control->window()));
    }

    QTemporaryDir Folder;
    TRegistryStore Store{ Folder.filePath(QStringLiteral("PELM-VUSK.reg")) };
    QDateTime Now{ QDate(2024, 5, 10), QTime(12, 0) };
    std::unique_ptr<TFrmGui> Gui;
};
