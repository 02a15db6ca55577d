/*
 * Works a program's menus the way a person would, with the mouse or with the keyboard alone. An
 * item's parents give the path from the bar down, and each level waits for its menu to show before
 * the next step is taken. Whatever blocks the way is recorded as a test failure, and menus opened
 * so far are closed. Since the functions return nothing, a test that must not go on after a
 * failure has to check for it.
 */
#include "tests/support/MenuClicks.h"

#include "platform/vcl/TMenuItem.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The items from the bar's entry down to Item.
std::vector<TMenuItem*> PathTo(TMenuItem* Item)
{
    // Stops before the topmost item, which has no parent and is not shown itself. Each step goes
    // to the front, so the bar's entry comes first; a null or topmost item gives an empty path.
    std::vector<TMenuItem*> path;
    for (TMenuItem* item = Item; item != nullptr && item->Parent() != nullptr; item = item->Parent())
        path.insert(path.begin(), item);
    return path;
}

// The menu bar that shows the entry, its window shown as a person has it.
QMenuBar* BarHolding(QAction* Entry)
{
    // An item does not lead to its bar here, so all widgets are searched for a bar that has the
    // action.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* bar = qobject_cast<QMenuBar*>(widget); bar != nullptr && bar->actions().contains(Entry)) {
            // A hidden window is shown and waited for, as places can only be clicked once it is on
            // screen. A null result therefore means either no such bar or one that did not appear.
            if (!bar->window()->isVisible()) {
                bar->window()->show();
                if (!QTest::qWaitForWindowExposed(bar->window()))
                    return nullptr;
            }
            return bar->isVisible() ? bar : nullptr;
        }
    return nullptr;
}

bool Shows(QMenu* Menu)
{
    // Events go on being handled while it waits, for at most two seconds. An item without a
    // submenu fails at once.
    return Menu != nullptr && QTest::qWaitFor([Menu] { return Menu->isVisible(); }, 2000);
}

// The item must be there for a person: visible and enabled in a shown menu.
bool Clickable(QWidget* Menu, TMenuItem* Item, const QRect& Place)
{
    // An empty place means the menu gives the item no room. The failure recorded does not stop the
    // test function, so callers have to return on false.
    if (Place.isEmpty() || !Item->Action()->isVisible() || !Item->Action()->isEnabled()) {
        ADD_FAILURE() << "menu item \"" << Item->Caption().toStdString() << "\" cannot be reached in "
                      << Menu->metaObject()->className();
        return false;
    }
    return true;
}

void CloseMenus(QMenuBar* Bar)
{
    // Popups lie on top of each other, so the active one is closed until none is left. Afterwards
    // the bar drops its highlighted entry.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (Bar != nullptr)
        Bar->setActiveAction(nullptr);
}

} // namespace

namespace MenuClicks {

void Click(TMenuItem* Item)
{
    const std::vector<TMenuItem*> path = PathTo(Item);
    ASSERT_FALSE(path.empty()) << "not an item of a menu";
    QMenuBar* bar = BarHolding(path.front()->Action());
    ASSERT_NE(bar, nullptr) << "no shown menu bar holds \"" << path.front()->Caption().toStdString() << "\"";
    // Asked for only after BarHolding has made sure the bar is visible.
    const QRect entry = bar->actionGeometry(path.front()->Action());
    if (!Clickable(bar, path.front(), entry))
        return;
    QTest::mouseMove(bar, entry.center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, entry.center());
    // The click before has opened the menu of the level above. For a path File, Recent, Name, File
    // is clicked first, then Recent in File's menu, then Name in Recent's.
    for (std::size_t level = 1; level < path.size(); ++level) {
        QMenu* menu = path[level - 1]->SubMenu();
        if (!Shows(menu)) {
            ADD_FAILURE() << "menu \"" << path[level - 1]->Caption().toStdString() << "\" did not open";
            return CloseMenus(bar);
        }
        const QRect place = menu->actionGeometry(path[level]->Action());
        if (!Clickable(menu, path[level], place))
            return CloseMenus(bar);
        QTest::mouseMove(menu, place.center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    }
    // Clicking an item that has a submenu only opens it, so it is closed here to leave no popup in
    // the way of later input.
    if (Item->SubMenu() != nullptr)
        CloseMenus(bar);
}

bool Reachable(TMenuItem* Item)
{
    const std::vector<TMenuItem*> path = PathTo(Item);
    // The whole path is checked, because a disabled or hidden parent blocks the item below it.
    // Only the actions' flags are read; nothing is opened.
    return !path.empty() && std::all_of(path.begin(), path.end(), [](TMenuItem* Step) {
        return Step->Action()->isVisible() && Step->Action()->isEnabled();
    });
}

void Press(TMenuItem* Item)
{
    const std::vector<TMenuItem*> path = PathTo(Item);
    ASSERT_FALSE(path.empty()) << "not an item of a menu";
    QMenuBar* bar = BarHolding(path.front()->Action());
    ASSERT_NE(bar, nullptr) << "no shown menu bar holds \"" << path.front()->Caption().toStdString() << "\"";
    QWidget* window = bar->window();
    window->activateWindow();
    // Keys go to the widget with the focus, so the window is made active first; without a focused
    // widget the window itself receives them.
    QApplication::setActiveWindow(window);
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
    // Alt pressed and released with no other key in between moves the keyboard to the menu bar,
    // which shows by an active entry.
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    if (!QTest::qWaitFor([bar] { return bar->activeAction() != nullptr; }, 2000)) {
        ADD_FAILURE() << "Alt did not reach the menu bar";
        return;
    }
    // At most one step for each action of the bar, so the search ends even if the arrows pass over
    // the entry.
    for (int step = 0; bar->activeAction() != path.front()->Action() && step < bar->actions().size(); ++step)
        QTest::keyClick(bar, Qt::Key_Right);
    if (bar->activeAction() != path.front()->Action()) {
        ADD_FAILURE() << "the arrows do not reach \"" << path.front()->Caption().toStdString() << "\"";
        return CloseMenus(bar);
    }
    QTest::keyClick(bar, Qt::Key_Down);
    for (std::size_t level = 1; level < path.size(); ++level) {
        QMenu* menu = path[level - 1]->SubMenu();
        if (!Shows(menu)) {
            ADD_FAILURE() << "menu \"" << path[level - 1]->Caption().toStdString() << "\" did not open";
            return CloseMenus(bar);
        }
        // The menu may open with an item already highlighted; a key is needed here only if none
        // is.
        if (menu->activeAction() == nullptr)
            QTest::keyClick(menu, Qt::Key_Down);
        // The steps are limited by the number of actions, so an item the arrows never stop on ends
        // in a failure and not in an endless loop.
        for (int step = 0; menu->activeAction() != path[level]->Action() && step <= menu->actions().size(); ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        if (menu->activeAction() != path[level]->Action()) {
            ADD_FAILURE() << "the arrows do not reach \"" << path[level]->Caption().toStdString() << "\"";
            return CloseMenus(bar);
        }
        // Right opens the submenu of an item on the way, and Return triggers the last one. With
        // three items in the path, level 1 gets Right and level 2 gets Return.
        QTest::keyClick(menu, level + 1 < path.size() ? Qt::Key_Right : Qt::Key_Return);
    }
}

} // namespace MenuClicks
