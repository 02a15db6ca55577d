#pragma once
// The main window on its own registry file, with a fixed clock and texts of
// the default language; the link stays closed unless a test opens it.
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "platform/registry/TRegKey.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/support/MenuClicks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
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

    // The user's way to a command: its menu item through the menu bar, or
    // its button, shown, clicked with the mouse.
    static void Use(TComponent* Control)
    {
        if (auto* item = dynamic_cast<TMenuItem*>(Control))
            return MenuClicks::Click(item);
        auto* button = dynamic_cast<TButton*>(Control);
        ASSERT_NE(button, nullptr);
        Reveal(button);
        QTest::mouseClick(button->Button(), Qt::LeftButton);
    }
    // A box ticked or cleared by a click on its square.
    static void ClickBox(TCheckBox* Box)
    {
        QTest::mouseClick(Box->CheckBox(), Qt::LeftButton, {}, QPoint(8, Box->CheckBox()->height() / 2));
    }
    // An item picked from a list with the keys, as a person does: the list
    // dropped down with Alt+Down, the arrows to the item, Return.
    static void PickItem(TComboBox* List, int Index)
    {
        QComboBox* combo = List->ComboBox();
        if (!combo->window()->isVisible()) {
            combo->window()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->window()));
        }
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
        QTest::keyClick(view, Qt::Key_Home);
        for (int step = 0; step < Index; ++step)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }));
    }

    QTemporaryDir Folder;
    TRegistryStore Store{ Folder.filePath(QStringLiteral("PELM-VUSK.reg")) };
    QDateTime Now{ QDate(2024, 5, 10), QTime(12, 0) };
    std::unique_ptr<TFrmGui> Gui;
};
