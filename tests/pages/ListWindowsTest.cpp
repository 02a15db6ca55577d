// The plain list and text windows: their column layouts and how they close.
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmNastawaPomoc.h"
#include "pages/TFrmRamkiZamrozone.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TFrmWartosciOBD.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TMemo.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

bool Shown(TForm& Window)
{
    Window.Show();
    return QTest::qWaitForWindowExposed(&Window);
}

TEST(ListWindows, EscapeClosesEachWindow)
{
    const std::function<std::unique_ptr<TForm>()> makers[] = {
        [] { return std::make_unique<TFrmHistoriaZmianSterownik>(nullptr); },
        [] { return std::make_unique<TFrmRejestrStanuPracy>(nullptr); },
        [] { return std::make_unique<TFrmNastawaPomoc>(nullptr); },
        [] { return std::make_unique<TFrmRamkiZamrozone>(nullptr); },
        [] { return std::make_unique<TFrmWartosciOBD>(nullptr); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<TForm> window = make();
        SCOPED_TRACE(window->Name().toStdString());
        ASSERT_TRUE(Shown(*window));
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window.get();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST(ListWindows, ADoubleClickInTheHelpTextClosesIt)
{
    TFrmNastawaPomoc help(nullptr);
    help.memoHelp->SetText(QStringLiteral("help"));
    ASSERT_TRUE(Shown(help));
    QWidget* text = static_cast<QPlainTextEdit*>(help.memoHelp->Inner())->viewport();
    QTest::mouseDClick(text, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(help.isVisible());
}

TEST(ListWindows, TheChangeHistoryKeepsItsColumnsInTheirShares)
{
    TFrmHistoriaZmianSterownik history(nullptr);
    ASSERT_TRUE(Shown(history));
    for (const int width : { 534, 800 }) {
        history.resize(width, 512);
        QCoreApplication::processEvents();
        TAdvStringGrid& grid = *history.sgridHistoriaZmian;
        const int w = grid.Width();
        EXPECT_EQ(grid.ColWidths(0), w / 6) << width;
        EXPECT_EQ(grid.ColWidths(1), w / 3) << width;
        EXPECT_EQ(grid.ColWidths(2), w - w / 6 - w / 3 - 25) << width;
    }
}

TEST(ListWindows, TheLogAndValueWindowsGiveTheirWidthToOneColumn)
{
    TFrmRejestrStanuPracy log(nullptr);
    TFrmWartosciOBD values(nullptr);
    ASSERT_TRUE(Shown(log));
    ASSERT_TRUE(Shown(values));
    values.resize(1000, 500);
    log.resize(700, 474);
    QCoreApplication::processEvents();
    TAdvStringGrid& logGrid = *log.advsgridRejestrStanuPracy;
    EXPECT_EQ(logGrid.ColWidths(0), 40);
    EXPECT_EQ(logGrid.ColWidths(2), 100);
    EXPECT_EQ(logGrid.ColWidths(1), logGrid.Width() - 165);
    logGrid.SetCells(2, 0, QStringLiteral("A heading much wider than the column"));
    log.resize(720, 474);
    QCoreApplication::processEvents();
    EXPECT_GT(logGrid.ColWidths(2), 100) << "the heading is whole";
    TAdvStringGrid& pids = *values.sgridObdPidy;
    EXPECT_EQ(pids.ColWidths(1), pids.Width() - pids.ColWidths(0) - pids.ColWidths(2) - 26);
    EXPECT_EQ(values.minimumSize(), QSize(784, 428));
}

} // namespace
